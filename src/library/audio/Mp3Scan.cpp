/*
 * Works out an MP3 stream's sample rate, channels and length from frame headers, without decoding
 * audio. HeaderWalker steps from header to header, feeding libmad more input as needed; ScanMp3
 * takes the first header's values and then the cheapest length it can get: a summary frame's
 * count, the byte count at a constant bit rate, or a count of the frames.
 */
#include "library/audio/Mp3Scan.h"

#include "loading/Mp3Input.h"

#include <mad.h>

#include <cstring>

namespace qv7 {
namespace {

// Frames looked at before a stream of one bit rate is taken as constant.
constexpr int kConstantRateFrames = 64;

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

class HeaderWalker {
public:
    HeaderWalker(IByteSource& source, ByteRange range) : input_(source, range) {
        mad_stream_init(&stream_);
        mad_header_init(&header_);
        fed_ = input_.Feed(&stream_);
    }
    ~HeaderWalker() {
        mad_header_finish(&header_);
        mad_stream_finish(&stream_);
    }

    // The next frame header; false at the end of the stream.
    bool Next() {
        while (fed_) {
            if (mad_header_decode(&header_, &stream_) == 0) {
                return true;
            }
            // Tested first, as libmad does not class an exhausted buffer as recoverable; the walk
            // goes on if the feed brings more.
            if (stream_.error == MAD_ERROR_BUFLEN) {
                fed_ = input_.Feed(&stream_);
            } else if (!MAD_RECOVERABLE(stream_.error)) {
                fed_ = false;
            }
        }
        return false;
    }

    const mad_header& Header() const { return header_; }
    const mad_stream& Stream() const { return stream_; }
    // Where the frame Next() found starts in the source.
    uint64_t FrameOffset() const { return input_.OffsetOf(stream_.this_frame); }

private:
    CMadInput input_;
    mad_stream stream_;
    mad_header header_;
    bool fed_ = false;
};

// Frame count from an encoder's summary frame, or 0.
uint32_t SummaryFrameCount(const mad_header& header, const uint8_t* frame, const uint8_t* end) {
    if (header.layer != MAD_LAYER_III) {
        return 0;
    }
    const bool lsf = (header.flags & MAD_FLAG_LSF_EXT) != 0;
    const bool mono = header.mode == MAD_MODE_SINGLE_CHANNEL;
    // The tag follows the 4-byte header and the side information: 4 + 32 = 36 for MPEG-1 stereo,
    // 38 with the two CRC bytes added below.
    std::size_t xing = 4 + (lsf ? (mono ? 9 : 17) : (mono ? 17 : 32));
    if (header.flags & MAD_FLAG_PROTECTION) {
        xing += 2;
    }
    if (end - frame >= static_cast<std::ptrdiff_t>(xing + 12) &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        // Bit 0 of the flags says whether a frame count follows; without it the caller falls back
        // to other ways.
        if (Be32(frame + xing + 4) & 1) {
            return Be32(frame + xing + 8);
        }
        return 0;
    }
    // VBRI sits at a fixed distance whatever the channel mode.
    constexpr std::size_t vbri = 4 + 32;
    if (end - frame >= static_cast<std::ptrdiff_t>(vbri + 18) &&
        std::memcmp(frame + vbri, "VBRI", 4) == 0) {
        return Be32(frame + vbri + 14);
    }
    return 0;
}

}  // namespace

bool ScanMp3(IByteSource& source, Mp3StreamInfo* info) {
    const ByteRange range = Mp3AudioRange(source);
    HeaderWalker walker(source, range);
    if (!walker.Next()) {
        return false;
    }
    // A copy, since Next overwrites the walker's header.
    const mad_header first = walker.Header();
    const uint32_t rate = first.samplerate;
    const uint64_t samplesPerFrame = 32ull * MAD_NSBSAMPLES(&first);
    info->sampleRate = rate;
    info->channels = MAD_NCHANNELS(&first);

    const uint32_t summarized =
        SummaryFrameCount(first, walker.Stream().this_frame, walker.Stream().next_frame);
    if (summarized > 0) {
        // 64-bit arithmetic matters: 10000 frames of 1152 samples at 44100 Hz are 11520000000 /
        // 44100 = 261224 ms, and the product is past 32 bits.
        info->lengthMs = summarized * samplesPerFrame * 1000 / rate;
        return true;
    }
    const uint64_t firstFrame = walker.FrameOffset();
    uint64_t frames = 1;
    // A zero bit rate must not reach the division below.
    bool constant = first.bitrate > 0;
    while (walker.Next()) {
        ++frames;
        constant = constant && walker.Header().bitrate == first.bitrate;
        // One differing rate switches this off for good, and the walk then counts frames to the
        // end. The range test keeps the subtraction from wrapping. For example, 4800000 bytes at
        // 128000 bit/s give 300000 ms.
        if (constant && frames == kConstantRateFrames && firstFrame < range.end) {
            const uint64_t bytes = range.end - firstFrame;
            info->lengthMs = bytes * 8 * 1000 / first.bitrate;
            return true;
        }
    }
    info->lengthMs = frames * samplesPerFrame * 1000 / rate;
    return true;
}

bool ScanMp3(const uint8_t* data, std::size_t size, Mp3StreamInfo* info) {
    CMemoryBytes memory(data, size);
    return ScanMp3(memory, info);
}

}  // namespace qv7
