// Decoding the frames of an MP3 on several threads at once, with exactly the result of one
// libmad run from the start.
//
// The frames are found first (their headers only, which is fast), then shared out in runs of
// consecutive frames, one run per thread. A thread starts a few frames before its run, so that
// libmad's bit reservoir (a Layer III frame may take its data from up to 511 bytes before it) and
// its filters (the overlap of the previous granule, the synthesis window) are filled as they would
// be in one run, and drops what those frames give. libmad computes in fixed point, so the samples
// are the same to the bit. The runs are then put together in order, keeping, skipping and
// stopping as the one-run decoder does: frames of another format than the first are left out,
// damaged frames give nothing, and the frame that reaches the time limit is the last.
#pragma once

#include "common/ByteSource.h"
#include "loading/Mp3Input.h"
#include "loading/WaveFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv7 {

struct Mp3Pcm {
    WaveFormat format;           // of the first frame kept
    std::vector<uint8_t> bytes;  // 16-bit little-endian samples, channels interleaved
    uint32_t samples = 0;        // per channel
    bool truncated = false;      // stopped at the limit with frames after it
};

// What a decode in segments found, its samples having gone to the sink.
struct Mp3Decoded {
    WaveFormat format;       // of the first frame kept
    uint32_t samples = 0;    // per channel
    bool truncated = false;  // stopped at the limit with frames after it
};

// Takes the samples of one kept frame (16-bit, channels interleaved, `count` values in all) in
// `format`, the format of the first frame kept.
using Mp3SampleSink =
    std::function<void(const WaveFormat& format, const int16_t* samples, std::size_t count)>;

// Fewer frames than this to decode are not worth a second thread.
inline constexpr std::size_t kMinFramesPerThread = 64;

// How many helpers a decode that the user waits for takes: up to eight of the cores the process
// may run on share the frames out.
int Mp3DecodeThreads();

// Decodes `range` of `source` (read concurrently: ReadAt must be safe to call from several
// threads, as pread is) at `gain`, up to the frame that reaches `limitSeconds`, on at most
// `threads` threads. Nullopt when the input does not suit a split (too few frames, a limit so
// long that the samples would not fit in memory, or frames that the threads do not find where
// the headers said): the caller then decodes in one run. Stops early, with nullopt, when `abort`
// is set.
std::optional<Mp3Pcm> DecodeMp3InSegments(IByteSource& source, ByteRange range, int limitSeconds,
                                          float gain, int threads, const std::atomic<bool>& abort);

// The same, the kept frames' samples handed to `sink` in order on the calling thread, each as
// soon as it and every frame before it are decoded, while up to `threads` helpers decode the rest
// in pieces: a conversion fed by the sink runs beside the decoding. On nullopt the sink may have
// taken part of the samples already; the caller drops them (and decodes in one run).
std::optional<Mp3Decoded> DecodeMp3InSegments(IByteSource& source, ByteRange range,
                                              int limitSeconds, float gain, int threads,
                                              const std::atomic<bool>& abort,
                                              const Mp3SampleSink& sink);

}  // namespace qv7
