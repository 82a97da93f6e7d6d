/*
 * Converts samples to and from a WAV image byte by byte, so the layout does not depend on the
 * machine's byte order, and moves such images to and from disk. EncodeWav() is the one description
 * of the header: ReadWav() encodes an empty signal and compares a file's bytes against it, so a
 * change to the header also changes what is accepted.
 */
#include "dsp/Wav.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dsp/Signal.h"

namespace sfx {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 48000 (0xBB80) becomes 80 BB 00 00.
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kWavHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 480 samples
    // give 960 data bytes and 996 here.
    Put32(out, dataBytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may change errno.
    const int savedErrno = errno;
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": " + std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, std::vector<std::int16_t>& samples, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    // The header this generator writes, and only it: the review reads back its own files.
    const std::vector<std::uint8_t> expected = EncodeWav({});
    auto field = [&](std::size_t at, std::size_t size) {
        return std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size),
                          expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // The length test comes first because field() reads without checking bounds. The size fields
    // at offsets 4 and 40 vary with the length and are not compared.
    if (bytes.size() < kWavHeaderBytes || (bytes.size() - kWavHeaderBytes) % 2 != 0 ||
        !field(0, 4) || !field(8, 32) || !field(36, 4)) {
        error = path + ": not a 48 kHz mono 16-bit WAV file as the generator writes them";
        return false;
    }
    samples.resize((bytes.size() - kWavHeaderBytes) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t at = kWavHeaderBytes + 2 * i;
        // Bytes FE FF make 65534, which the cast turns back into -2.
        samples[i] = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    return true;
}

}  // namespace sfx
