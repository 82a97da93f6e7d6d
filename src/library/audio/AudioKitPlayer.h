// The audio kit: an in-process player that lists the system's output devices, opens a WAV image
// in memory or an audio file (WAV, FLAC, Ogg Vorbis, Opus or MP3, told apart by their content) and
// plays it on the chosen device at a set volume.
//
// Call it from one thread only (the UI thread). Playing happens on a thread of the player's own,
// which pulls the samples as the device needs them, so MP3 is decoded while it plays and opening
// a long file costs no more than a short one. Play returns as soon as the device has accepted
// the stream. The length of a stream is known when it is opened; nothing else is reported back.
// Output devices are those the audio back end lists (PulseAudio or PipeWire sinks), named by their
// description. Release the player while the QCoreApplication still exists.
#pragma once

#include "library/AudioPlayer.h"
#include "library/audio/AudioBackEnd.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class QThread;
class QObject;

namespace qv7 {

class IPcmSource;
class CPcmDevice;

// How the bytes handed to OpenMemory are to be read.
enum class StreamFormat { Wav, Mp3 };

struct AudioOutputInfo {
    QString productName;  // the device's description, as the desktop shows it
};

class CAudioKitPlayer : public IAudioPlayer {
public:
    // A new player, or null when the audio back end cannot be loaded or its playback thread
    // cannot be started.
    static std::unique_ptr<CAudioKitPlayer> Create();
    ~CAudioKitPlayer() override;  // stops playback and the thread
    CAudioKitPlayer(const CAudioKitPlayer&) = delete;
    CAudioKitPlayer& operator=(const CAudioKitPlayer&) = delete;

    int OutputDeviceCount() const;
    // False when `index` names no device (any more).
    bool OutputDeviceInfo(int index, AudioOutputInfo* info) const;
    // Later streams play on that device; until then, and after a false result, they play on
    // the system's default output.
    bool SelectOutputDevice(int index);
    // Later streams play on the system's default output.
    void SelectDefaultOutput() { outputChosen_ = false; }
    // The chosen device's name; empty while the default output is in use.
    QString OutputName() const { return outputChosen_ ? output_.description : QString(); }

    // Percent 0..100 per channel (clamped), for this and every later stream; a playing stream
    // changes loudness at once.
    void SetVolume(int leftPercent, int rightPercent) override;

    // The open stream's own factor on top of the volume (an effect's volume, its loudness
    // correction): 1 when a stream is opened, kept until it is closed; clamped to
    // 0..kMaxStreamGain. Samples pushed beyond full scale clip, they never wrap around.
    void SetStreamGain(double factor);
    // Twice an even loudness correction of 24 dB: an effect at 200 % of the slider.
    static constexpr double kMaxStreamGain = 32.0;

    // Opens a complete file image held in memory that stays valid while the stream is open. Any
    // stream opened before is closed first, also when this fails.
    bool OpenMemory(const uint8_t* data, std::size_t size, StreamFormat format);
    // Opens a WAV, FLAC, Ogg Vorbis, Opus or MP3 file (OpenAudioFileSource); the file is read
    // while it plays and never changed.
    bool OpenFile(const QString& path);

    // Length of the open stream, 0 when none is open.
    uint32_t StreamLengthMs() const;

    // Starts the open stream from its beginning; false when none is open or the device refuses.
    bool Play();
    void Stop();
    void Close();

private:
    CAudioKitPlayer();
    bool Install(std::unique_ptr<IPcmSource> source);

    std::unique_ptr<QThread> thread_;
    QObject* worker_ = nullptr;  // lives on thread_
    std::unique_ptr<CPcmDevice> device_;
    std::unique_ptr<IPcmSource> source_;
    IAudioBackEnd* backEnd_ = nullptr;
    AudioOutput output_;
    bool outputChosen_ = false;
    std::atomic<int> left_{100};
    std::atomic<int> right_{100};
    std::atomic<double> streamGain_{1.0};
};

}  // namespace qv7
