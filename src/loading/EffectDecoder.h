// Decoding a custom effect's file for a key on a worker thread, whatever its format: MP3 with
// libmad (CLibmadDecoder), everything else libsndfile reads with CSndfileDecoder. Both scale by
// the loading gain, stop at the key's time limit, write the same temporary 16-bit WAV file and
// report through the same EventDecoderFinsh, so the load dialog treats every format alike.
//
// Use from one thread (the owner's). A decoder must be destroyed before its owner. Exactly one
// EventDecoderFinsh per started worker reaches the handler, on the owner's thread, unless Cleanup
// or the destructor stopped the run first, or the owner was destroyed. The WAV file is the
// caller's to delete once handled; the destructor deletes any that is still there.
#pragma once

#include "loading/EventDecoderFinsh.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace qv7 {

// How a user's audio file is decoded, found from its content (ProbeAudioFile).
enum class AudioFileKind {
    Mp3,      // MPEG audio frames: libmad
    Sndfile,  // WAV, FLAC, Ogg Vorbis, Opus and the rest of what libsndfile reads
};

class IEffectDecoder {
public:
    using FinishHandler = std::function<void(const EventDecoderFinsh&)>;

    virtual ~IEffectDecoder() = default;

    // Starts decoding `sourcePath` for at most `timeLimitSeconds` at `gainPercent` / 100. False,
    // and no worker, when `owner` is null or no temporary file can be made. `onFinish` runs on
    // the owner's thread.
    virtual bool Start(QObject* owner, const QString& sourcePath, int timeLimitSeconds,
                       float gainPercent, FinishHandler onFinish) = 0;
    // Stops and joins a running worker and deletes the raw sample file. Leaves the WAV file.
    virtual void Cleanup() = 0;
    // The finished WAV file of the last successful run, or empty.
    virtual const QString& WavPath() const = 0;
};

std::unique_ptr<IEffectDecoder> MakeEffectDecoder(AudioFileKind kind);

}  // namespace qv7
