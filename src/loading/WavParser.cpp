/*
 * Finds the sample bytes of a WAV image in memory and checks that their format is one the program
 * accepts. ParseWavImage searches the whole image for the RIFF chunk, then the RIFF body behind
 * its "WAVE" mark for "fmt " and for "data". Both of these searches start at the beginning of the
 * body, which is why the order of the chunks does not matter. Chunk bodies are pointers into the
 * caller's image, while the resulting layout holds an offset and no pointer.
 */
#include "loading/WavParser.h"

#include <cstring>

namespace qv7 {
namespace {

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The casts come before the shifts: a byte is otherwise promoted to int, and 0x80 or more shifted
// by 24 would run into the sign bit.
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool FindWavChunk(const uint8_t* region, std::size_t length, const char* id, WavChunk* chunk) {
    std::size_t pos = 0;
    // Every step checks what is left of the region, so a size field can never lead a read past
    // its end; sizes are added in 64 bits so that 0xFFFFFFFF cannot wrap around.
    while (length - pos >= 8) {
        const uint8_t* start = region + pos;
        const uint64_t size = Get32(start + 4);
        if (size + 8 > length - pos) {
            return false;
        }
        if (std::memcmp(start, id, 4) == 0) {
            chunk->body = start + 8;
            chunk->size = static_cast<uint32_t>(size);
            return true;
        }
        // A body of 3 bytes at pos 0 is followed by a pad byte, so the next chunk is at 0 + 8 + 3
        // + 1 = 12. Giving up when next passes length keeps pos <= length, without which length -
        // pos in the loop condition could wrap around.
        const uint64_t next = pos + 8 + size + (size & 1);
        if (next > length) {
            return false;
        }
        pos = static_cast<std::size_t>(next);
    }
    return false;
}

const char* WavErrorText(WavError error) {
    switch (error) {
        case WavError::None:
            return "no error";
        case WavError::NoRiff:
            return "no RIFF chunk within the file";
        case WavError::NotWave:
            return "not a WAVE file";
        case WavError::NoFormat:
            return "no complete \"fmt \" chunk";
        case WavError::NoData:
            return "no complete \"data\" chunk";
        case WavError::NotPcm:
            return "not PCM";
        case WavError::BadChannels:
            return "only 1 or 2 channels are supported";
        case WavError::BadBits:
            return "only 8, 16 or 32 bits per sample are supported";
        case WavError::BadRate:
            return "sample rate 0";
        case WavError::InconsistentSizes:
            return "block alignment or byte rate contradict the format";
    }
    return "unknown";
}

WavError ParseWavImage(const uint8_t* data, std::size_t size, WavLayout* layout) {
    WavChunk riff;
    if (!FindWavChunk(data, size, "RIFF", &riff)) {
        return WavError::NoRiff;
    }
    if (riff.size < 4 || std::memcmp(riff.body, "WAVE", 4) != 0) {
        return WavError::NotWave;
    }
    const uint8_t* body = riff.body + 4;
    const std::size_t bodyLength = riff.size - 4;
    WavChunk fmt;
    if (!FindWavChunk(body, bodyLength, "fmt ", &fmt) || fmt.size < 16) {
        return WavError::NoFormat;
    }
    WavChunk samples;
    if (!FindWavChunk(body, bodyLength, "data", &samples)) {
        return WavError::NoData;
    }
    WaveFormat format;
    format.formatTag = Get16(fmt.body);
    format.channels = Get16(fmt.body + 2);
    format.samplesPerSec = Get32(fmt.body + 4);
    format.avgBytesPerSec = Get32(fmt.body + 8);
    format.blockAlign = Get16(fmt.body + 12);
    format.bitsPerSample = Get16(fmt.body + 14);
    format.extraSize = 0;
    if (format.formatTag != kWaveFormatPcm) {
        return WavError::NotPcm;
    }
    if (format.channels != 1 && format.channels != 2) {
        return WavError::BadChannels;
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 32) {
        return WavError::BadBits;
    }
    // Outside this range no real recording lies, and the resampler would only waste memory.
    if (format.samplesPerSec < kMinSampleRate || format.samplesPerSec > kMaxSampleRate) {
        return WavError::BadRate;
    }
    // The stated sizes must agree with the three basic fields: 16-bit stereo at 44100 Hz needs a
    // block of 4 bytes and 176400 bytes per second.
    const WaveFormat expected =
        MakePcmFormat(format.channels, format.samplesPerSec, format.bitsPerSample);
    if (format.blockAlign != expected.blockAlign ||
        static_cast<uint64_t>(format.avgBytesPerSec) !=
            static_cast<uint64_t>(format.samplesPerSec) * expected.blockAlign) {
        return WavError::InconsistentSizes;
    }
    layout->format = format;
    layout->dataOffset = static_cast<std::size_t>(samples.body - data);
    // A partial last frame is dropped: 1003 bytes at 4 per frame give 1003 - 3 = 1000. The divisor
    // is not zero, since blockAlign has just matched a value of 1 to 8.
    layout->dataSize = samples.size - samples.size % format.blockAlign;
    return WavError::None;
}

}  // namespace qv7
