/*
 * Converts between seconds, samples, decibels and note numbers, and mixes, scales and fades mono
 * buffers. Times become positions through Samples(), so mixing and fading round alike. MixAtPeak()
 * and MixDb() only work out a gain and leave the adding and the bounds to MixInto().
 */
#include "dsp/Signal.h"

#include <algorithm>
#include <cmath>

namespace sfx {

std::size_t Samples(double seconds) {
    // Written as a negated test so that NaN, like zero and negative times, gives 0.
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::floor(seconds * kRate + 0.5));
}

Signal Silence(double seconds) {
    return Signal(Samples(seconds), 0.0);
}

double Seconds(std::size_t sampleIndex) {
    return static_cast<double>(sampleIndex) / kRate;
}

void MixInto(Signal& target, const Signal& source, double atSeconds, double gain) {
    // A negative time starts at sample 0, as Samples() never goes below it.
    const std::size_t start = Samples(atSeconds);
    if (start >= target.size()) {
        return;
    }
    const std::size_t count = std::min(source.size(), target.size() - start);
    for (std::size_t i = 0; i < count; ++i) {
        target[start + i] += gain * source[i];
    }
}

void Scale(Signal& signal, double gain) {
    for (double& x : signal) {
        x *= gain;
    }
}

void Normalize(Signal& signal, double peak) {
    const double current = Peak(signal);
    if (current > 0.0) {
        Scale(signal, peak / current);
    }
}

void MixAtPeak(Signal& target, const Signal& source, double atSeconds, double peak) {
    const double current = Peak(source);
    // A silent source has no peak to scale by; skipping it avoids a division by zero.
    if (current > 0.0) {
        MixInto(target, source, atSeconds, peak / current);
    }
}

void MixDb(Signal& target, const Signal& source, double atSeconds, double db) {
    MixInto(target, source, atSeconds, DbToGain(db));
}

double Peak(const Signal& signal) {
    double peak = 0.0;
    for (double x : signal) {
        peak = std::max(peak, std::fabs(x));
    }
    return peak;
}

double Rms(const Signal& signal) {
    if (signal.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (double x : signal) {
        sum += x * x;
    }
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double GainToDb(double gain) {
    // The floor keeps log10 finite: silence reads as -240 dB.
    return 20.0 * std::log10(std::max(gain, 1e-12));
}

double MidiHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

void FadeOutEnd(Signal& signal, double seconds) {
    const std::size_t count = std::min(signal.size(), Samples(seconds));
    // Runs backwards from the last sample, which is multiplied by 0; the default 5 ms covers 240
    // samples.
    for (std::size_t n = 0; n < count; ++n) {
        signal[signal.size() - 1 - n] *=
            SmoothStep(static_cast<double>(n) / static_cast<double>(count));
    }
}

double SmoothStep(double x) {
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(kPi * x);
}

}  // namespace sfx
