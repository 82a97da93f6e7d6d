// Decoding a custom effect's MP3 file for a key, on a worker thread.
//
// Start maps the source into memory (no copy), and a worker thread below normal priority
// decodes it with libmad, scales it by the gain, stops after the frame that reaches the time
// limit (so a long file costs no more than a short one) and writes a WAV file ("VqW..." in the
// temporary folder). Exactly one EventDecoderFinsh per started worker reaches the handler, on the
// thread of the owner, unless the run was stopped by Cleanup or the destructor first (then none
// does), or the owner was destroyed (then the queued call is dropped).
//
// Use from one thread (the owner's). The decoder must be destroyed before its owner. The WAV file
// is the caller's to delete once handled; the destructor deletes any that is still there.
#pragma once

#include "loading/EventDecoderFinsh.h"
#include "loading/WaveFormat.h"

#include <QString>

#include <mad.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class QObject;

namespace qv7 {

class CMadInput;

class CLibmadDecoder {
public:
    using FinishHandler = std::function<void(const EventDecoderFinsh&)>;

    CLibmadDecoder() = default;
    virtual ~CLibmadDecoder();
    CLibmadDecoder(const CLibmadDecoder&) = delete;
    CLibmadDecoder& operator=(const CLibmadDecoder&) = delete;

    // Starts decoding `sourcePath` for at most `timeLimitSeconds` (whole seconds) at
    // `gainPercent` / 100. False, and no worker, when `owner` is null or no temporary file can
    // be made. `onFinish` runs on the owner's thread.
    bool Start(QObject* owner, const QString& sourcePath, int timeLimitSeconds, float gainPercent,
               FinishHandler onFinish);

    // Stops and joins a running worker and deletes the raw sample file. Leaves the WAV file.
    void Cleanup();

    // The finished WAV file of the last successful run, or empty.
    const QString& WavPath() const { return wavPath_; }

private:
    void Run();
    bool BuildWavFile();
    void Finish(int success, int truncated);

    static mad_flow OnInput(void* data, mad_stream* stream);
    static mad_flow OnFilter(void* data, const mad_stream* stream, mad_frame* frame);
    static mad_flow OnOutput(void* data, const mad_header* header, mad_pcm* pcm);
    static mad_flow OnError(void* data, mad_stream* stream, mad_frame* frame);

    QObject* owner_ = nullptr;
    FinishHandler onFinish_;
    mad_decoder decoder_{};
    QString sourcePath_;
    std::thread worker_;
    std::vector<uint8_t> output_;  // one frame of 16-bit samples
    CMadInput* input_ = nullptr;   // while the worker runs
    WaveFormat outputFormat_;
    QString rawPath_;
    int rawFd_ = -1;
    QString wavPath_;
    uint32_t totalSamples_ = 0;  // per channel
    int timeLimit_ = 0;
    float gain_ = 1.0f;
    bool truncated_ = false;
    bool writeFailed_ = false;
    std::atomic<bool> abort_{false};
};

}  // namespace qv7
