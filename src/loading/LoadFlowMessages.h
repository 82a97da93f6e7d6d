// The messages of a load into a hardware key, as the caller shows them: the toolkit's message
// box with an OK button, the text through the translation table, with the caption given here.
#pragma once

#include <QString>

namespace qv7 {

enum class LoadMessage {
    None,
    NotConnected,            // no card: no dialog opens
    ResourceNotFound,        // a built-in effect without a usable WAVE resource: no dialog opens
    MasterVolumeUnreadable,  // the system volume cannot be read: the card is not touched
    DecodeFailed,            // the MP3 gave no audio, or it could not be brought to the card format
    ThreadFailed,            // the download worker could not be started: nothing sent
    DownloadFailed,          // the card did not take the download; the key may hold part of it
    CapacityNotice,          // the audio was cut to fit the key; the load goes on
    CardBusy,                // another process loads into the card: nothing sent
};

// The program's own (Chinese) text. For CapacityNotice it names the seconds the key keeps
// (`keySeconds`: 10 for key A, 15 for the others); other messages ignore it.
QString LoadMessageText(LoadMessage message, int keySeconds = 15);

// "提示" or "错误".
QString LoadMessageCaption(LoadMessage message);

}  // namespace qv7
