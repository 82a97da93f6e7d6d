#include "library/audio/AudioKitPlayer.h"

#include "common/Log.h"
#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/audio/WavPcmSource.h"
#include "loading/MappedFile.h"
#include "loading/WavParser.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace qv7 {

// The bytes the sink pulls: stereo 16-bit frames of the source at the player's volume.
// Read on the playback thread only.
class CPcmDevice : public QIODevice {
public:
    CPcmDevice(const std::atomic<int>& left, const std::atomic<int>& right)
        : left_(left), right_(right) {}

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
            const int left = left_.load(std::memory_order_relaxed);
            const int right = right_.load(std::memory_order_relaxed);
            for (std::size_t i = 0; i < got; ++i) {
                frames[2 * i] = static_cast<int16_t>(frames[2 * i] * left / 100);
                frames[2 * i + 1] = static_cast<int16_t>(frames[2 * i + 1] * right / 100);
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
    const std::atomic<int>& left_;
    const std::atomic<int>& right_;
    IPcmSource* source_ = nullptr;
};

namespace {

// The sink of the stream that plays, owned by the playback thread.
class CPlaybackWorker : public QObject {
public:
    QAudioSink* sink = nullptr;

    void StopSink() {
        if (sink) {
            sink->stop();
            delete sink;
            sink = nullptr;
        }
    }
};

CPlaybackWorker* Worker(QObject* object) {
    return static_cast<CPlaybackWorker*>(object);
}

}  // namespace

CAudioKitPlayer::CAudioKitPlayer() : device_(std::make_unique<CPcmDevice>(left_, right_)) {}

std::unique_ptr<CAudioKitPlayer> CAudioKitPlayer::Create() {
    std::unique_ptr<CAudioKitPlayer> player(new CAudioKitPlayer);
    player->thread_ = std::make_unique<QThread>();
    player->thread_->setObjectName(QStringLiteral("qv7 playback"));
    auto* worker = new CPlaybackWorker;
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
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

bool CAudioKitPlayer::OutputDeviceInfo(int index, AudioOutputInfo* info) const {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (index < 0 || index >= outputs.size()) {
        return false;
    }
    info->productName = outputs[index].description();
    return true;
}

bool CAudioKitPlayer::SelectOutputDevice(int index) {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (index < 0 || index >= outputs.size()) {
        return false;
    }
    output_ = outputs[index];
    outputChosen_ = true;
    return true;
}

void CAudioKitPlayer::SetVolume(int leftPercent, int rightPercent) {
    left_ = std::clamp(leftPercent, 0, 100);
    right_ = std::clamp(rightPercent, 0, 100);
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
    return Install(std::make_unique<CMp3PcmSource>(data, size, info));
}

bool CAudioKitPlayer::OpenFile(const QString& path) {
    Close();
    auto mapping = std::make_unique<CMappedFile>();
    if (!mapping->OpenRead(path)) {
        VQ_LOG("cannot open %s: %s", qUtf8Printable(path), mapping->Error().c_str());
        return false;
    }
    const uint8_t* data = mapping->Data();
    const std::size_t size = mapping->Size();
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
        WavLayout layout;
        const WavError error = ParseWavImage(data, size, &layout);
        if (error != WavError::None) {
            VQ_LOG("%s refused: %s", qUtf8Printable(path), WavErrorText(error));
            return false;
        }
        return Install(std::make_unique<CWavPcmSource>(data, layout, std::move(mapping)));
    }
    Mp3StreamInfo info;
    if (!ScanMp3(data, size, &info)) {
        VQ_LOG("%s is neither WAV nor MP3", qUtf8Printable(path));
        return false;
    }
    return Install(std::make_unique<CMp3PcmSource>(data, size, info, std::move(mapping)));
}

uint32_t CAudioKitPlayer::StreamLengthMs() const {
    return source_ ? source_->LengthMs() : 0;
}

bool CAudioKitPlayer::Play() {
    if (!source_ || !thread_->isRunning()) {
        return false;
    }
    const QAudioDevice output = outputChosen_ ? output_ : QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        VQ_LOG("no audio output device");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(source_->SampleRate()));
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    bool started = false;
    IPcmSource* source = source_.get();
    CPcmDevice* device = device_.get();
    // On the playback thread, so that the sink pulls there and never races this thread.
    QMetaObject::invokeMethod(
        worker_,
        [&] {
            CPlaybackWorker* worker = Worker(worker_);
            worker->StopSink();
            source->Rewind();
            device->SetSource(source);
            worker->sink = new QAudioSink(output, format, worker);
            worker->sink->start(device);
            const QAudio::Error error = worker->sink->error();
            started = error == QAudio::NoError && worker->sink->state() != QAudio::StoppedState;
            if (!started) {
                VQ_LOG("%s refused the stream (error %d)", qUtf8Printable(output.description()),
                       static_cast<int>(error));
                worker->StopSink();
            }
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
}

}  // namespace qv7
