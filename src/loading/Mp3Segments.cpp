#include "loading/Mp3Segments.h"

#include "loading/MadSample.h"

#include <mad.h>

#include <algorithm>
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
// Above this the samples are not held in memory at once.
constexpr uint64_t kMaxPcmBytes = 64ull * 1024 * 1024;

struct FrameAt {
    uint64_t offset = 0;  // of its header in the source
    uint64_t size = 0;
};

struct FrameOut {
    bool decoded = false;
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<int16_t> samples;  // interleaved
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
            frames.push_back({at, static_cast<uint64_t>(stream.next_frame - stream.this_frame)});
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

// Decodes frames [first, end) into `out`, starting at frame `lead` (<= first) and dropping
// what comes before `first`. False when a frame is found where the headers said none is.
bool DecodeRun(IByteSource& source, ByteRange range, const std::vector<FrameAt>& frames,
               std::size_t lead, std::size_t first, std::size_t end, float gain,
               std::vector<FrameOut>& out, const std::atomic<bool>& abort) {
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
            FrameOut& o = out[index];
            o.decoded = true;
            o.rate = pcm.samplerate;
            o.channels = pcm.channels;
            o.samples.resize(static_cast<std::size_t>(pcm.length) * pcm.channels);
            std::size_t n = 0;
            for (unsigned i = 0; i < pcm.length; ++i) {
                for (unsigned c = 0; c < pcm.channels; ++c) {
                    o.samples[n++] = MadSampleToPcm16(pcm.samples[c][i], gain);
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
    return static_cast<int>(std::min(8u, std::thread::hardware_concurrency()));
}

std::optional<Mp3Pcm> DecodeMp3InSegments(IByteSource& source, ByteRange range, int limitSeconds,
                                          float gain, int threads, const std::atomic<bool>& abort) {
    if (threads < 2 || limitSeconds < 0 ||
        static_cast<uint64_t>(limitSeconds) * 48000 * 2 * 2 > kMaxPcmBytes) {
        return std::nullopt;
    }
    bool more = false;
    const std::vector<FrameAt> frames = FindFrames(source, range, limitSeconds, abort, &more);
    const std::size_t count = frames.size();
    const std::size_t runs =
        std::min<std::size_t>(static_cast<std::size_t>(threads), count / kMinFramesPerThread);
    if (abort || runs < 2) {
        return std::nullopt;
    }
    std::vector<FrameOut> out(count);
    std::vector<char> ok(runs, 0);
    std::vector<std::thread> workers;
    const auto run = [&](std::size_t r) {
        const std::size_t first = count * r / runs;
        const std::size_t end = count * (r + 1) / runs;
        std::size_t lead = first;
        uint64_t bytes = 0;
        while (lead > 0 && (bytes < kLeadBytes || first - lead < kLeadFrames)) {
            bytes += frames[--lead].size;
        }
        ok[r] = DecodeRun(source, range, frames, lead, first, end, gain, out, abort) ? 1 : 0;
    };
    for (std::size_t r = 1; r < runs; ++r) {
        workers.emplace_back(run, r);
    }
    run(0);
    for (std::thread& w : workers) {
        w.join();
    }
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        return std::nullopt;
    }

    Mp3Pcm pcm;
    // Room for every frame at once: growing by doubling would copy and fault in the samples again
    // and again.
    std::size_t most = 0;
    for (const FrameOut& f : out) {
        most += f.samples.size() * 2;
    }
    pcm.bytes.reserve(most);
    bool haveFormat = false;
    bool reached = false;
    uint64_t wanted = 0;
    for (std::size_t i = 0; i < count && !reached; ++i) {
        const FrameOut& f = out[i];
        if (!f.decoded) {
            continue;
        }
        if (!haveFormat) {
            pcm.format = MakePcmFormat(static_cast<uint16_t>(f.channels), f.rate, 16);
            wanted = static_cast<uint64_t>(limitSeconds) * f.rate;
            haveFormat = true;
        } else if (f.rate != pcm.format.samplesPerSec || f.channels != pcm.format.channels) {
            continue;  // the WAV file has the first frame's format
        }
        const std::size_t at = pcm.bytes.size();
        pcm.bytes.resize(at + f.samples.size() * 2);
        uint8_t* p = pcm.bytes.data() + at;
        for (const int16_t v : f.samples) {
            *p++ = static_cast<uint8_t>(v);
            *p++ = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        }
        pcm.samples += static_cast<uint32_t>(f.samples.size() / f.channels);
        if (pcm.samples >= wanted) {
            reached = true;
            pcm.truncated = i + 1 < count || more;
        }
    }
    if (!reached && more) {
        return std::nullopt;  // damage ate into the margin: one run decides
    }
    return pcm;
}

}  // namespace qv7
