// PCM formats and the 44-byte RIFF/WAVE header every image sent to a hardware key starts with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7 {

// The format block of a WAV file, in the field order of its "fmt " chunk.
struct WaveFormat {
    uint16_t formatTag = 1;  // 1: PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;  // always 0 for PCM

    bool operator==(const WaveFormat&) const = default;
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr std::size_t kWavHeaderSize = 44;

// PCM with the derived fields (block alignment, bytes per second) filled in.
constexpr WaveFormat MakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bits) {
    const auto align = static_cast<uint16_t>(bits / 8 * channels);
    return WaveFormat{kWaveFormatPcm, channels, samplesPerSec, samplesPerSec * align, align,
                      bits,           0};
}

// What the card stores in a key and what every built-in effect is: 48 kHz mono 16-bit.
inline constexpr WaveFormat kCardFormat = MakePcmFormat(1, 48000, 16);

// Writes the 44-byte header for `dataSize` bytes of samples in `format` (format tag 1) to `out`.
void WriteWavHeader(uint8_t* out, const WaveFormat& format, uint32_t dataSize);

// A complete WAV image: the header, then the `count` sample bytes. Empty when `count` does not fit
// the header's 32-bit size fields.
std::vector<uint8_t> BuildWavImage(const WaveFormat& format, const uint8_t* samples,
                                   std::size_t count);

}  // namespace qv7
