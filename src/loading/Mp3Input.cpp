/*
 * Finds the audio between an MP3 file's tags and hands it to libmad piece by piece. Mp3AudioRange
 * strips the tags at both ends, and CMadInput reads the remaining range in chunks. Whenever the
 * decoder runs out of data, Feed moves the unconsumed tail to the front of one fixed buffer and
 * appends the next chunk. The last piece gets MAD_BUFFER_GUARD zero bytes, without which libmad
 * would not decode the final frame.
 */
#include "loading/Mp3Input.h"

#include <algorithm>
#include <cstring>

namespace qv7 {
namespace {

// Seven bits per byte, the highest bit ignored: 00 00 02 01 is 2 × 128 + 1 = 257.
uint32_t SyncSafe(const uint8_t* p) {
    return (p[0] & 0x7Fu) << 21 | (p[1] & 0x7Fu) << 14 | (p[2] & 0x7Fu) << 7 | (p[3] & 0x7Fu);
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// More than the largest frame libmad decodes (free format included).
constexpr std::size_t kMaxKept = 16 * 1024;

// Searches the whole block: losing sync is a recoverable error, after which libmad looks further
// on, and running out of data is not, which ends the loop.
bool HasHeaderIn(const uint8_t* data, std::size_t size) {
    mad_stream probe;
    mad_stream_init(&probe);
    mad_stream_buffer(&probe, data, size);
    mad_header header;
    mad_header_init(&header);
    bool found = false;
    for (;;) {
        if (mad_header_decode(&header, &probe) == 0) {
            found = true;
            break;
        }
        if (!MAD_RECOVERABLE(probe.error)) {
            break;
        }
    }
    mad_header_finish(&header);
    mad_stream_finish(&probe);
    return found;
}

}  // namespace

ByteRange Mp3AudioRange(IByteSource& source) {
    ByteRange range{0, source.Size()};
    // ID3v2: "ID3", version, flags, 4 syncsafe size bytes; a footer adds 10 more. Some files
    // carry more than one tag in a row.
    uint8_t tag[10];
    while (range.Size() >= 10 && source.ReadAt(range.begin, tag, sizeof tag) == sizeof tag &&
           std::memcmp(tag, "ID3", 3) == 0 && tag[3] != 0xFF && tag[4] != 0xFF) {
        // Size bytes worth 257 make a tag of 267 bytes, or 277 with a footer. The length is at
        // least 10, so each round advances.
        const uint64_t length = 10ull + SyncSafe(tag + 6) + ((tag[5] & 0x10) ? 10 : 0);
        // A tag that claims more than the file holds is left in the range.
        if (length > range.Size()) {
            break;
        }
        range.begin += length;
    }
    bool trimmed = true;
    // Repeats until neither kind is found, because removing one tag can expose another, such as an
    // APEv2 tag in front of an ID3v1 tag.
    while (trimmed) {
        trimmed = false;
        uint8_t id3v1[3];
        if (range.Size() >= 128 && source.ReadAt(range.end - 128, id3v1, 3) == 3 &&
            std::memcmp(id3v1, "TAG", 3) == 0) {
            range.end -= 128;
            trimmed = true;
        }
        // APEv2 footer: "APETAGEX", version, size (footer and items), count, flags, reserved.
        uint8_t footer[32];
        if (range.Size() >= 32 && source.ReadAt(range.end - 32, footer, 32) == 32 &&
            std::memcmp(footer, "APETAGEX", 8) == 0) {
            uint64_t length = Le32(footer + 12);
            if (Le32(footer + 20) & 0x80000000u) {
                length += 32;  // a header precedes the items
            }
            // The size must cover at least the footer itself; a length of 0 would set `trimmed`
            // without shrinking the range and loop forever.
            if (length >= 32 && length <= range.Size()) {
                range.end -= length;
                trimmed = true;
            }
        }
    }
    return range;
}

ByteRange Mp3AudioRange(const uint8_t* data, std::size_t size) {
    CMemoryBytes memory(data, size);
    return Mp3AudioRange(memory);
}

bool Mp3FrameAtStart(IByteSource& source) {
    const ByteRange range = Mp3AudioRange(source);
    // Two frames of any bit rate fit: libmad takes a header only when the next one follows it.
    std::vector<uint8_t> start(std::min<uint64_t>(range.Size(), 2 * kMaxKept) + MAD_BUFFER_GUARD);
    const std::size_t got =
        source.ReadAt(range.begin, start.data(), start.size() - MAD_BUFFER_GUARD);
    if (got < 4) {
        return false;
    }
    std::fill(start.begin() + static_cast<std::ptrdiff_t>(got), start.end(), 0);
    mad_stream stream;
    mad_stream_init(&stream);
    mad_stream_buffer(&stream, start.data(), got + MAD_BUFFER_GUARD);
    mad_header header;
    mad_header_init(&header);
    // libmad skips forward to the first sync it finds, so the position is compared too: a frame
    // further on does not count.
    const bool found =
        mad_header_decode(&header, &stream) == 0 && stream.this_frame == start.data();
    mad_header_finish(&header);
    mad_stream_finish(&stream);
    return found;
}

CMadInput::CMadInput(IByteSource& source, ByteRange range, std::size_t chunkBytes)
    : source_(source),
      range_(range),
      chunk_(std::max<std::size_t>(chunkBytes, 1)),
      next_(range.begin) {
    // The end is clamped first and the begin against it, so begin <= end holds and `range_.end -
    // next_` cannot wrap around.
    range_.end = std::min(range_.end, source.Size());
    range_.begin = std::min(range_.begin, range_.end);
    next_ = range_.begin;
    bufferOffset_ = next_;
}

// Counts the bytes libmad has not consumed. It is 0 for a stream that has not been given this
// object's buffer yet, as before the first Feed.
std::size_t CMadInput::Unused(const mad_stream* stream) const {
    if (buffer_.empty() || stream->buffer != buffer_.data() || !stream->next_frame ||
        stream->next_frame >= stream->bufend) {
        return 0;
    }
    return static_cast<std::size_t>(stream->bufend - stream->next_frame);
}

uint64_t CMadInput::OffsetOf(const unsigned char* p) const {
    return bufferOffset_ + static_cast<uint64_t>(p - buffer_.data());
}

// Call it when libmad reports that its buffer is used up. False means the input is exhausted;
// pointers into the buffer from before the call no longer match its content.
bool CMadInput::Feed(mad_stream* stream) {
    if (guarded_) {
        return false;
    }
    if (buffer_.empty()) {
        // Sized once for the largest tail, a chunk and the guard, so later calls never reallocate
        // it.
        buffer_.resize(kMaxKept + chunk_ + MAD_BUFFER_GUARD);
    }
    std::size_t keep = Unused(stream);
    // What libmad leaves over is the start of one frame; more is no frame and is dropped, so
    // that the buffer never grows.
    if (keep > kMaxKept) {
        keep = 0;
    }
    if (keep > 0) {
        // Computed before bufferOffset_ changes: with the buffer at file offset 1000 and the tail
        // 300 bytes in, the new offset is 1300.
        bufferOffset_ = OffsetOf(stream->next_frame);
        // The tail can overlap its destination, which memcpy does not allow.
        std::memmove(buffer_.data(), stream->next_frame, keep);
    } else {
        bufferOffset_ = next_;
    }
    const auto want = static_cast<std::size_t>(std::min<uint64_t>(chunk_, range_.end - next_));
    const std::size_t got = want > 0 ? source_.ReadAt(next_, buffer_.data() + keep, want) : 0;
    next_ += got;
    if (got < want) {
        range_.end = next_;  // the file ended early (it shrank since it was opened)
    }
    std::size_t length = keep + got;
    if (next_ >= range_.end) {
        guarded_ = true;
        if (length == 0) {
            return false;
        }
        std::memset(buffer_.data() + length, 0, MAD_BUFFER_GUARD);
        length += MAD_BUFFER_GUARD;
    }
    mad_stream_buffer(stream, buffer_.data(), length);
    return true;
}

// Looks ahead in a copy, leaving the stream and next_ untouched, so decoding can go on afterwards.
// It sees the unconsumed tail and at most one more chunk.
bool CMadInput::MoreFramesFollow(const mad_stream* stream) {
    std::vector<uint8_t> probe;
    if (stream->next_frame && stream->next_frame < stream->bufend) {
        probe.assign(stream->next_frame, stream->bufend);
    }
    const auto more = static_cast<std::size_t>(std::min<uint64_t>(chunk_, range_.end - next_));
    const std::size_t at = probe.size();
    probe.resize(at + more + MAD_BUFFER_GUARD, 0);
    const std::size_t got = more > 0 ? source_.ReadAt(next_, probe.data() + at, more) : 0;
    probe.resize(at + got + MAD_BUFFER_GUARD);
    return HasHeaderIn(probe.data(), probe.size());
}

}  // namespace qv7
