/*
 * Chooses the decoder for a file kind and runs the libsndfile one. Run pulls blocks of doubles
 * from CSndfileInput, turns them into 16-bit little-endian bytes and appends these to the raw file
 * behind rawFd_; BuildWavFile is called only after the last block. Failures end in Finish(0, 0),
 * while a run that sees the abort returns without calling Finish.
 */
#include "loading/SndfileDecoder.h"

#include "common/Log.h"
#include "loading/LibmadDecoder.h"
#include "loading/SndfileInput.h"
#include "loading/ThreadPriority.h"
#include "loading/WaveFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qv7 {
namespace {

constexpr std::size_t kBlockFrames = 4096;

}  // namespace

std::unique_ptr<IEffectDecoder> MakeEffectDecoder(AudioFileKind kind) {
    if (kind == AudioFileKind::Mp3) {
        return std::make_unique<CLibmadDecoder>();
    }
    return std::make_unique<CSndfileDecoder>();
}

// Cleanup is called while the object is still a CSndfileDecoder: once the base destructor runs,
// the Run override can no longer be reached.
CSndfileDecoder::~CSndfileDecoder() {
    Cleanup();
}

void CSndfileDecoder::Run() {
    LowerCurrentThreadPriority();
    CSndfileInput input;
    QString error;
    if (input.Open(sourcePath_, &error) != SndfileOpen::Ok) {
        VQ_LOG("%s", qUtf8Printable(error));
        if (!Aborted()) {
            Finish(0, 0);
        }
        return;
    }
    const auto channels = static_cast<std::size_t>(input.Channels());
    // A limit of 0 or less means none. The multiplication is done in 64 bits; 15 s at 44100 Hz
    // give 661500 frames.
    const uint64_t limitFrames =
        timeLimit_ > 0 ? static_cast<uint64_t>(timeLimit_) * input.SampleRate() : UINT64_MAX;
    std::vector<double> block(kBlockFrames * channels);
    std::vector<int16_t> pcm(kBlockFrames * channels);
    std::vector<uint8_t> bytes(pcm.size() * 2);
    uint64_t total = 0;
    bool writeFailed = false;
    while (!Aborted() && total < limitFrames) {
        // The last block is shortened so that the cut is exact: 661500 frames are 161 full blocks
        // and one of 2044.
        const std::size_t want =
            static_cast<std::size_t>(std::min<uint64_t>(kBlockFrames, limitFrames - total));
        const std::size_t got = input.ReadFrames(block.data(), want);
        // The end of the input and a read error look the same here; what was written before is
        // kept.
        if (got == 0) {
            break;
        }
        const std::size_t values = got * channels;
        DoublesToPcm16(block.data(), pcm.data(), values, gainPercent_ / 100.0);
        for (std::size_t i = 0; i < values; ++i) {
            // Little-endian on disk, whatever the host.
            bytes[2 * i] = static_cast<uint8_t>(pcm[i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(pcm[i]) >> 8);
        }
        if (!WriteAll(rawFd_, bytes.data(), values * 2)) {
            VQ_LOG("cannot write the raw sample file %s: %s", qUtf8Printable(rawPath_),
                   std::strerror(errno));
            writeFailed = true;
            break;
        }
        total += got;
    }
    // Cut at the limit only when audio follows it.
    double probe[2];
    // Reads one frame past the limit and drops it. Two values are enough for it, as the input
    // gives at most two channels.
    const bool truncated =
        !Aborted() && !writeFailed && total >= limitFrames && input.ReadFrames(probe, 1) == 1;
    // Tested before the empty case, so that an abort ahead of the first block is not logged as a
    // file without audio.
    if (Aborted()) {
        return;
    }
    if (writeFailed || total == 0) {
        if (!writeFailed) {
            VQ_LOG("no audio could be read from %s (%s)", qUtf8Printable(sourcePath_),
                   qUtf8Printable(input.FormatName()));
        }
        Finish(0, 0);
        return;
    }
    // A negative frame count is taken as 0, and a stop at the limit is not reported. This is only
    // logged: the shorter audio is still used.
    if (total < static_cast<uint64_t>(std::max<int64_t>(input.Frames(), 0)) &&
        total < limitFrames) {
        VQ_LOG("%s ended after %llu of the %lld frames its header names (damaged or cut short)",
               qUtf8Printable(sourcePath_), static_cast<unsigned long long>(total),
               static_cast<long long>(input.Frames()));
    }
    const WaveFormat format =
        MakePcmFormat(static_cast<uint16_t>(channels), input.SampleRate(), 16);
    if (!BuildWavFile(format)) {
        Finish(0, 0);
        return;
    }
    Finish(1, truncated ? 1 : 0);
}

}  // namespace qv7
