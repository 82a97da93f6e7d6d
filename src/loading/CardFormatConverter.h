// Bringing PCM audio to the card's format (48 kHz, mono, 16-bit), as loaded into a key.
//
// Stereo is mixed down to mono by averaging the channels, then resampled to 48 kHz with libsoxr
// at high quality. Audio already at 48 kHz is not resampled, so card-format audio comes out
// unchanged. Only the first 15 seconds of the source are used: a key holds no more. Reentrant:
// every call and every stream owns its buffers.
#pragma once

#include "loading/WaveFormat.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

struct soxr;

namespace qv7 {

// Longest audio a key receives, measured on the source.
inline constexpr int kCardSecondsLimit = 15;

// The conversion fed piece by piece as the source's samples come (from a decoder, say), so that
// it runs beside the decoding instead of after it: the same bytes as ConvertSamplesToCardFormat
// over all the pieces at once, however they are cut (libsoxr's output does not depend on it), and
// the samples pass through a small buffer rather than whole copies of the audio. One thread at a
// time.
class CCardFormatStream {
public:
    CCardFormatStream() = default;
    ~CCardFormatStream();
    CCardFormatStream(const CCardFormatStream&) = delete;
    CCardFormatStream& operator=(const CCardFormatStream&) = delete;

    // Starts a conversion of samples in `format` (PCM, 1 or 2 channels, 8/16/32 bits, 1 kHz to
    // 768 kHz), dropping any that was not finished. False, logged, when the format is not one of
    // those or the resampler cannot be made; Add then takes nothing.
    bool Start(const WaveFormat& format);
    // Takes the next `size` bytes of samples in the started format; a frame may be cut between
    // two calls. What comes after the first kCardSecondsLimit seconds is left out.
    void Add(const uint8_t* samples, std::size_t size);
    // The same for 16-bit samples in memory (host order), `count` values, channels interleaved,
    // whole frames only (a value left over is dropped); the format started must be 16-bit.
    void Add16(const int16_t* samples, std::size_t count);
    // Whether kCardSecondsLimit seconds have been taken: more is left out.
    bool Full() const { return started_ && frames_ >= limitFrames_; }

    // Ends the conversion: a complete card-format WAV image (header and samples), or empty when
    // no whole frame came or the resampler failed (logged).
    std::vector<uint8_t> FinishImage();
    // The same, the samples alone.
    std::vector<uint8_t> FinishSamples();

private:
    void TakeFrames(const uint8_t* samples, std::size_t count);
    // Brings the first `count` values of mono_ to 48 kHz into image_.
    void TakeMono(std::size_t count);
    void Append(const int16_t* samples, std::size_t count);

    WaveFormat format_{};
    bool started_ = false;
    bool failed_ = false;
    soxr* resampler_ = nullptr;
    uint64_t frames_ = 0;           // source frames taken
    uint64_t limitFrames_ = 0;      // kCardSecondsLimit of them
    std::vector<uint8_t> partial_;  // the start of a frame cut by the end of an Add
    std::vector<float> mono_;       // one block of the mix-down
    std::vector<int16_t> block_;    // one block of card-format samples
    std::vector<uint8_t> image_;    // the header's room, then the card-format samples
};

// Converts `size` bytes of samples in `format` (PCM, 1 or 2 channels, 8/16/32 bits) to card
// format samples, using at most the first kCardSecondsLimit seconds. Empty when there is nothing
// to convert, the format is not one of those or the resampler fails (which is logged).
std::vector<uint8_t> ConvertSamplesToCardFormat(const WaveFormat& format, const uint8_t* samples,
                                                std::size_t size);

// Reads the WAV file at `path` (without changing it) and returns a complete card-format WAV image
// (header and samples), or an empty vector when the file cannot be read or converted.
std::vector<uint8_t> ConvertToCardFormat(const QString& path);

}  // namespace qv7
