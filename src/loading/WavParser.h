// Reading the header of a RIFF/WAVE image in memory: where its samples are and what they are.
//
// Pure functions over a byte range: nothing is read outside [data, data + size), whatever the
// sizes inside the image claim. Shared by CWaveFile and the player.
#pragma once

#include "loading/WaveFormat.h"

#include <cstddef>
#include <cstdint>

namespace qv7 {

// A found chunk: its body and the size its header states (the body lies wholly in the region).
struct WavChunk {
    const uint8_t* body = nullptr;
    uint32_t size = 0;
};

// Walks the chunks of [region, region + length) for `id` (4 characters): chunk after chunk, each
// 8 + size bytes plus a pad byte after an odd size. Not found once a chunk would reach past the
// region's end.
bool FindWavChunk(const uint8_t* region, std::size_t length, const char* id, WavChunk* chunk);

// Where the samples of an accepted WAV image are.
struct WavLayout {
    WaveFormat format;
    std::size_t dataOffset = 0;  // from the start of the image to the first sample
    uint32_t dataSize = 0;       // whole sample frames only
};

// Sample rates accepted, in Hz.
inline constexpr uint32_t kMinSampleRate = 1000;
inline constexpr uint32_t kMaxSampleRate = 768000;

// Why an image was refused, for the log.
enum class WavError {
    None,
    NoRiff,            // no "RIFF" chunk that fits the image
    NotWave,           // the RIFF body does not start with "WAVE"
    NoFormat,          // no "fmt " chunk of at least 16 bytes
    NoData,            // no "data" chunk inside the RIFF body
    NotPcm,            // format tag other than 1 (float, extensible, compressed)
    BadChannels,       // not 1 or 2 channels
    BadBits,           // not 8, 16 or 32 bits per sample
    BadRate,           // 0 samples per second
    InconsistentSizes  // block alignment or bytes per second contradict the format
};

const char* WavErrorText(WavError error);

// Parses the header of `data`. Accepts PCM with 1 or 2 channels at 8, 16 or 32 bits; the chunks
// may come in any order. On success `layout` is filled in; it is left untouched otherwise.
WavError ParseWavImage(const uint8_t* data, std::size_t size, WavLayout* layout);

}  // namespace qv7
