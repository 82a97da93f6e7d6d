// Handing an MP3 file held in memory to libmad.
//
// The audio lies between an ID3v2 tag at the start and ID3v1 or APEv2 tags at the end; the tags
// are left out so that pictures or text in them can never be taken for frames. libmad needs
// MAD_BUFFER_GUARD bytes after the last frame to decode it: the mapped file has none, so the last
// bytes are handed over a second time from a small copy followed by zeros.
#pragma once

#include <mad.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7 {

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t Size() const { return end - begin; }
};

// The part of an MP3 file that holds frames: without leading ID3v2 tags and trailing ID3v1 and
// APEv2 tags. Tags whose sizes point past the file are kept as audio.
ByteRange Mp3AudioRange(const uint8_t* data, std::size_t size);

// Feeds one byte range to a mad_stream: first the range itself, then its unconsumed tail with
// the guard bytes. Keeps no pointer to the stream between calls.
class CMadInput {
public:
    CMadInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Buffers the next piece into `stream`; false when everything has been handed over.
    bool Feed(mad_stream* stream);

    // True when a frame header follows the current decoding position of `stream`.
    static bool MoreFramesFollow(const mad_stream* stream);

private:
    const uint8_t* data_;
    std::size_t size_;
    int stage_ = 0;
    std::vector<uint8_t> tail_;
};

}  // namespace qv7
