/*
 * Decodes audio files block by block into libebur128 and reports their integrated loudness and
 * true peak. Measure puts a key and a path in a queue; one worker thread takes them in order,
 * measures without holding the mutex, and posts the outcome to the thread the meter lives on. The
 * mutex guards the queue, its key set and the busy count; the atomic stop flag is also read
 * between blocks, so that a long file does not hold up the destructor.
 */
#include "library/audio/LoudnessMeter.h"

#include "common/Log.h"
#include "library/audio/AudioFileSource.h"
#include "loading/ThreadPriority.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace qv7 {
namespace {

constexpr std::size_t kBlockFrames = 4096;

// ebur128_destroy wants the address of a pointer, which it nulls; here that is the deleter's own
// copy.
struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

std::optional<Loudness> MeasureLoudness(const QString& path, const std::atomic<bool>* stop,
                                        QString* error) {
    std::unique_ptr<IPcmSource> source = OpenAudioFileSource(path, error);
    if (!source) {
        return std::nullopt;
    }
    const auto channels = static_cast<unsigned>(source->Channels());
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(channels, source->SampleRate(), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) {
        if (error) {
            *error = QStringLiteral("the loudness of %1 cannot be measured at %2 Hz")
                         .arg(path)
                         .arg(source->SampleRate());
        }
        return std::nullopt;
    }
    std::vector<int16_t> stereo(2 * kBlockFrames);
    std::vector<int16_t> mono(kBlockFrames);
    for (;;) {
        // Giving up leaves `error` untouched, so the caller tells this from a failure by its own
        // flag.
        if (stop && stop->load()) {
            return std::nullopt;
        }
        const std::size_t got = source->ReadStereo(stereo.data(), kBlockFrames);
        if (got == 0) {
            break;
        }
        // Both channels of a mono source are equal, and R128 sums channel power: measured as
        // stereo it would come out about 3 LU too loud.
        if (channels == 1) {
            for (std::size_t i = 0; i < got; ++i) {
                mono[i] = stereo[2 * i];
            }
            ebur128_add_frames_short(state.get(), mono.data(), got);
        } else {
            ebur128_add_frames_short(state.get(), stereo.data(), got);
        }
        // A short block is the end of the stream, by ReadStereo's contract.
        if (got < kBlockFrames) {
            break;
        }
    }
    Loudness result;
    if (ebur128_loudness_global(state.get(), &result.integratedLufs) != EBUR128_SUCCESS) {
        return std::nullopt;
    }
    double peak = 0;
    for (unsigned c = 0; c < channels; ++c) {
        double channelPeak = 0;
        if (ebur128_true_peak(state.get(), c, &channelPeak) == EBUR128_SUCCESS) {
            peak = std::max(peak, channelPeak);
        }
    }
    // A full-scale peak of 1.0 gives 0 dB, 0.5 about -6 dB; silence gets minus infinity without
    // taking the logarithm of zero.
    result.truePeakDb = peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    return result;
}

CLoudnessMeter::CLoudnessMeter(QObject* parent) : QObject(parent) {
    qRegisterMetaType<qv7::Loudness>();
    worker_ = std::thread([this] { Run(); });
}

CLoudnessMeter::~CLoudnessMeter() {
    {
        // Set under the mutex: otherwise the worker could test the flag, miss the wake-up and
        // sleep on while join waits for ever.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CLoudnessMeter::Measure(const QString& key, const QString& path) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Looked up, not searched: a list of thousands of effects is queued at start.
        if (queued_.contains(key)) {
            return;
        }
        queued_.insert(key);
        queue_.emplace_back(key, path);
    }
    wake_.notify_one();
}

int CLoudnessMeter::Pending() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(queue_.size()) + busy_;
}

void CLoudnessMeter::Run() {
    LowerCurrentThreadPriority();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) {
            return;
        }
        const auto [key, path] = queue_.front();
        queue_.pop_front();
        // Freed as measuring starts, so a Measure call for the same key during it queues the file
        // again.
        queued_.remove(key);
        busy_ = 1;
        lock.unlock();
        QString error;
        const std::optional<Loudness> loudness = MeasureLoudness(path, &stop_, &error);
        if (!stop_) {
            if (loudness) {
                VQ_LOG("%s: %.2f LUFS, true peak %.2f dBTP", qUtf8Printable(path),
                       loudness->integratedLufs, loudness->truePeakDb);
            } else {
                VQ_LOG("the loudness of %s is not known: %s", qUtf8Printable(path),
                       qUtf8Printable(error));
            }
            // Queued: runs on the meter's thread, dropped with the meter.
            QMetaObject::invokeMethod(
                this,
                [this, key = key, loudness] {
                    if (loudness) {
                        emit measured(key, *loudness);
                    } else {
                        emit failed(key);
                    }
                },
                Qt::QueuedConnection);
        }
        lock.lock();
        busy_ = 0;
    }
}

}  // namespace qv7
