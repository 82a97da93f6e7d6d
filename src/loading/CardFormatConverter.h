// Bringing PCM audio to the card's format (48 kHz, mono, 16-bit), as loaded into a key.
//
// Stereo is mixed down to mono by averaging the channels, then resampled to 48 kHz with libsoxr
// at high quality. Audio already at 48 kHz is not resampled, so card-format audio comes out
// unchanged. Only the first 15 seconds of the source are used: a key holds no more. Reentrant:
// every call owns its buffers.
#pragma once

#include "loading/WaveFormat.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7 {

// Longest audio a key receives, measured on the source.
inline constexpr int kCardSecondsLimit = 15;

// Converts `size` bytes of samples in `format` (PCM, 1 or 2 channels, 8/16/32 bits) to card
// format samples, using at most the first kCardSecondsLimit seconds. Empty when there is nothing
// to convert, the format is not one of those or the resampler fails (which is logged).
std::vector<uint8_t> ConvertSamplesToCardFormat(const WaveFormat& format, const uint8_t* samples,
                                                std::size_t size);

// Reads the WAV file at `path` (without changing it) and returns a complete card-format WAV image
// (header and samples), or an empty vector when the file cannot be read or converted.
std::vector<uint8_t> ConvertToCardFormat(const QString& path);

}  // namespace qv7
