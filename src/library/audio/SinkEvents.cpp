#include "library/audio/SinkEvents.h"

#include "common/Log.h"
#include "library/audio/AudioBackEnd.h"

namespace qv7 {

CSinkEvents::CSinkEvents(QObject* parent) : QObject(parent) {}

// The watch goes first: no change is heard after it.
CSinkEvents::~CSinkEvents() = default;

bool CSinkEvents::Start() {
    if (watch_) {
        return true;
    }
    IAudioBackEnd* backEnd = AudioBackEnd();
    if (!backEnd) {
        return false;
    }
    QString error;
    // Heard on the sound server's thread: only a queued call crosses to the UI thread, and it is
    // dropped with this object.
    watch_ = backEnd->WatchOutputs(
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { emit SinksChanged(); }, Qt::QueuedConnection);
        },
        &error);
    if (!watch_) {
        VQ_LOG(
            "sink events: %s; a card's playback device that comes later is found when an "
            "effect plays",
            qUtf8Printable(error));
        return false;
    }
    return true;
}

}  // namespace qv7
