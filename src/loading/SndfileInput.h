// A user's audio file read through libsndfile: WAV (any PCM or float sample size, extensible),
// FLAC, Ogg Vorbis, Opus and the other containers libsndfile knows, except MPEG audio, which
// libmad decodes (Mp3Input).
//
// The file is opened as a regular file only (never a FIFO or a device that could block) and read
// with read(2), never mapped: a file shortened or replaced while it is read ends early instead of
// killing the program. Frames are handed out as doubles (-1.0 .. 1.0, beyond for float files) in
// the channels they play with: mono and stereo as they are, more channels mixed down to mono.
// Not thread-safe; one thread at a time may use an input.
#pragma once

#include "common/RegularFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

struct sf_private_tag;

namespace qv7 {

// What Open found.
enum class SndfileOpen {
    Ok,
    Unreadable,  // no such file, no permission, not a regular file
    Unknown,     // no format libsndfile reads (which may still be MP3 without a tag it knows)
    Mpeg,        // MPEG audio: for libmad
    Unusable,    // audio, but not one that plays: a sample rate out of range, no channels, empty
    NoLibrary,   // libsndfile cannot be loaded (Sndfile()): only MP3 may still be read
};

class CSndfileInput {
public:
    CSndfileInput() = default;
    ~CSndfileInput();
    CSndfileInput(const CSndfileInput&) = delete;
    CSndfileInput& operator=(const CSndfileInput&) = delete;

    // Opens `path`: Ok, or why not with the reason for the user in `error` (may be null). Usable
    // audio has at least one channel, a sample rate of 1 kHz to 768 kHz and a millisecond of
    // audio or more.
    SndfileOpen Open(const QString& path, QString* error = nullptr);
    void Close();
    bool IsOpen() const { return sndfile_ != nullptr; }

    // 1 or 2: the channels ReadFrames gives.
    int Channels() const { return outChannels_; }
    int SourceChannels() const { return sourceChannels_; }
    uint32_t SampleRate() const { return rate_; }
    // As the header states it; reading may end earlier when the file is damaged or was cut.
    int64_t Frames() const { return frames_; }
    uint64_t LengthMs() const;
    // "FLAC", "Ogg Opus", "WAV" and the like, for log lines.
    const QString& FormatName() const { return formatName_; }

    // Reads up to `frames` frames into `out` (room for frames × Channels() values). Returns the
    // number read; fewer only at the end of the audio or when the file cannot be read further.
    std::size_t ReadFrames(double* out, std::size_t frames);
    // Back to the first frame; false when the file cannot seek (it then reads on from where it
    // is).
    bool Rewind();

private:
    CRegularFile file_;
    sf_private_tag* sndfile_ = nullptr;
    int sourceChannels_ = 0;
    int outChannels_ = 0;
    uint32_t rate_ = 0;
    int64_t frames_ = 0;
    QString formatName_;
    std::vector<double> mixBuffer_;  // source frames before a mix-down
};

// Converts `count` values to 16-bit samples: value × 32768 × gain, truncated toward zero and
// clipped to -32768 .. 32767, so a gain above 1 or a float file beyond full scale clips instead of
// wrapping around.
void DoublesToPcm16(const double* in, int16_t* out, std::size_t count, double gain);

}  // namespace qv7
