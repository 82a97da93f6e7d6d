// The sound server's outputs coming and going: a card plugged in after the start gets its
// playback device only then. Qt Multimedia lists the new device when asked again but does not
// say that it came; the server's own sink events (PulseAudio, PipeWire's pulse server) do.
//
// UI thread: make, Start and destroy it there; SinksChanged is emitted there. The audio module
// listens to the server on a thread of its own.
#pragma once

#include <QObject>

#include <memory>

namespace qv7 {

class IOutputWatch;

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
    std::unique_ptr<IOutputWatch> watch_;
};

}  // namespace qv7
