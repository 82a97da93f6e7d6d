#include "dsp/Master.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "dsp/Filter.h"
#include "dsp/Loudness.h"

namespace sfx {
namespace {

constexpr double kLimiterCeilingDb = -1.3;
constexpr double kMaxLimitingHeldDb = 12.0;
constexpr double kMaxLimitingHitDb = 10.0;
// Short enough for the gain to come back between the claps of an applause or the rounds of a
// burst, long enough not to ripple a 50 Hz wave.
constexpr double kRelease = 0.03;
constexpr double kFadeIn = 0.004;
constexpr double kFadeOut = 0.06;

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
// pressure); take out what is left.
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

void Fade(Signal& signal) {
    const std::size_t in = std::min(signal.size(), Samples(kFadeIn));
    for (std::size_t n = 0; n < in; ++n) {
        signal[n] *= SmoothStep(static_cast<double>(n) / static_cast<double>(in));
    }
    const std::size_t out = std::min(signal.size(), Samples(kFadeOut));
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

// The level that stands for the signal's peaks when deciding how hard it may be limited: the
// loudest sample but for the top 0.05 %, so that a few stray spikes do not hold everything back.
double TypicalPeak(const Signal& signal) {
    std::vector<double> magnitudes(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        magnitudes[n] = std::fabs(signal[n]);
    }
    const std::size_t rank = magnitudes.size() - 1 - magnitudes.size() / 2000;
    std::nth_element(magnitudes.begin(), magnitudes.begin() + static_cast<std::ptrdiff_t>(rank),
                     magnitudes.end());
    return magnitudes[rank];
}

double LevelOf(const Signal& signal, Level level) {
    const LoudnessReading r = MeasureLoudness(signal);
    return level == Level::Sustained ? r.integrated : r.maxMomentary;
}

}  // namespace

void LimitPeaks(Signal& signal, double ceiling, double lookahead, double release) {
    if (signal.empty()) {
        return;
    }
    std::vector<double> needed(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double a = std::fabs(signal[n]);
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
    for (std::size_t n = 0; n < signal.size(); ++n) {
        gain = std::min(smooth[n], gain + (1.0 - gain) * recover);
        signal[n] *= gain;
    }
}

std::vector<std::int16_t> Master(Signal signal, Level level) {
    RemoveRumble(signal);
    TrimLeadingSilence(signal);
    // From peak level on, so that even a whisper of a recipe is above the meter's gate.
    const double rawPeak = Peak(signal);
    if (rawPeak > 0.0) {
        Scale(signal, DbToGain(kLimiterCeilingDb) / rawPeak);
    }

    const double target = level == Level::Sustained ? kSustainedLufs : kImpulsiveMomentaryLufs;
    const double ceiling = DbToGain(kLimiterCeilingDb);
    // How far the loudest peak may be pushed into the limiter: a held sound takes more
    // limiting unnoticed than a hit, whose attack is its character.
    const double headroom =
        DbToGain(level == Level::Sustained ? kMaxLimitingHeldDb : kMaxLimitingHitDb);
    const double firstLevel = LevelOf(signal, level);
    if (firstLevel > -150.0) {
        const Signal source = signal;
        const double most = headroom * ceiling / std::max(TypicalPeak(source), 1e-12);
        double gain = std::min(most, DbToGain(target - firstLevel));
        // Limiting takes a little loudness away again, so measure the limited result and
        // correct the gain; the limiter is the last step, so the ceiling always holds.
        for (int pass = 0; pass < 8; ++pass) {
            signal = source;
            Scale(signal, gain);
            LimitPeaks(signal, ceiling, 0.0015, kRelease);
            const double error = target - LevelOf(signal, level);
            const double next = std::min(most, gain * DbToGain(error));
            if (std::fabs(error) < 0.05 || next == gain) {
                break;
            }
            gain = next;
        }
    }
    RemoveOffset(signal);
    Fade(signal);

    std::vector<std::int16_t> samples(signal.size());
    for (std::size_t n = 0; n < signal.size(); ++n) {
        const double v = std::clamp(std::floor(signal[n] * 32767.0 + 0.5), -32767.0, 32767.0);
        samples[n] = static_cast<std::int16_t>(v);
    }
    return samples;
}

}  // namespace sfx
