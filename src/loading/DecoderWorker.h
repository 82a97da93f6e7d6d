// What the decoders of a custom effect share (IEffectDecoder): the worker thread, the raw
// temporary file the 16-bit samples are collected in while decoding, the WAV file made from it
// at the end, and the one finish event.
#pragma once

#include "loading/EffectDecoder.h"
#include "loading/WaveFormat.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace qv7 {

// write(2) of all `size` bytes, retried on interruption; false on any failure.
bool WriteAll(int fd, const uint8_t* data, std::size_t size);

class CDecoderWorker : public IEffectDecoder {
public:
    // A derived decoder calls Cleanup in its own destructor, so that the worker never runs on a
    // half-destroyed object; this one then deletes a WAV file that is still there.
    ~CDecoderWorker() override;

    bool Start(QObject* owner, const QString& sourcePath, int timeLimitSeconds, float gainPercent,
               FinishHandler onFinish) final;
    void Cleanup() final;
    const QString& WavPath() const final { return wavPath_; }

protected:
    CDecoderWorker() = default;

    // On the starting thread before the worker runs: the decoder's own state for a new run.
    virtual void Reset() {}
    // The worker: decodes sourcePath_ into rawFd_, then ends with exactly one Finish unless
    // aborted() (then with none).
    virtual void Run() = 0;

    bool Aborted() const { return abort_; }
    const std::atomic<bool>& AbortFlag() const { return abort_; }
    // Wraps the raw samples into the WAV file (WavPath) and deletes the raw file. False (logged,
    // nothing left behind) when the file cannot be made or the samples overflow a WAV file.
    bool BuildWavFile(const WaveFormat& format);
    // Queues the finish event on the owner's thread; dropped if the owner is gone by then.
    void Finish(int success, int truncated);

    QString sourcePath_;
    QString rawPath_;
    int rawFd_ = -1;
    int timeLimit_ = 0;  // whole seconds
    float gainPercent_ = 100;

private:
    QObject* owner_ = nullptr;
    FinishHandler onFinish_;
    std::thread worker_;
    QString wavPath_;
    std::atomic<bool> abort_{false};
};

}  // namespace qv7
