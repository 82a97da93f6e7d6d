/*
 * Lays out the 44-byte WAV header in little-endian order, whatever the machine's own byte order,
 * and can join it with samples into one image.
 */
#include "loading/WaveFormat.h"

#include <cstring>

namespace qv7 {
namespace {

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

}  // namespace

void WriteWavHeader(uint8_t* out, const WaveFormat& format, uint32_t dataSize) {
    std::memcpy(out, "RIFF", 4);
    // The RIFF size leaves out its own id and size field, 8 bytes, so the header adds 44 - 8 = 36:
    // 1000 sample bytes give 1036.
    Put32(out + 4, dataSize + 36);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    Put32(out + 16, 16);
    Put16(out + 20, kWaveFormatPcm);
    Put16(out + 22, format.channels);
    Put32(out + 24, format.samplesPerSec);
    Put32(out + 28, format.samplesPerSec * format.bitsPerSample * format.channels / 8);
    Put16(out + 32, static_cast<uint16_t>(format.bitsPerSample / 8 * format.channels));
    Put16(out + 34, format.bitsPerSample);
    std::memcpy(out + 36, "data", 4);
    Put32(out + 40, dataSize);
}

std::vector<uint8_t> BuildWavImage(const WaveFormat& format, const uint8_t* samples,
                                   std::size_t count) {
    // With a larger count the RIFF size, count + 36, would wrap around in 32 bits.
    if (count > UINT32_MAX - 36) {
        return {};
    }
    std::vector<uint8_t> image(kWavHeaderSize + count);
    WriteWavHeader(image.data(), format, static_cast<uint32_t>(count));
    if (count > 0) {
        std::memcpy(image.data() + kWavHeaderSize, samples, count);
    }
    return image;
}

}  // namespace qv7
