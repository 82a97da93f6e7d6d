/*
 * Decodes an MP3 on the worker thread into 16-bit samples in the raw file, then has them wrapped
 * as a WAV file. Run first tries to share the frames out among threads; if that is declined,
 * libmad pulls input through OnInput and hands each decoded frame to OnOutput, which scales and
 * writes it and ends the run at the time limit. The callbacks get the object through libmad's data
 * pointer and leave the sample count, format and flags in it for Run to read afterwards.
 */
#include "loading/LibmadDecoder.h"

#include "common/Log.h"
#include "common/RegularFile.h"
#include "loading/MadSample.h"
#include "loading/Mp3Input.h"
#include "loading/Mp3Segments.h"
#include "loading/ThreadPriority.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace qv7 {
namespace {

// Largest frame: 1152 samples per channel, two channels of 16 bits.
constexpr std::size_t kFrameBytes = 1152 * 2 * 2;

}  // namespace

CLibmadDecoder::~CLibmadDecoder() {
    Cleanup();
}

void CLibmadDecoder::Reset() {
    // 38.76 percent becomes 0.3876. FromMp3InMemory does the same float division, so both ways
    // give equal samples.
    gain_ = gainPercent_ / 100.0f;
    totalSamples_ = 0;
    truncated_ = false;
    writeFailed_ = false;
    outputFormat_ = WaveFormat{};
    // Room for a whole stereo frame, 4608 bytes, so that OnOutput can fill it without growing it.
    output_.resize(kFrameBytes);
}

void CLibmadDecoder::Run() {
    LowerCurrentThreadPriority();
    // Read a chunk at a time through a descriptor: memory stays bounded whatever the file holds,
    // and a file that shrinks meanwhile only ends the input early.
    CRegularFile source;
    // Only logged: returning here without Finish would leave the owner waiting for an event.
    if (!source.Open(sourcePath_)) {
        VQ_LOG("cannot read %s: %s", qUtf8Printable(sourcePath_), qUtf8Printable(source.Error()));
    }
    const ByteRange range = Mp3AudioRange(source);
    // True means the run is over, whether it succeeded, failed or was aborted; going on would
    // decode again and finish twice.
    if (DecodeInSegments(source, range)) {
        return;
    }
    CMadInput input(source, range);
    // Points at a local object, so it is valid only during mad_decoder_run and is cleared after
    // it.
    input_ = &input;

    mad_decoder_init(&decoder_, this, &CLibmadDecoder::OnInput, nullptr, &CLibmadDecoder::OnFilter,
                     &CLibmadDecoder::OnOutput, &CLibmadDecoder::OnError, nullptr);
    const int result = mad_decoder_run(&decoder_, MAD_DECODER_MODE_SYNC);
    mad_decoder_finish(&decoder_);
    input_ = nullptr;
    source.Close();

    // Comes before any Finish, because an aborted run must send no event, even if it has decoded
    // samples.
    if (Aborted()) {
        return;
    }
    // A failed write has been logged in OnOutput; samples written before it are not delivered as a
    // shorter effect.
    if (writeFailed_ || totalSamples_ == 0) {
        if (!writeFailed_) {
            VQ_LOG("no MP3 frame decoded from %s (run result %d)", qUtf8Printable(sourcePath_),
                   result);
        }
        Finish(0, 0);
        return;
    }
    if (!BuildWavFile(outputFormat_)) {
        Finish(0, 0);
        return;
    }
    Finish(1, truncated_ ? 1 : 0);
}

bool CLibmadDecoder::DecodeInSegments(IByteSource& source, const ByteRange& range) {
    std::optional<Mp3Pcm> pcm =
        DecodeMp3InSegments(source, range, timeLimit_, gain_, Mp3DecodeThreads(), AbortFlag());
    // Asked before looking at the result, so that an aborted split neither sends an event nor
    // falls back to the single run.
    if (Aborted()) {
        return true;
    }
    if (!pcm) {
        // Nothing has been written to the raw file yet, so the single run can start from an empty
        // one.
        return false;
    }
    if (pcm->samples == 0) {
        VQ_LOG("no MP3 frame decoded from %s", qUtf8Printable(sourcePath_));
        Finish(0, 0);
        return true;
    }
    if (!WriteAll(rawFd_, pcm->bytes.data(), pcm->bytes.size())) {
        VQ_LOG("cannot write the raw sample file %s: %s", qUtf8Printable(rawPath_),
               std::strerror(errno));
        Finish(0, 0);
        return true;
    }
    totalSamples_ = pcm->samples;
    truncated_ = pcm->truncated;
    outputFormat_ = pcm->format;
    if (!BuildWavFile(outputFormat_)) {
        Finish(0, 0);
        return true;
    }
    Finish(1, truncated_ ? 1 : 0);
    return true;
}

mad_flow CLibmadDecoder::OnInput(void* data, mad_stream* stream) {
    auto* self = static_cast<CLibmadDecoder*>(data);
    if (self->Aborted() || !self->input_->Feed(stream)) {
        return MAD_FLOW_STOP;
    }
    return MAD_FLOW_CONTINUE;
}

mad_flow CLibmadDecoder::OnFilter(void*, const mad_stream*, mad_frame*) {
    return MAD_FLOW_CONTINUE;
}

mad_flow CLibmadDecoder::OnOutput(void* data, const mad_header*, mad_pcm* pcm) {
    auto* self = static_cast<CLibmadDecoder*>(data);
    if (self->Aborted()) {
        return MAD_FLOW_STOP;
    }
    const unsigned channels = pcm->channels;
    // A count of zero marks the first frame, whose format then holds for the whole file.
    if (self->totalSamples_ == 0) {
        self->outputFormat_ = MakePcmFormat(static_cast<uint16_t>(channels), pcm->samplerate, 16);
    } else if (pcm->samplerate != self->outputFormat_.samplesPerSec ||
               channels != self->outputFormat_.channels) {
        // A frame of another format (damage that still passed as a header) would garble the
        // WAV file, whose format is that of the first frame.
        return MAD_FLOW_CONTINUE;
    }
    self->totalSamples_ += pcm->length;
    const double seconds = static_cast<double>(self->totalSamples_) / pcm->samplerate;

    auto* out = reinterpret_cast<int16_t*>(self->output_.data());
    std::size_t n = 0;
    // libmad keeps one sample array per channel, while WAV interleaves them: left 0, right 0, left
    // 1, right 1.
    for (unsigned i = 0; i < pcm->length; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            const int16_t v = MadSampleToPcm16(pcm->samples[c][i], self->gain_);
            // Little-endian on disk, whatever the host.
            auto* bytes = reinterpret_cast<uint8_t*>(out + n++);
            // Low byte first: -2 is 0xFFFE and is stored as FE FF.
            bytes[0] = static_cast<uint8_t>(v);
            bytes[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        }
    }
    if (!WriteAll(self->rawFd_, self->output_.data(), n * 2)) {
        VQ_LOG("cannot write the raw sample file %s: %s", qUtf8Printable(self->rawPath_),
               std::strerror(errno));
        self->writeFailed_ = true;
        return MAD_FLOW_STOP;
    }
    // The fraction is dropped, so the limit counts as reached at the first frame that completes
    // it. At 44100 Hz and 10 seconds, 382 frames of 1152 samples give 9.98, taken as 9, and
    // decoding goes on; frame 383 gives 10.005 and stops it.
    if (static_cast<int64_t>(seconds) < self->timeLimit_) {
        return MAD_FLOW_CONTINUE;
    }
    // Audio that ends right at the limit was not cut, so the flag depends on whether frames
    // follow. It is asked here because libmad frees the sync state when mad_decoder_run returns.
    self->truncated_ = self->input_->MoreFramesFollow(&self->decoder_.sync->stream);
    return MAD_FLOW_STOP;
}

mad_flow CLibmadDecoder::OnError(void*, mad_stream*, mad_frame*) {
    // Damaged frames are skipped: what can be decoded is kept.
    return MAD_FLOW_CONTINUE;
}

}  // namespace qv7
