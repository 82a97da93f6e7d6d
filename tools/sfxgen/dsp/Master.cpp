#include "dsp/Master.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "dsp/Filter.h"
#include "dsp/Loudness.h"
#include "dsp/Meter.h"

namespace sfx {
namespace {

// Short enough for the gain to come back between the claps of an applause or the rounds of a
// burst, long enough not to ripple a 50 Hz wave.
constexpr double kRelease = 0.03;
constexpr double kFadeIn = 0.004;

void RemoveRumble(Signal& signal) {
    Biquad a;
    Biquad b;
    a.Highpass(18.0, 0.5412);
    b.Highpass(18.0, 1.3066);
    for (double& x : signal) {
        x = b.Process(a.Process(x));
    }
}

void TrimLeadingSilence(Signal& signal) {
    const double threshold = 1e-4 * std::max(Peak(signal), 1e-12);
    std::size_t first = 0;
    while (first < signal.size() && std::fabs(signal[first]) < threshold) {
        ++first;
    }
    const std::size_t keep = Samples(0.001);
    first = first > keep ? first - keep : 0;
    signal.erase(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(first));
}

// The high-pass leaves a little offset in a short, lopsided sound (a shot is mostly positive
// pressure); take out what is left before the peaks are measured.
void RemoveOffset(Signal& signal) {
    if (signal.empty()) {
        return;
    }
    double mean = 0.0;
    for (double x : signal) {
        mean += x;
    }
    mean /= static_cast<double>(signal.size());
    for (double& x : signal) {
        x -= mean;
    }
}

void Fade(Signal& signal, double fadeOut) {
    const std::size_t in = std::min(signal.size(), Samples(kFadeIn));
    for (std::size_t n = 0; n < in; ++n) {
        signal[n] *= SmoothStep(static_cast<double>(n) / static_cast<double>(in));
    }
    const std::size_t out = std::min(signal.size(), Samples(fadeOut));
    for (std::size_t n = 0; n < out; ++n) {
        signal[signal.size() - 1 - n] *=
            SmoothStep(static_cast<double>(n) / static_cast<double>(out));
    }
}

// Sliding minimum over [n - radius, n + radius].
std::vector<double> WindowMinimum(const std::vector<double>& values, std::size_t radius) {
    std::vector<double> out(values.size());
    std::deque<std::size_t> window;
    std::size_t next = 0;
    for (std::size_t n = 0; n < values.size(); ++n) {
        const std::size_t last = std::min(values.size() - 1, n + radius);
        while (next <= last) {
            while (!window.empty() && values[window.back()] >= values[next]) {
                window.pop_back();
            }
            window.push_back(next);
            ++next;
        }
        while (window.front() + radius < n) {
            window.pop_front();
        }
        out[n] = values[window.front()];
    }
    return out;
}

// How far the level is from where the kind of sound wants it, in dB (positive: too quiet).
double LevelError(const Signal& signal, const Mastering& m) {
    const LoudnessReading r = MeasureLoudness(signal);
    if (m.level == Level::Impulsive) {
        return m.target - r.maxMomentary;
    }
    return std::min(m.target - r.integrated, kHeldLoudestCap - r.maxMomentary);
}

std::vector<std::int16_t> Round(const Signal& signal) {
    std::vector<std::int16_t> samples(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double v = std::clamp(std::floor(signal[n] * 32767.0 + 0.5), -32767.0, 32767.0);
        samples[n] = static_cast<std::int16_t>(v);
    }
    return samples;
}

}  // namespace

double LimitPeaks(Signal& signal, const Signal& peaks, double ceiling, double lookahead,
                  double release) {
    if (signal.empty()) {
        return 1.0;
    }
    std::vector<double> needed(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double a = peaks[n];
        needed[n] = a > ceiling ? ceiling / a : 1.0;
    }
    const std::size_t radius = std::max<std::size_t>(1, Samples(lookahead));
    const std::vector<double> floor = WindowMinimum(needed, radius);
    // A moving average of the window minimum over the same radius never exceeds the gain a
    // sample needs (every term of the average is a minimum that includes that sample), and
    // ramps into each peak instead of stepping.
    std::vector<double> smooth(signal.size());
    const double width = static_cast<double>(2 * radius + 1);
    double sum = 0.0;
    for (std::size_t k = 0; k <= std::min(radius, signal.size() - 1); ++k) {
        sum += floor[k];
    }
    sum += static_cast<double>(radius) * 1.0;  // the window starts before the signal at gain 1
    for (std::size_t n = 0; n < signal.size(); ++n) {
        smooth[n] = std::min(sum / width, needed[n]);
        const double leaving = n >= radius ? floor[n - radius] : 1.0;
        const double entering = n + radius + 1 < signal.size() ? floor[n + radius + 1] : 1.0;
        sum += entering - leaving;
    }
    const double recover = 1.0 - std::exp(-1.0 / (std::max(release, 1e-3) * kRate));
    double gain = 1.0;
    double least = 1.0;
    for (std::size_t n = 0; n < signal.size(); ++n) {
        gain = std::min(smooth[n], gain + (1.0 - gain) * recover);
        least = std::min(least, gain);
        signal[n] *= gain;
    }
    return least;
}

std::vector<std::int16_t> Master(Signal signal, const Mastering& m, MasterReport* report) {
    RemoveRumble(signal);
    TrimLeadingSilence(signal);
    RemoveOffset(signal);
    const double ceiling = DbToGain(kLimiterCeilingDb);
    // From the true peak at the ceiling on, so that even a whisper of a recipe is above the
    // meter's gate; the gain over that level is what the limiter takes away again at the peak.
    Signal peaks = InterSamplePeaks(signal);
    const double rawPeak = peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
    double gainDb = 0.0;
    if (rawPeak > 0.0) {
        Scale(signal, ceiling / rawPeak);
        Scale(peaks, ceiling / rawPeak);
        gainDb = GainToDb(ceiling / rawPeak);
    }

    double reduction = 1.0;
    if (m.level != Level::Peak && rawPeak > 0.0 && MeasureLoudness(signal).maxMomentary > -150.0) {
        // The budget bounds the drive: the loudest peak, pushed `drive` dB over the ceiling, is
        // the sample the limiter turns down most, by exactly that much.
        const double most = std::max(0.0, m.budgetDb);
        double drive = std::min(most, LevelError(signal, m));
        const Signal source = signal;
        // Limiting takes a little loudness away again, so measure the limited result and
        // correct the drive; the limiter is the last step, so the ceiling always holds.
        for (int pass = 0; pass < 8; ++pass) {
            signal = source;
            Signal driven = peaks;
            Scale(signal, DbToGain(drive));
            Scale(driven, DbToGain(drive));
            reduction = LimitPeaks(signal, driven, ceiling, 0.0015, kRelease);
            // Limiting a lopsided wave shifts its mean again.
            RemoveOffset(signal);
            Fade(signal, m.fadeOut);
            const double error = LevelError(signal, m);
            const double next = std::min(most, drive + error);
            if (std::fabs(error) < 0.05 || next == drive) {
                break;
            }
            drive = next;
        }
        gainDb += drive;
    } else {
        Fade(signal, m.fadeOut);
    }

    // The limiter held the reconstructed peaks of its input; what the rounding moved is checked
    // on the samples as written, and the whole scaled down if needed.
    std::vector<std::int16_t> samples = Round(signal);
    for (int pass = 0; pass < 4; ++pass) {
        const double over = GainToDb(TruePeak(FromSamples(samples))) - kCeilingDb;
        if (over <= 0.0) {
            break;
        }
        Scale(signal, DbToGain(-over - 0.01));
        gainDb -= over + 0.01;
        samples = Round(signal);
    }
    if (report) {
        report->gainDb = gainDb;
        report->reductionDb = std::max(0.0, -GainToDb(reduction));
        report->figures = Measure(samples);
    }
    return samples;
}

}  // namespace sfx
