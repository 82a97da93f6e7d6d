#include "loading/Mp3Segments.h"

#include "loading/MadSample.h"

#include <mad.h>

#include <QThread>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

namespace qv7 {
namespace {

// Past the frame that reaches the limit, so that frames the decoder skips (damage) still leave
// enough to reach it; a split that runs out of frames anyway gives way to one run.
constexpr std::size_t kMarginFrames = 16;
// What a thread decodes before its first frame: libmad's reservoir reaches 511 bytes back, and
// the filters need a frame or two of their own.
constexpr std::size_t kLeadBytes = 1536;
constexpr std::size_t kLeadFrames = 6;
// Frames a helper decodes at a time (after its lead): the smaller, the sooner the caller can
// take them, the more lead frames are decoded twice. The first pieces are the smallest, so that
// the caller starts early; the rest come while it takes those. 24 frames at most measured no
// faster than 48, and decodes twice as many lead frames.
constexpr std::size_t kFirstPieceFrames = 6;
constexpr std::size_t kPieceFrames = 48;
// Above this the samples are not held in memory at once.
constexpr uint64_t kMaxPcmBytes = 64ull * 1024 * 1024;

struct FrameAt {
    uint64_t offset = 0;  // of its header in the source
    uint64_t size = 0;
    std::size_t slot = 0;  // where its samples go in the pool (values)
    std::size_t room = 0;  // the values its header promises
};

struct FrameOut {
    bool decoded = false;
    unsigned rate = 0;
    unsigned channels = 0;
    std::size_t count = 0;  // values at the frame's slot, channels interleaved
};

// The frames' headers from the start of `range` until `wanted` samples (at the first frame's
// rate) are covered and kMarginFrames more are seen, or the input ends. `*more`: headers go on
// after the last one listed.
std::vector<FrameAt> FindFrames(IByteSource& source, ByteRange range, int limitSeconds,
                                const std::atomic<bool>& abort, bool* more) {
    std::vector<FrameAt> frames;
    CMadInput input(source, range);
    mad_stream stream;
    mad_stream_init(&stream);
    mad_header header;
    mad_header_init(&header);
    uint64_t covered = 0;
    uint64_t wanted = 0;
    std::size_t margin = 0;
    *more = false;
    bool done = false;
    while (!done && !abort && input.Feed(&stream)) {
        for (;;) {
            if (mad_header_decode(&header, &stream) == -1) {
                if (MAD_RECOVERABLE(stream.error)) {
                    continue;
                }
                break;  // the buffer ran out: the next chunk
            }
            if (frames.empty()) {
                wanted = static_cast<uint64_t>(std::max(0, limitSeconds)) * header.samplerate;
            }
            if (wanted > 0 && covered >= wanted && margin++ >= kMarginFrames) {
                *more = true;
                done = true;
                break;
            }
            const uint64_t at = input.OffsetOf(stream.this_frame);
            const std::size_t slot = frames.empty() ? 0 : frames.back().slot + frames.back().room;
            const std::size_t room = 32 * MAD_NSBSAMPLES(&header) * MAD_NCHANNELS(&header);
            frames.push_back(
                {at, static_cast<uint64_t>(stream.next_frame - stream.this_frame), slot, room});
            covered += 32 * MAD_NSBSAMPLES(&header);
            if (wanted == 0) {
                wanted = 1;  // a limit of 0 keeps the first frame
            }
        }
    }
    mad_header_finish(&header);
    mad_stream_finish(&stream);
    return frames;
}

// Decodes frames [first, end) into `out` and their slots of `pool`, starting at frame `lead`
// (<= first) and dropping what comes before `first`. False when a frame is found where the
// headers said none is, or gives more samples than its header promised.
bool DecodeRun(IByteSource& source, ByteRange range, const std::vector<FrameAt>& frames,
               std::size_t lead, std::size_t first, std::size_t end, float gain,
               std::vector<FrameOut>& out, int16_t* pool, const std::atomic<bool>& abort) {
    CMadInput input(source, ByteRange{frames[lead].offset, range.end});
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    std::size_t next = lead;  // index of the next frame expected
    bool ok = true;
    bool done = false;
    while (!done && ok && !abort && input.Feed(&stream)) {
        for (;;) {
            const int result = mad_frame_decode(&frame, &stream);
            if (result == -1 && !MAD_RECOVERABLE(stream.error)) {
                break;  // the next chunk
            }
            const uint64_t at = input.OffsetOf(stream.this_frame);
            while (next < frames.size() && frames[next].offset < at) {
                ++next;  // frames that gave nothing (damaged ones)
            }
            if (next >= end) {
                done = true;
                break;
            }
            if (result == -1) {
                continue;  // damage: skipped, as the one-run decoder skips it
            }
            if (frames[next].offset != at) {
                ok = false;  // a frame the header scan did not see
                break;
            }
            const std::size_t index = next++;
            mad_synth_frame(&synth, &frame);
            if (index < first) {
                continue;
            }
            const mad_pcm& pcm = synth.pcm;
            const std::size_t count = static_cast<std::size_t>(pcm.length) * pcm.channels;
            if (count > frames[index].room) {
                ok = false;
                break;
            }
            FrameOut& o = out[index];
            o.decoded = true;
            o.rate = pcm.samplerate;
            o.channels = pcm.channels;
            o.count = count;
            int16_t* samples = pool + frames[index].slot;
            for (unsigned i = 0; i < pcm.length; ++i) {
                for (unsigned c = 0; c < pcm.channels; ++c) {
                    *samples++ = MadSampleToPcm16(pcm.samples[c][i], gain);
                }
            }
        }
    }
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
    return ok && !abort;
}

}  // namespace

int Mp3DecodeThreads() {
    // The cores this process may run on (its affinity), not all the machine has.
    return std::min(8, QThread::idealThreadCount());
}

std::optional<Mp3Decoded> DecodeMp3InSegments(IByteSource& source, ByteRange range,
                                              int limitSeconds, float gain, int threads,
                                              const std::atomic<bool>& abort,
                                              const Mp3SampleSink& sink) {
    if (threads < 2 || limitSeconds < 0 ||
        static_cast<uint64_t>(limitSeconds) * 48000 * 2 * 2 > kMaxPcmBytes) {
        return std::nullopt;
    }
    bool more = false;
    const std::vector<FrameAt> frames = FindFrames(source, range, limitSeconds, abort, &more);
    const std::size_t count = frames.size();
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(threads), count / kMinFramesPerThread);
    if (abort || workers < 2) {
        return std::nullopt;
    }
    // Left uninitialised: each helper writes, and so faults in, only the pages of its frames.
    const std::unique_ptr<int16_t[]> pool(new int16_t[frames.back().slot + frames.back().room]);
    std::vector<FrameOut> out(count);
    // Pieces are handed out in order, so that the first are done first and the caller takes
    // them while the helpers decode the rest. Piece p holds frames [starts[p], starts[p + 1]).
    std::vector<std::size_t> starts;
    for (std::size_t at = 0, size = kFirstPieceFrames; at < count;
         at += size, size = std::min(2 * size, kPieceFrames)) {
        starts.push_back(at);
    }
    const std::size_t pieces = starts.size();
    starts.push_back(count);
    std::vector<std::atomic<int>> state(pieces);  // 0 pending, 1 decoded, 2 failed
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto decode = [&] {
        for (std::size_t p = next++; p < pieces; p = next++) {
            const std::size_t first = starts[p];
            const std::size_t end = starts[p + 1];
            std::size_t lead = first;
            uint64_t bytes = 0;
            while (lead > 0 && (bytes < kLeadBytes || first - lead < kLeadFrames)) {
                bytes += frames[--lead].size;
            }
            const bool ok = !failed && DecodeRun(source, range, frames, lead, first, end, gain, out,
                                                 pool.get(), abort);
            if (!ok) {
                failed = true;
            }
            state[p] = ok ? 1 : 2;
            state[p].notify_one();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers);
    try {
        for (std::size_t w = 0; w < workers; ++w) {
            helpers.emplace_back(decode);
        }
    } catch (const std::system_error&) {
        // Out of threads: those that started share all the pieces out.
        if (helpers.empty()) {
            return std::nullopt;
        }
    }

    // The frames in order, kept, skipped and stopped as the one-run decoder does.
    Mp3Decoded result;
    bool haveFormat = false;
    bool reached = false;
    uint64_t wanted = 0;
    for (std::size_t p = 0; p < pieces; ++p) {
        state[p].wait(0);
        if (state[p] != 1) {
            break;
        }
        for (std::size_t i = starts[p]; i < starts[p + 1] && !reached; ++i) {
            const FrameOut& f = out[i];
            if (!f.decoded) {
                continue;
            }
            if (!haveFormat) {
                result.format = MakePcmFormat(static_cast<uint16_t>(f.channels), f.rate, 16);
                wanted = static_cast<uint64_t>(limitSeconds) * f.rate;
                haveFormat = true;
            } else if (f.rate != result.format.samplesPerSec ||
                       f.channels != result.format.channels) {
                continue;  // the WAV file has the first frame's format
            }
            sink(result.format, pool.get() + frames[i].slot, f.count);
            result.samples += static_cast<uint32_t>(f.count / f.channels);
            if (result.samples >= wanted) {
                reached = true;
                result.truncated = i + 1 < count || more;
            }
        }
    }
    for (std::thread& h : helpers) {
        h.join();
    }
    if (failed) {
        return std::nullopt;
    }
    if (!reached && more) {
        return std::nullopt;  // damage ate into the margin: one run decides
    }
    return result;
}

std::optional<Mp3Pcm> DecodeMp3InSegments(IByteSource& source, ByteRange range, int limitSeconds,
                                          float gain, int threads, const std::atomic<bool>& abort) {
    Mp3Pcm pcm;
    const auto take = [&](const WaveFormat& format, const int16_t* samples, std::size_t count) {
        if (pcm.bytes.empty()) {
            // Room for the whole limit at once: growing by doubling would copy and fault in the
            // samples again and again.
            pcm.bytes.reserve((static_cast<std::size_t>(limitSeconds) + 1) * format.avgBytesPerSec);
        }
        const std::size_t at = pcm.bytes.size();
        pcm.bytes.resize(at + count * 2);
        uint8_t* p = pcm.bytes.data() + at;
        for (std::size_t i = 0; i < count; ++i) {
            *p++ = static_cast<uint8_t>(samples[i]);
            *p++ = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
        }
    };
    const std::optional<Mp3Decoded> decoded =
        DecodeMp3InSegments(source, range, limitSeconds, gain, threads, abort, take);
    if (!decoded) {
        return std::nullopt;
    }
    pcm.format = decoded->format;
    pcm.samples = decoded->samples;
    pcm.truncated = decoded->truncated;
    return pcm;
}

}  // namespace qv7
