// The audio back end module on Qt Multimedia (PulseAudio or PipeWire sinks).
#include "library/audio/AudioBackEnd.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace qv7 {
namespace {

// One playing stream: wraps a QAudioSink in push mode, where the caller writes samples when
// BytesFree shows room. input_ belongs to the QAudioSink, so it must not be deleted here, and it
// stays null unless Start succeeded.
class CQtPcmSink final : public IPcmSink {
public:
    explicit CQtPcmSink(std::unique_ptr<QAudioSink> sink) : sink_(std::move(sink)) {}
    ~CQtPcmSink() override { sink_->stop(); }

    // Null when the device refused the stream.
    QIODevice* Start() {
        input_ = sink_->start();
        // A refusal can show up as a missing device, an error or a stopped state, so all three are
        // tested.
        if (!input_ || sink_->error() != QAudio::NoError ||
            sink_->state() == QAudio::StoppedState) {
            input_ = nullptr;
        }
        return input_;
    }
    int Error() const { return static_cast<int>(sink_->error()); }

    qint64 BytesFree() const override { return sink_->bytesFree(); }
    qint64 Write(const char* data, qint64 size) override {
        // -1 is QIODevice's own value for a failed write.
        return input_ ? input_->write(data, size) : -1;
    }

private:
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* input_ = nullptr;
};

class CQtAudioBackEnd final : public IAudioBackEnd {
public:
    std::vector<AudioOutput> Outputs() override {
        std::vector<AudioOutput> outputs;
        // Asked afresh on each call, so devices plugged in since are listed.
        for (const QAudioDevice& device : QMediaDevices::audioOutputs()) {
            outputs.push_back({device.id(), device.description()});
        }
        return outputs;
    }

    std::unique_ptr<IPcmSink> OpenSink(const QByteArray& outputId, int sampleRate, int bufferBytes,
                                       QString* error) override {
        QAudioDevice output;
        // An empty id means the default output at the time of opening; a named one that has gone
        // fails rather than falling back to it.
        if (outputId.isEmpty()) {
            output = QMediaDevices::defaultAudioOutput();
        } else {
            for (const QAudioDevice& device : QMediaDevices::audioOutputs()) {
                if (device.id() == outputId) {
                    output = device;
                }
            }
        }
        if (output.isNull()) {
            *error = outputId.isEmpty() ? QStringLiteral("no audio output device")
                                        : QStringLiteral("the audio output %1 is gone")
                                              .arg(QString::fromUtf8(outputId));
            return nullptr;
        }
        QAudioFormat format;
        // Interleaved 16-bit stereo, as IPcmSource delivers it: 4 bytes a frame, so a 17640-byte
        // buffer holds 100 ms at 44100 Hz.
        format.setSampleRate(sampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        auto sink = std::make_unique<QAudioSink>(output, format);
        // Takes effect only when set before the sink starts.
        sink->setBufferSize(bufferBytes);
        auto stream = std::make_unique<CQtPcmSink>(std::move(sink));
        if (!stream->Start()) {
            *error = QStringLiteral("%1 refused the stream (error %2)")
                         .arg(output.description())
                         .arg(stream->Error());
            return nullptr;
        }
        return stream;
    }

    std::unique_ptr<IOutputWatch> WatchOutputs(std::function<void()> changed,
                                               QString* error) override {
        return WatchPulseOutputs(std::move(changed), error);
    }
};

}  // namespace
}  // namespace qv7

// C linkage and default visibility keep the name plain and exported, so it can be looked up at run
// time. The object is static: callers share it and must not delete it.
extern "C" __attribute__((visibility("default"))) qv7::IAudioBackEnd* qv7_audio_back_end() {
    static qv7::CQtAudioBackEnd backEnd;
    return &backEnd;
}
