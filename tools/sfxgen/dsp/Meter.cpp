/*
 * Turns a signal into the figures used to judge it: loudness, true peak, band levels and the level
 * of its ending. Measure gathers them, taking loudness and K-weighting from the loudness meter,
 * peaks from a windowed-sinc interpolator and band levels from averaged spectra. Envelope applies
 * the same weighting but reports level over time. Silence is given a floor value instead of the
 * logarithm of zero.
 */
#include "dsp/Meter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "dsp/Filter.h"
#include "dsp/Loudness.h"
#include "dsp/Spectrum.h"

namespace sfx {
namespace {

constexpr int kOversample = 4;
constexpr int kHalfTaps = 12;  // taps on either side of the point reconstructed

using Phase = std::array<double, 2 * kHalfTaps>;

// Blackman-windowed sinc taps for the points a quarter, a half and three quarters of a sample on.
const std::array<Phase, kOversample - 1>& Interpolator() {
    // Built on the first call and shared by all later ones.
    static const std::array<Phase, kOversample - 1> phases = [] {
        std::array<Phase, kOversample - 1> p{};
        for (int k = 1; k < kOversample; ++k) {
            const double frac = static_cast<double>(k) / kOversample;
            for (int m = 0; m < 2 * kHalfTaps; ++m) {
                // Tap m weighs sample n + m - kHalfTaps + 1.
                const double t = frac - static_cast<double>(m - kHalfTaps + 1);
                // The fraction is 0.25, 0.5 or 0.75, so t is never a whole number and the division
                // never meets zero.
                const double sinc = std::sin(kPi * t) / (kPi * t);
                const double w = (t + kHalfTaps) / (2.0 * kHalfTaps);
                const double window =
                    0.42 - 0.5 * std::cos(kTwoPi * w) + 0.08 * std::cos(2.0 * kTwoPi * w);
                p[k - 1][m] = sinc * window;
            }
        }
        return p;
    }();
    return phases;
}

double MeanSquareDb(const Signal& signal) {
    if (signal.empty()) {
        return -200.0;
    }
    double sum = 0.0;
    for (double x : signal) {
        sum += x * x;
    }
    const double ms = sum / static_cast<double>(signal.size());
    return ms > 0.0 ? 10.0 * std::log10(ms) : -200.0;
}

// Two second-order sections in series, whose Q values of 0.5412 and 1.3066 together give a
// fourth-order Butterworth response. Filters in place.
void Butterworth4(Signal& signal, double hz, bool high) {
    Biquad a;
    Biquad b;
    if (high) {
        a.Highpass(hz, 0.5412);
        b.Highpass(hz, 1.3066);
    } else {
        a.Lowpass(hz, 0.5412);
        b.Lowpass(hz, 1.3066);
    }
    for (double& x : signal) {
        x = b.Process(a.Process(x));
    }
}

}  // namespace

Signal InterSamplePeaks(const Signal& signal) {
    const auto& phases = Interpolator();
    const auto size = static_cast<std::ptrdiff_t>(signal.size());
    Signal peaks(signal.size());
    for (std::ptrdiff_t n = 0; n < size; ++n) {
        double peak = std::fabs(signal[static_cast<std::size_t>(n)]);
        for (const Phase& taps : phases) {
            double y = 0.0;
            for (int m = 0; m < 2 * kHalfTaps; ++m) {
                // Signed because the first taps reach 11 samples back, before the signal's start;
                // samples beyond either end count as zero.
                const std::ptrdiff_t i = n + m - kHalfTaps + 1;
                if (i >= 0 && i < size) {
                    y += taps[m] * signal[static_cast<std::size_t>(i)];
                }
            }
            peak = std::max(peak, std::fabs(y));
        }
        peaks[static_cast<std::size_t>(n)] = peak;
    }
    return peaks;
}

double TruePeak(const Signal& signal) {
    const Signal peaks = InterSamplePeaks(signal);
    return peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}

double ThirdOctaveDb(const Signal& signal, double centreHz) {
    // Welch's average of Hann-windowed frames; the band's bins summed (Parseval), scaled by the
    // window's own energy so that the result is the band's share of the mean square.
    constexpr std::size_t kFrame = 8192;
    const double edge = std::exp2(1.0 / 6.0);
    // Rounding inwards keeps only bins within the band edges: at 500 Hz the edges fall at bins
    // 76.02 and 95.78, so bins 77 to 95 are summed.
    const auto lo = static_cast<std::size_t>(std::ceil(centreHz / edge * kFrame / kRate));
    const auto hi = static_cast<std::size_t>(std::floor(centreHz * edge * kFrame / kRate));
    std::vector<double> window(kFrame);
    double windowEnergy = 0.0;
    for (std::size_t i = 0; i < kFrame; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kFrame);
        windowEnergy += window[i] * window[i];
    }
    double total = 0.0;
    int frames = 0;
    // The first frame always runs, padded with zeros if the signal is shorter, so the frame count
    // is never zero. Later frames overlap by half and must fit whole, so a leftover tail is not
    // measured.
    for (std::size_t start = 0; start == 0 || start + kFrame <= signal.size();
         start += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (std::size_t i = 0; i < kFrame && start + i < signal.size(); ++i) {
            a[i] = signal[start + i] * window[i];
        }
        Fft(a);
        double band = 0.0;
        for (std::size_t k = lo; k <= hi && k < kFrame / 2; ++k) {
            // A real signal has equal energy at the mirrored negative frequency, hence the factor
            // of two.
            band += 2.0 * std::norm(a[k]);
        }
        total += band / (static_cast<double>(kFrame) * windowEnergy);
        ++frames;
    }
    const double ms = total / frames;
    return ms > 0.0 ? 10.0 * std::log10(ms) : -200.0;
}

Figures Measure(const Signal& signal) {
    Figures f;
    const LoudnessReading full = MeasureLoudness(signal);
    f.integrated = full.integrated;
    f.loudest400 = full.maxMomentary;
    const double peak = TruePeak(signal);
    f.truePeakDb = peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
    // The filter works in place, so it gets a copy; the band levels below still need the
    // unfiltered signal.
    Signal high = signal;
    Butterworth4(high, 200.0, true);
    f.integratedAbove200 = MeasureLoudness(high).integrated;
    f.band500Db = ThirdOctaveDb(signal, 500.0);
    f.band4000Db = ThirdOctaveDb(signal, 4000.0);
    const Signal k = KWeighted(signal);
    // The tail is cut after weighting the whole signal, so the filters carry their state into it
    // instead of starting cold. A signal under 100 ms is used entire.
    const std::size_t tail = std::min(k.size(), Samples(0.1));
    const Signal last(k.end() - static_cast<std::ptrdiff_t>(tail), k.end());
    f.last100Lufs = -0.691 + MeanSquareDb(last);
    return f;
}

std::vector<EnvelopePoint> Envelope(const Signal& signal, double hop) {
    const Signal k = KWeighted(signal);
    // At least one sample, so that the loop below advances even for a tiny hop.
    const std::size_t step = std::max<std::size_t>(1, Samples(hop));
    const std::size_t block = Samples(0.4);
    const std::size_t shortBlock = Samples(0.01);
    auto meanSquare = [](const Signal& x, std::size_t end, std::size_t length) {
        const std::size_t begin = end > length ? end - length : 0;
        double sum = 0.0;
        for (std::size_t n = begin; n < end; ++n) {
            sum += x[n] * x[n];
        }
        // Divides by the full length even near the start, as if silence came before: 100 ms into a
        // steady sound, the 400 ms window is a quarter full and reads 6 dB low.
        return sum / static_cast<double>(length);
    };
    std::vector<EnvelopePoint> points;
    for (std::size_t end = step; end <= signal.size(); end += step) {
        const double loud = meanSquare(k, end, block);
        const double rms = meanSquare(signal, end, shortBlock);
        points.push_back({Seconds(end),
                          loud > 0.0 ? std::max(-100.0, -0.691 + 10.0 * std::log10(loud)) : -100.0,
                          rms > 0.0 ? std::max(-100.0, 10.0 * std::log10(rms)) : -100.0});
    }
    return points;
}

Signal FromSamples(const std::vector<std::int16_t>& samples) {
    Signal signal(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 32768 maps the lowest sample to exactly -1.0 and the highest to just under
        // 1.0.
        signal[i] = samples[i] / 32768.0;
    }
    return signal;
}

Figures Measure(const std::vector<std::int16_t>& samples) {
    return Measure(FromSamples(samples));
}

}  // namespace sfx
