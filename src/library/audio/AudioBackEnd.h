// The audio output under the player: the system's output devices and a stream on one of them.
//
// It lives in a module of its own (libqv7-audio.so, on Qt Multimedia) that the program opens
// when it first plays or is about to: linking Qt Multimedia would load it, its sound-server and
// network libraries at every start (about 3 MB of memory and a millisecond), in a program that
// may sit in the tray for hours before it plays anything. Only Qt Core types cross the border,
// so the module and the program share one Qt.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qv7 {

struct AudioOutput {
    QByteArray id;        // the sound server's name of the device
    QString description;  // as the desktop shows it
};

// One open stream of interleaved stereo 16-bit frames. Written, and destroyed (which stops it),
// on the thread that opened it.
class IPcmSink {
public:
    virtual ~IPcmSink() = default;
    // How many bytes the stream takes now.
    virtual qint64 BytesFree() const = 0;
    virtual qint64 Write(const char* data, qint64 size) = 0;
};

// Listens for outputs coming and going until it is destroyed.
class IOutputWatch {
public:
    virtual ~IOutputWatch() = default;
};

class IAudioBackEnd {
public:
    virtual ~IAudioBackEnd() = default;
    // The output devices; the first call connects to the sound server.
    virtual std::vector<AudioOutput> Outputs() = 0;
    // A stream on the output `outputId` (empty: the system's default output) holding at most
    // `bufferBytes` ahead of the device; null, with the reason in `*error`, when there is no such
    // output or it refuses the stream.
    virtual std::unique_ptr<IPcmSink> OpenSink(const QByteArray& outputId, int sampleRate,
                                               int bufferBytes, QString* error) = 0;
    // Calls `changed` whenever an output comes or goes, on a thread of the back end's own, until
    // the watch is destroyed (no call after that); null, with the reason in `*error`, when there
    // is no server to listen to. Qt Multimedia lists a new device when asked again, but does not
    // say that one came; the server's own events do.
    virtual std::unique_ptr<IOutputWatch> WatchOutputs(std::function<void()> changed,
                                                       QString* error) = 0;
};

// The sound server's own output events (PulseAudio, PipeWire's pulse server); in the module.
std::unique_ptr<IOutputWatch> WatchPulseOutputs(std::function<void()> changed, QString* error);

// The back end, loaded on first use (any thread); null, logged once, when the module cannot be
// loaded.
IAudioBackEnd* AudioBackEnd();

}  // namespace qv7

// The module's one entry point: its back end, alive until the process ends.
extern "C" qv7::IAudioBackEnd* qv7_audio_back_end();
