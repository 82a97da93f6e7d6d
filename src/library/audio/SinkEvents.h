// The sound server's outputs coming and going: a card plugged in after the start gets its
// playback device only then. Qt Multimedia lists the new device when asked again but does not
// say that it came; the server's own sink events (PulseAudio, PipeWire's pulse server) do.
//
// UI thread: make, Start and destroy it there; SinksChanged is emitted there. The server is
// listened to on a thread of libpulse's own.
#pragma once

#include <QObject>

struct pa_context;
struct pa_threaded_mainloop;

namespace qv7 {

class CSinkEvents : public QObject {
    Q_OBJECT

public:
    explicit CSinkEvents(QObject* parent = nullptr);
    // Stops listening; no signal comes after it.
    ~CSinkEvents() override;

    // Connects to the sound server (without starting one) and listens for sinks being added and
    // removed. False, with one log line, when there is no server to listen to; playback still
    // works then, it only learns of new outputs when it plays.
    bool Start();

signals:
    // A sink was added or removed.
    void SinksChanged();

private:
    static void OnState(pa_context* context, void* self);
    static void OnEvent(pa_context* context, unsigned type, unsigned index, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace qv7
