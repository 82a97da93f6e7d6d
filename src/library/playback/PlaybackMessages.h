// The messages effect playback asks the caller to show (message box, caption "提示", OK).
#pragma once

#include <QString>

namespace qv7 {

enum class PlaybackMessage {
    None,
    ResourceNotFound,     // a built-in effect whose resource does not exist
    DeviceInvalid,        // a built-in effect that cannot be opened or played
    FileLost,             // a custom effect whose file is gone
    FileOrDeviceInvalid,  // a custom effect that cannot be opened or played
};

// The program's own (Chinese) text; the translation table gives the English one.
QString PlaybackMessageText(PlaybackMessage message);

// Caption of the message box.
inline const char* const kPlaybackMessageCaption = "提示";

}  // namespace qv7
