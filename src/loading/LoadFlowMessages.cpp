/*
 * Maps the outcome of a load to the text and the caption of its message box, with two stateless
 * switches over the same enum.
 */
#include "loading/LoadFlowMessages.h"

namespace qv7 {

QString LoadMessageText(LoadMessage message, int keySeconds) {
    switch (message) {
        case LoadMessage::None:
            return {};
        case LoadMessage::NotConnected:
            return QStringLiteral("未连接设备");
        case LoadMessage::ResourceNotFound:
            return QStringLiteral("未找到声音资源");
        case LoadMessage::MasterVolumeUnreadable:
            return QStringLiteral("无法读取系统音量，特效没有载入设备");
        case LoadMessage::DecodeFailed:
            return QStringLiteral("特效解码失败");
        case LoadMessage::ThreadFailed:
            return QStringLiteral("创建线程失败");
        case LoadMessage::DownloadFailed:
            return QStringLiteral("下载特效失败");
        case LoadMessage::CardBusy:
            return QStringLiteral("声卡正忙于另一次加载");
        case LoadMessage::CapacityNotice:
            // Key A keeps 10 seconds: the notice must not promise it 15.
            return QStringLiteral(
                       "由于声卡容量限制，加载到声卡里的音频文件只保留了前%1秒钟的内容！")
                .arg(keySeconds);
    }
    // Reached only by a value outside the enumerators, as each of them returns above. The switch
    // has no default, so a compiler can warn when a new message has no text.
    return {};
}

// A new message gets the default caption unless it is listed here; DecodeFailed and DownloadFailed
// take the default too.
QString LoadMessageCaption(LoadMessage message) {
    switch (message) {
        case LoadMessage::ResourceNotFound:
        case LoadMessage::MasterVolumeUnreadable:
        case LoadMessage::ThreadFailed:
            return QStringLiteral("错误");
        default:
            return QStringLiteral("提示");
    }
}

}  // namespace qv7
