#include "loading/Mp3Input.h"

#include <cstring>

namespace qv7 {
namespace {

uint32_t SyncSafe(const uint8_t* p) {
    return (p[0] & 0x7Fu) << 21 | (p[1] & 0x7Fu) << 14 | (p[2] & 0x7Fu) << 7 | (p[3] & 0x7Fu);
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

ByteRange Mp3AudioRange(const uint8_t* data, std::size_t size) {
    ByteRange range{0, size};
    // ID3v2: "ID3", version, flags, 4 syncsafe size bytes; a footer adds 10 more. Some files
    // carry more than one tag in a row.
    while (range.Size() >= 10 && std::memcmp(data + range.begin, "ID3", 3) == 0 &&
           data[range.begin + 3] != 0xFF && data[range.begin + 4] != 0xFF) {
        const uint8_t* tag = data + range.begin;
        const uint64_t length = 10ull + SyncSafe(tag + 6) + ((tag[5] & 0x10) ? 10 : 0);
        if (length > range.Size()) {
            break;
        }
        range.begin += static_cast<std::size_t>(length);
    }
    bool trimmed = true;
    while (trimmed) {
        trimmed = false;
        if (range.Size() >= 128 && std::memcmp(data + range.end - 128, "TAG", 3) == 0) {
            range.end -= 128;
            trimmed = true;
        }
        // APEv2 footer: "APETAGEX", version, size (footer and items), count, flags, reserved.
        if (range.Size() >= 32 && std::memcmp(data + range.end - 32, "APETAGEX", 8) == 0) {
            const uint8_t* footer = data + range.end - 32;
            uint64_t length = Le32(footer + 12);
            if (Le32(footer + 20) & 0x80000000u) {
                length += 32;  // a header precedes the items
            }
            if (length >= 32 && length <= range.Size()) {
                range.end -= static_cast<std::size_t>(length);
                trimmed = true;
            }
        }
    }
    return range;
}

bool CMadInput::Feed(mad_stream* stream) {
    if (stage_ == 0) {
        stage_ = 1;
        if (size_ == 0) {
            stage_ = 2;
            return false;
        }
        mad_stream_buffer(stream, data_, size_);
        return true;
    }
    if (stage_ == 1) {
        stage_ = 2;
        const uint8_t* next = stream->next_frame ? stream->next_frame : data_;
        const std::size_t left = static_cast<std::size_t>(data_ + size_ - next);
        if (left == 0) {
            return false;
        }
        tail_.assign(next, next + left);
        tail_.resize(left + MAD_BUFFER_GUARD, 0);
        mad_stream_buffer(stream, tail_.data(), tail_.size());
        return true;
    }
    return false;
}

bool CMadInput::MoreFramesFollow(const mad_stream* stream) {
    if (!stream->next_frame || stream->next_frame >= stream->bufend) {
        return false;
    }
    mad_stream probe;
    mad_stream_init(&probe);
    mad_stream_buffer(&probe, stream->next_frame,
                      static_cast<unsigned long>(stream->bufend - stream->next_frame));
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

}  // namespace qv7
