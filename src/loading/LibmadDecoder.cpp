#include "loading/LibmadDecoder.h"

#include "common/Log.h"
#include "loading/MadSample.h"
#include "loading/MappedFile.h"
#include "loading/Mp3Input.h"
#include "loading/TempFile.h"
#include "loading/ThreadPriority.h"

#include <QFile>
#include <QObject>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace qv7 {
namespace {

// Largest frame: 1152 samples per channel, two channels of 16 bits.
constexpr std::size_t kFrameBytes = 1152 * 2 * 2;

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CLibmadDecoder::~CLibmadDecoder() {
    Cleanup();
    if (!wavPath_.isEmpty()) {
        QFile::remove(wavPath_);
    }
}

bool CLibmadDecoder::Start(QObject* owner, const QString& sourcePath, int timeLimitSeconds,
                           float gainPercent, FinishHandler onFinish) {
    if (!owner) {
        return false;
    }
    Cleanup();
    owner_ = owner;
    onFinish_ = std::move(onFinish);
    timeLimit_ = timeLimitSeconds;
    gain_ = gainPercent / 100.0f;
    totalSamples_ = 0;
    truncated_ = false;
    writeFailed_ = false;
    outputFormat_ = WaveFormat{};
    output_.resize(kFrameBytes);
    if (!wavPath_.isEmpty()) {
        QFile::remove(wavPath_);
        wavPath_.clear();
    }
    rawPath_ = CreateTempFile(&rawFd_);
    if (rawPath_.isEmpty()) {
        return false;
    }
    sourcePath_ = sourcePath;
    abort_ = false;
    worker_ = std::thread([this] { Run(); });
    return true;
}

void CLibmadDecoder::Cleanup() {
    if (worker_.joinable()) {
        abort_ = true;
        worker_.join();
    }
    if (rawFd_ >= 0) {
        ::close(rawFd_);
        rawFd_ = -1;
    }
    if (!rawPath_.isEmpty()) {
        QFile::remove(rawPath_);
        rawPath_.clear();
    }
}

void CLibmadDecoder::Run() {
    LowerCurrentThreadPriority();
    CMappedFile source;
    if (!source.OpenRead(sourcePath_)) {
        VQ_LOG("cannot read %s: %s", qUtf8Printable(sourcePath_), source.Error().c_str());
    }
    const ByteRange range = Mp3AudioRange(source.Data(), source.Size());
    CMadInput input(source.Data() + range.begin, range.Size());
    input_ = &input;

    mad_decoder_init(&decoder_, this, &CLibmadDecoder::OnInput, nullptr, &CLibmadDecoder::OnFilter,
                     &CLibmadDecoder::OnOutput, &CLibmadDecoder::OnError, nullptr);
    const int result = mad_decoder_run(&decoder_, MAD_DECODER_MODE_SYNC);
    mad_decoder_finish(&decoder_);
    input_ = nullptr;
    source.Close();

    if (abort_) {
        return;
    }
    if (writeFailed_ || totalSamples_ == 0) {
        if (!writeFailed_) {
            VQ_LOG("no MP3 frame decoded from %s (run result %d)", qUtf8Printable(sourcePath_),
                   result);
        }
        Finish(0, 0);
        return;
    }
    if (!BuildWavFile()) {
        Finish(0, 0);
        return;
    }
    Finish(1, truncated_ ? 1 : 0);
}

bool CLibmadDecoder::BuildWavFile() {
    const off_t rawSize = ::lseek(rawFd_, 0, SEEK_END);
    int wavFd = -1;
    wavPath_ = CreateTempFile(&wavFd);
    if (wavPath_.isEmpty()) {
        return false;
    }
    bool ok = rawSize >= 0 && static_cast<uint64_t>(rawSize) <= UINT32_MAX - 36 &&
              ::lseek(rawFd_, 0, SEEK_SET) == 0;
    if (ok) {
        uint8_t header[kWavHeaderSize];
        WriteWavHeader(header, outputFormat_, static_cast<uint32_t>(rawSize));
        ok = WriteAll(wavFd, header, sizeof header);
    }
    std::vector<uint8_t> chunk(64 * 1024);
    while (ok) {
        const ssize_t n = ::read(rawFd_, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(wavFd, chunk.data(), static_cast<std::size_t>(n));
    }
    if (::close(wavFd) != 0) {
        ok = false;
    }
    if (!ok) {
        VQ_LOG("cannot write the WAV file %s: %s", qUtf8Printable(wavPath_), std::strerror(errno));
        QFile::remove(wavPath_);
        wavPath_.clear();
        return false;
    }
    ::close(rawFd_);
    rawFd_ = -1;
    QFile::remove(rawPath_);
    rawPath_.clear();
    return true;
}

void CLibmadDecoder::Finish(int success, int truncated) {
    EventDecoderFinsh event;
    event.sender = owner_;
    event.success = success;
    event.truncated = truncated;
    if (success) {
        event.path = wavPath_;
    }
    // Queued on the owner: runs on its thread, and is dropped if the owner is gone by then.
    QMetaObject::invokeMethod(
        owner_, [handler = onFinish_, event] { handler(event); }, Qt::QueuedConnection);
}

mad_flow CLibmadDecoder::OnInput(void* data, mad_stream* stream) {
    auto* self = static_cast<CLibmadDecoder*>(data);
    if (self->abort_ || !self->input_->Feed(stream)) {
        return MAD_FLOW_STOP;
    }
    return MAD_FLOW_CONTINUE;
}

mad_flow CLibmadDecoder::OnFilter(void*, const mad_stream*, mad_frame*) {
    return MAD_FLOW_CONTINUE;
}

mad_flow CLibmadDecoder::OnOutput(void* data, const mad_header*, mad_pcm* pcm) {
    auto* self = static_cast<CLibmadDecoder*>(data);
    if (self->abort_) {
        return MAD_FLOW_STOP;
    }
    const unsigned channels = pcm->channels;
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
    for (unsigned i = 0; i < pcm->length; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            const int16_t v = MadSampleToPcm16(pcm->samples[c][i], self->gain_);
            // Little-endian on disk, whatever the host.
            auto* bytes = reinterpret_cast<uint8_t*>(out + n++);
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
    if (static_cast<int64_t>(seconds) < self->timeLimit_) {
        return MAD_FLOW_CONTINUE;
    }
    self->truncated_ = CMadInput::MoreFramesFollow(&self->decoder_.sync->stream);
    return MAD_FLOW_STOP;
}

mad_flow CLibmadDecoder::OnError(void*, mad_stream*, mad_frame*) {
    // Damaged frames are skipped: what can be decoded is kept.
    return MAD_FLOW_CONTINUE;
}

}  // namespace qv7
