/*
 * Loads a file into a byte vector and splits such bytes into WAVE header fields and 16-bit
 * samples. ReadFileBytes fills the vector, and ParseWave reads it at fixed offsets through
 * little-endian helpers. Those helpers index without a bounds check and rely on ParseWave testing
 * the size first.
 */
#include "sfx/WaveImage.h"

#include <fstream>
#include <iterator>

namespace sfxtest {
namespace {

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Bytes are widened before shifting, so the top one can't run into an int's sign bit. Bytes 44
    // AC 00 00 (hex) give 44100.
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

}  // namespace

bool ParseWave(const std::vector<std::uint8_t>& bytes, WaveImage& image, std::string& error) {
    if (bytes.size() < 44) {
        error = "only " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    // Tags and sizes are stored as found; a wrong one still returns true, so the caller has to
    // compare them.
    image.riff = Tag(bytes, 0);
    image.riffSize = Get32(bytes, 4);
    image.wave = Tag(bytes, 8);
    image.fmt = Tag(bytes, 12);
    image.fmtSize = Get32(bytes, 16);
    image.formatTag = Get16(bytes, 20);
    image.channels = Get16(bytes, 22);
    image.sampleRate = Get32(bytes, 24);
    image.byteRate = Get32(bytes, 28);
    image.blockAlign = Get16(bytes, 32);
    image.bitsPerSample = Get16(bytes, 34);
    image.data = Tag(bytes, 36);
    image.dataSize = Get32(bytes, 40);
    image.fileSize = bytes.size();
    image.samples.clear();
    // Samples run to the end of the file, whatever dataSize says. An odd last byte is dropped: 47
    // bytes give one sample.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        image.samples.push_back(static_cast<std::int16_t>(Get16(bytes, i)));
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace sfxtest
