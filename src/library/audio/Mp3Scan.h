// What an MP3 stream holds, found without decoding it.
#pragma once

#include "common/ByteSource.h"

#include <cstddef>
#include <cstdint>

namespace qv7 {

struct Mp3StreamInfo {
    uint32_t sampleRate = 0;  // of the first frame
    int channels = 0;         // of the first frame
    uint64_t lengthMs = 0;
};

// Finds the first frame of `data` (tags skipped) and the stream's length: from a Xing, Info or
// VBRI frame when the encoder wrote one, from the byte count when the first frames share one
// bit rate, else by walking every frame header. Reads only headers, so opening a long file stays
// cheap. False when no frame is found (not MP3).
bool ScanMp3(IByteSource& source, Mp3StreamInfo* info);
bool ScanMp3(const uint8_t* data, std::size_t size, Mp3StreamInfo* info);

}  // namespace qv7
