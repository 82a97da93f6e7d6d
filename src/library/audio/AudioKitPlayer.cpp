#include "library/audio/AudioKitPlayer.h"

#include "common/Log.h"
#include "library/audio/AudioFileSource.h"
#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/audio/WavPcmSource.h"
#include "loading/WavParser.h"

#include <QIODevice>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv7 {

// The bytes the sink pulls: stereo 16-bit frames of the source at the player's volume.
// Read on the playback thread only.
class CPcmDevice : public QIODevice {
public:
    CPcmDevice(const std::atomic<int>& left, const std::atomic<int>& right,
               const std::atomic<double>& gain)
        : left_(left), right_(right), gain_(gain) {}

    void SetSource(IPcmSource* source) { source_ = source; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!source_) {
            return 0;
        }
        int16_t frames[2 * 1024];
        qint64 done = 0;
        while (maxSize - done >= 4) {
            const std::size_t want =
                std::min<std::size_t>(1024, static_cast<std::size_t>((maxSize - done) / 4));
            const std::size_t got = source_->ReadStereo(frames, want);
            const double gain = gain_.load(std::memory_order_relaxed);
            const double left = left_.load(std::memory_order_relaxed) * gain / 100;
            const double right = right_.load(std::memory_order_relaxed) * gain / 100;
            for (std::size_t i = 0; i < got; ++i) {
                frames[2 * i] = Scaled(frames[2 * i], left);
                frames[2 * i + 1] = Scaled(frames[2 * i + 1], right);
            }
            std::memcpy(data + done, frames, got * 4);
            done += static_cast<qint64>(got * 4);
            if (got < want) {
                break;
            }
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Truncated toward zero as the volume always was; a factor above 1 clips, never wraps.
    static int16_t Scaled(int16_t sample, double factor) {
        const double v = std::trunc(sample * factor);
        return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }

    const std::atomic<int>& left_;
    const std::atomic<int>& right_;
    const std::atomic<double>& gain_;
    IPcmSource* source_ = nullptr;
};

namespace {

// How far ahead of the device the samples are written: what a volume change waits for at most,
// and what a late wake-up of the playback thread can bridge.
constexpr int kAheadMs = 100;
// How often the playback thread tops the sink up.
constexpr int kFeedMs = 10;
// A stereo 16-bit frame.
constexpr int kFrameBytes = 4;

// The sink of the stream that plays, owned by the playback thread. The samples are pushed: the
// first ones are written when the stream starts, so they go out at once, where a sink that pulls
// asks for them only at its first period tick.
class CPlaybackWorker : public QObject {
public:
    // The timer is a child, so that it moves to the playback thread with the worker.
    explicit CPlaybackWorker(CPcmDevice* samples) : samples_(samples), feed_(this) {
        feed_.setInterval(kFeedMs);
        feed_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed_, &QTimer::timeout, this, [this] { Feed(); });
    }

    // Opens a stream on the output `outputId` (empty: the default one) and writes its first
    // samples; false (nothing left open) when there is no such output or it refuses the stream.
    bool StartSink(IAudioBackEnd& backEnd, const QByteArray& outputId, int sampleRate) {
        StopSink();
        QString error;
        sink_ = backEnd.OpenSink(outputId, sampleRate, sampleRate * kFrameBytes / 1000 * kAheadMs,
                                 &error);
        if (!sink_) {
            VQ_LOG("%s", qUtf8Printable(error));
            return false;
        }
        drained_ = false;
        Feed();
        feed_.start();
        return true;
    }

    void StopSink() {
        feed_.stop();
        sink_.reset();
    }

private:
    // Fills what the sink has room for; after the source's end the sink plays out what it holds.
    void Feed() {
        if (!sink_ || drained_) {
            return;
        }
        char bytes[4 * 1024];
        qint64 room = sink_->BytesFree();
        while (room >= 4) {
            const qint64 got = samples_->read(bytes, std::min<qint64>(room, sizeof bytes) & ~3);
            if (got <= 0) {
                drained_ = true;
                feed_.stop();
                return;
            }
            const qint64 written = sink_->Write(bytes, got);
            if (written < got) {
                // The sink took less than it offered: the rest is lost, as a pulling sink would
                // skip it too. Not expected with a sink that reports its room.
                VQ_LOG("the sink took %lld of %lld bytes", static_cast<long long>(written),
                       static_cast<long long>(got));
            }
            room -= got;
        }
    }

    CPcmDevice* samples_;
    std::unique_ptr<IPcmSink> sink_;
    QTimer feed_;
    bool drained_ = false;
};

CPlaybackWorker* Worker(QObject* object) {
    return static_cast<CPlaybackWorker*>(object);
}

}  // namespace

CAudioKitPlayer::CAudioKitPlayer()
    : device_(std::make_unique<CPcmDevice>(left_, right_, streamGain_)) {}

std::unique_ptr<CAudioKitPlayer> CAudioKitPlayer::Create() {
    IAudioBackEnd* backEnd = AudioBackEnd();
    if (!backEnd) {
        return nullptr;
    }
    std::unique_ptr<CAudioKitPlayer> player(new CAudioKitPlayer);
    player->backEnd_ = backEnd;
    player->thread_ = std::make_unique<QThread>();
    player->thread_->setObjectName(QStringLiteral("qv7 playback"));
    auto* worker = new CPlaybackWorker(player->device_.get());
    worker->moveToThread(player->thread_.get());
    player->worker_ = worker;
    player->thread_->start(QThread::HighPriority);
    if (!player->thread_->isRunning()) {
        VQ_LOG("the playback thread did not start");
        return nullptr;
    }
    player->device_->open(QIODevice::ReadOnly);
    return player;
}

CAudioKitPlayer::~CAudioKitPlayer() {
    Close();
    if (thread_) {
        thread_->quit();
        thread_->wait();
    }
    delete worker_;
}

int CAudioKitPlayer::OutputDeviceCount() const {
    return static_cast<int>(backEnd_->Outputs().size());
}

bool CAudioKitPlayer::OutputDeviceInfo(int index, AudioOutputInfo* info) const {
    const std::vector<AudioOutput> outputs = backEnd_->Outputs();
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size()) {
        return false;
    }
    info->productName = outputs[static_cast<std::size_t>(index)].description;
    return true;
}

bool CAudioKitPlayer::SelectOutputDevice(int index) {
    const std::vector<AudioOutput> outputs = backEnd_->Outputs();
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size()) {
        return false;
    }
    output_ = outputs[static_cast<std::size_t>(index)];
    outputChosen_ = true;
    return true;
}

void CAudioKitPlayer::SetVolume(int leftPercent, int rightPercent) {
    left_ = std::clamp(leftPercent, 0, 100);
    right_ = std::clamp(rightPercent, 0, 100);
}

void CAudioKitPlayer::SetStreamGain(double factor) {
    streamGain_ = std::isfinite(factor) ? std::clamp(factor, 0.0, kMaxStreamGain) : 1.0;
}

bool CAudioKitPlayer::Install(std::unique_ptr<IPcmSource> source) {
    if (source->LengthMs() == 0) {
        VQ_LOG("the stream holds no audio");
        return false;
    }
    source_ = std::move(source);
    return true;
}

bool CAudioKitPlayer::OpenMemory(const uint8_t* data, std::size_t size, StreamFormat format) {
    Close();
    if (!data || size == 0) {
        return false;
    }
    if (format == StreamFormat::Wav) {
        WavLayout layout;
        const WavError error = ParseWavImage(data, size, &layout);
        if (error != WavError::None) {
            VQ_LOG("WAV image refused: %s", WavErrorText(error));
            return false;
        }
        return Install(std::make_unique<CWavPcmSource>(data, layout));
    }
    Mp3StreamInfo info;
    if (!ScanMp3(data, size, &info)) {
        VQ_LOG("no MP3 frame in the image");
        return false;
    }
    return Install(
        std::make_unique<CMp3PcmSource>(std::make_unique<CMemoryBytes>(data, size), info));
}

bool CAudioKitPlayer::OpenFile(const QString& path) {
    Close();
    QString error;
    std::unique_ptr<IPcmSource> source = OpenAudioFileSource(path, &error);
    if (!source) {
        VQ_LOG("%s", qUtf8Printable(error));
        return false;
    }
    return Install(std::move(source));
}

uint32_t CAudioKitPlayer::StreamLengthMs() const {
    return source_ ? source_->LengthMs() : 0;
}

bool CAudioKitPlayer::Play() {
    if (!source_ || !thread_->isRunning()) {
        return false;
    }
    const QByteArray outputId = outputChosen_ ? output_.id : QByteArray();
    const int sampleRate = static_cast<int>(source_->SampleRate());
    bool started = false;
    IPcmSource* source = source_.get();
    CPcmDevice* device = device_.get();
    // On the playback thread, so that the stream is fed there and never races this thread.
    QMetaObject::invokeMethod(
        worker_,
        [&] {
            CPlaybackWorker* worker = Worker(worker_);
            worker->StopSink();
            source->Rewind();
            device->SetSource(source);
            started = worker->StartSink(*backEnd_, outputId, sampleRate);
        },
        Qt::BlockingQueuedConnection);
    return started;
}

void CAudioKitPlayer::Stop() {
    if (!thread_ || !thread_->isRunning()) {
        return;
    }
    CPcmDevice* device = device_.get();
    QMetaObject::invokeMethod(
        worker_,
        [this, device] {
            Worker(worker_)->StopSink();
            device->SetSource(nullptr);
        },
        Qt::BlockingQueuedConnection);
}

void CAudioKitPlayer::Close() {
    Stop();
    source_.reset();
    streamGain_ = 1.0;
}

}  // namespace qv7
