// Reading an effect file for the checks: the 44-byte header taken apart field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfxtest {

struct WaveImage {
    std::string riff, wave, fmt, data;  // the four chunk tags
    std::uint32_t riffSize = 0;
    std::uint32_t fmtSize = 0;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
    std::size_t fileSize = 0;
    std::vector<std::int16_t> samples;  // whatever follows the header, as 16-bit values
};

// False (and `error` says why) when the bytes are shorter than a header.
bool ParseWave(const std::vector<std::uint8_t>& bytes, WaveImage& image, std::string& error);
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace sfxtest
