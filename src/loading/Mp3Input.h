// Handing an MP3 file to libmad, a bounded piece at a time.
//
// The audio lies between an ID3v2 tag at the start and ID3v1 or APEv2 tags at the end; the tags
// are left out so that pictures or text in them can never be taken for frames. The input is read
// from its source in chunks of kMadChunkBytes: memory stays the same for a file of any size and
// of any content (a good MP3 followed by gigabytes of something else costs one chunk). libmad
// needs MAD_BUFFER_GUARD bytes after the last frame to decode it: the last chunk is followed by
// that many zeros.
#pragma once

#include "common/ByteSource.h"

#include <mad.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7 {

struct ByteRange {
    uint64_t begin = 0;
    uint64_t end = 0;
    uint64_t Size() const { return end - begin; }
};

// Bytes handed to libmad at a time: many frames (the largest frame is under 3 KiB), little memory.
inline constexpr std::size_t kMadChunkBytes = 64 * 1024;

// The part of an MP3 source that holds frames: without leading ID3v2 tags and trailing ID3v1 and
// APEv2 tags. Tags whose sizes point past the source are kept as audio. Reads only the tags'
// headers.
ByteRange Mp3AudioRange(IByteSource& source);
ByteRange Mp3AudioRange(const uint8_t* data, std::size_t size);

// Whether the audio part of `source` (Mp3AudioRange) begins with an MPEG audio frame, as encoders
// write an MP3. No other format libsndfile reads begins so (their headers open with a tag of
// letters), so such a file is tried as MP3 before libsndfile is loaded for it. Reads a few KiB.
bool Mp3FrameAtStart(IByteSource& source);

// Feeds one byte range of a source to a mad_stream, chunk after chunk: each call keeps what
// libmad has not used yet (the start of a frame cut by the chunk's end) and adds the next chunk.
// The source must outlive the input; no pointer to the stream is kept between calls.
class CMadInput {
public:
    // `chunkBytes` (at least 1) is kMadChunkBytes but in tests of the chunk boundaries.
    CMadInput(IByteSource& source, ByteRange range, std::size_t chunkBytes = kMadChunkBytes);

    // Buffers the next piece into `stream`; false when everything has been handed over.
    bool Feed(mad_stream* stream);

    // True when a frame header follows the current decoding position of `stream` (looked for in
    // what is buffered and the next chunk of the source).
    bool MoreFramesFollow(const mad_stream* stream);

    // The source offset of a byte of the buffer handed to `stream` (its this_frame, say).
    uint64_t OffsetOf(const unsigned char* p) const;

private:
    std::size_t Unused(const mad_stream* stream) const;

    IByteSource& source_;
    ByteRange range_;
    std::size_t chunk_;
    uint64_t next_;              // source offset of the next byte to read
    uint64_t bufferOffset_ = 0;  // source offset of buffer_[0]
    bool guarded_ = false;       // the closing zeros were handed over
    std::vector<uint8_t> buffer_;
};

}  // namespace qv7
