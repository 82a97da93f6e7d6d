/*
 * Maps each playback outcome to its message box text, with an empty string for None.
 */
#include "library/playback/PlaybackMessages.h"

namespace qv7 {

QString PlaybackMessageText(PlaybackMessage message) {
    switch (message) {
        case PlaybackMessage::None:
            return {};
        case PlaybackMessage::ResourceNotFound:
            return QStringLiteral("播放失败，未找到资源！");
        case PlaybackMessage::DeviceInvalid:
            return QStringLiteral("播放失败，请确认播放设备有效！");
        case PlaybackMessage::FileLost:
            return QStringLiteral("播放的文件已经丢失");
        case PlaybackMessage::FileOrDeviceInvalid:
            return QStringLiteral("播放失败，请确认播放设备和播放的文件有效！");
    }
    // Reached by values outside the enumerators; having no default case lets compilers warn about
    // an unhandled one.
    return {};
}

}  // namespace qv7
