#include "sfx/SfxAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/Spectrum.h"

namespace sfxtest {
namespace {

constexpr double kPi = std::numbers::pi;

using sfx::Fft;

// Power spectrum of the Hann-windowed frame at `start` (zero beyond the signal).
std::vector<double> FramePower(const std::vector<double>& x, std::size_t start, std::size_t size) {
    std::vector<std::complex<double>> a(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / size);
        a[i] = start + i < x.size() ? x[start + i] * w : 0.0;
    }
    Fft(a);
    std::vector<double> power(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k) {
        power[k] = std::norm(a[k]);
    }
    return power;
}

// Levinson-Durbin: prediction coefficients of `order` from autocorrelation r[0..order].
std::vector<double> Predictor(const std::vector<double>& r, int order) {
    std::vector<double> a(order + 1, 0.0);
    a[0] = 1.0;
    double error = r[0] * (1.0 + 1e-9) + 1e-30;  // a hair of white noise keeps it stable
    for (int i = 1; i <= order; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j) {
            acc += a[j] * r[i - j];
        }
        const double k = -acc / error;
        std::vector<double> prev = a;
        for (int j = 1; j < i; ++j) {
            a[j] = prev[j] + k * prev[i - j];
        }
        a[i] = k;
        error *= 1.0 - k * k;
        if (error <= 0.0) {
            break;
        }
    }
    return a;
}

std::vector<double> FrameLevels(const std::vector<double>& x, std::size_t frame) {
    std::vector<double> levels;
    for (std::size_t i = 0; i + frame <= x.size(); i += frame) {
        double sum = 0.0;
        for (std::size_t k = 0; k < frame; ++k) {
            sum += x[i + k] * x[i + k];
        }
        levels.push_back(std::sqrt(sum / frame));
    }
    return levels;
}

}  // namespace

std::vector<double> ToUnit(const std::vector<short>& samples) {
    std::vector<double> x(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        x[i] = samples[i] / 32768.0;
    }
    return x;
}

double WorstClickRatio(const std::vector<double>& x) {
    constexpr int kOrder = 16;
    const std::size_t block = 960;  // 20 ms fitted at a time
    std::vector<double> residual(x.size(), 0.0);
    for (std::size_t start = 0; start < x.size(); start += block / 2) {
        const std::size_t end = std::min(x.size(), start + block);
        std::vector<double> r(kOrder + 1, 0.0);
        for (int lag = 0; lag <= kOrder; ++lag) {
            for (std::size_t n = start + lag; n < end; ++n) {
                r[lag] += x[n] * x[n - lag];
            }
        }
        if (r[0] <= 0.0) {
            continue;
        }
        const std::vector<double> a = Predictor(r, kOrder);
        // Each half-block's residual comes from the fit centred on it.
        const std::size_t from = start == 0 ? 0 : start + block / 4;
        const std::size_t to = std::min(end, start + 3 * block / 4);
        for (std::size_t n = std::max<std::size_t>(from, kOrder); n < to; ++n) {
            double e = x[n];
            for (int j = 1; j <= kOrder; ++j) {
                e += a[j] * x[n - j];
            }
            residual[n] = e;
        }
    }
    // A click stands alone: compare the worst error of every millisecond with the worst of the
    // milliseconds around it (2 to 25 ms away on either side). Periodic pulses (a low voice, a
    // buzz) and the errors of noise recur there; a spike, or a tone cut or started mid-cycle,
    // does not.
    const std::size_t chunk = 48;
    std::vector<double> peaks((residual.size() + chunk - 1) / chunk, 0.0);
    for (std::size_t n = 0; n < residual.size(); ++n) {
        peaks[n / chunk] = std::max(peaks[n / chunk], std::fabs(residual[n]));
    }
    const double floor = 3e-4;  // errors under -70 dBFS are inaudible whatever surrounds them
    double worst = 0.0;
    for (std::size_t c = 0; c < peaks.size(); ++c) {
        if (peaks[c] < floor) {
            continue;
        }
        double around = 0.0;
        for (std::size_t d = 2; d <= 25; ++d) {
            if (c >= d) {
                around = std::max(around, peaks[c - d]);
            }
            if (c + d < peaks.size()) {
                around = std::max(around, peaks[c + d]);
            }
        }
        worst = std::max(worst, peaks[c] / (around + floor));
    }
    return worst;
}

std::vector<double> PeakTrack(const std::vector<double>& x, double lowHz, double highHz,
                              std::size_t frame) {
    std::vector<double> track;
    std::vector<double> levels;
    std::vector<double> peaks;
    for (std::size_t start = 0; start + frame <= x.size(); start += frame / 4) {
        const std::vector<double> power = FramePower(x, start, frame);
        const auto lo = static_cast<std::size_t>(lowHz * frame / kRate);
        const auto hi =
            std::min(power.size() - 1, static_cast<std::size_t>(highHz * frame / kRate));
        std::size_t best = lo;
        double total = 0.0;
        for (std::size_t k = lo; k <= hi; ++k) {
            total += power[k];
            if (power[k] > power[best]) {
                best = k;
            }
        }
        levels.push_back(total);
        peaks.push_back(static_cast<double>(best) * kRate / frame);
    }
    const double loudest = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (levels[i] > loudest * 1e-3) {
            track.push_back(peaks[i]);
        }
    }
    return track;
}

std::vector<double> FundamentalTrack(const std::vector<double>& x, double lowHz, double highHz) {
    // Down to 6 kHz by averaging eight samples (a lowpass good enough for this), then a
    // one-pole lowpass at about 600 Hz.
    const std::size_t factor = 8;
    const double rate = kRate / factor;
    std::vector<double> y;
    double smooth = 0.0;
    const double k = 1.0 - std::exp(-2.0 * kPi * 600.0 / rate);
    for (std::size_t i = 0; i + factor <= x.size(); i += factor) {
        double sum = 0.0;
        for (std::size_t j = 0; j < factor; ++j) {
            sum += x[i + j];
        }
        smooth += k * (sum / factor - smooth);
        y.push_back(smooth);
    }
    const std::size_t frame = static_cast<std::size_t>(0.1 * rate);
    const auto minLag = static_cast<std::size_t>(rate / highHz);
    const auto maxLag = static_cast<std::size_t>(rate / lowHz);
    std::vector<double> hz;
    std::vector<double> energy;
    for (std::size_t start = 0; start + frame + maxLag <= y.size(); start += frame / 2) {
        double e0 = 0.0;
        for (std::size_t n = 0; n < frame; ++n) {
            e0 += y[start + n] * y[start + n];
        }
        std::vector<double> r(maxLag + 1, 0.0);
        double best = 0.0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double acc = 0.0;
            double e1 = 0.0;
            for (std::size_t n = 0; n < frame; ++n) {
                acc += y[start + n] * y[start + n + lag];
                e1 += y[start + n + lag] * y[start + n + lag];
            }
            r[lag] = acc / std::sqrt(e0 * e1 + 1e-30);
            best = std::max(best, r[lag]);
        }
        // The shortest lag that nearly matches the best: multiples of the period match as well.
        std::size_t bestLag = 0;
        for (std::size_t lag = minLag + 1; lag < maxLag && !bestLag; ++lag) {
            if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
                bestLag = lag;
            }
        }
        energy.push_back(best > 0.5 ? e0 : 0.0);
        hz.push_back(bestLag ? rate / static_cast<double>(bestLag) : 0.0);
    }
    const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
    std::vector<double> track;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        if (energy[i] > 1e-3 * loudest && energy[i] > 0.0) {
            track.push_back(hz[i]);
        }
    }
    return track;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

int CountOnsets(const std::vector<double>& x) {
    // Attacks stand out best in the upper spectrum, where ringing bodies and reverberation are
    // weakest: the first difference, in 10 ms windows every 5 ms.
    const std::size_t hop = 240;
    std::vector<double> levels;
    for (std::size_t i = 1; i + 2 * hop <= x.size(); i += hop) {
        double sum = 0.0;
        for (std::size_t k = 0; k < 2 * hop; ++k) {
            const double d = x[i + k] - x[i + k - 1];
            sum += d * d;
        }
        levels.push_back(std::sqrt(sum / (2 * hop)));
    }
    const double loudest = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    // An onset: the loudest window within 15 ms either side, 10 dB above the quietest of the
    // 30 ms before (silence before the start), and not lost under the loudest part. Echoes of
    // the room come back less than 10 dB over the tail they fall into.
    int onsets = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t from = i > 3 ? i - 3 : 0;
        const std::size_t to = std::min(levels.size(), i + 4);
        const bool peak =
            *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(from),
                              levels.begin() + static_cast<std::ptrdiff_t>(to)) == levels[i];
        double before = 0.0;
        if (i >= 6) {
            before = *std::min_element(levels.begin() + static_cast<std::ptrdiff_t>(i - 6),
                                       levels.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (peak && levels[i] >= 3.16 * before && levels[i] >= 0.1 * loudest) {
            ++onsets;
        }
    }
    return onsets;
}

int CountSyllables(const std::vector<double>& x) {
    const std::vector<double> levels = FrameLevels(x, 960);
    std::vector<double> db;
    for (double v : levels) {
        db.push_back(20.0 * std::log10(v + 1e-9));
    }
    if (db.empty()) {
        return 0;
    }
    const double top = *std::max_element(db.begin(), db.end());
    // Walk the level: a syllable is counted when, after a peak, the level has fallen 8 dB below
    // it, the peak itself having risen 8 dB above the dip before it.
    int syllables = 0;
    double dip = db[0];
    double peak = db[0];
    bool rising = true;
    for (double v : db) {
        if (rising) {
            peak = std::max(peak, v);
            if (peak - v >= 8.0) {
                if (peak - dip >= 8.0 && peak > top - 30.0) {
                    ++syllables;
                }
                rising = false;
                dip = v;
            }
        } else {
            dip = std::min(dip, v);
            if (v - dip >= 8.0) {
                rising = true;
                peak = v;
            }
        }
    }
    if (rising && peak - dip >= 8.0 && peak > top - 30.0) {
        ++syllables;  // the last one, still sounding at the end
    }
    return syllables;
}

double ModulationRate(const std::vector<double>& x, double lowHz, double highHz, double& strength) {
    const std::size_t frame = 480;  // 10 ms
    std::vector<double> env = FrameLevels(x, frame);
    strength = 0.0;
    if (env.size() < 10) {
        return 0.0;
    }
    const double frameRate = kRate / frame;
    const auto minLag = static_cast<std::size_t>(frameRate / highHz);
    const auto maxLag = static_cast<std::size_t>(frameRate / lowHz);
    // Without the slower swell and fade (a moving average over twice the longest period), so
    // that only the rise and fall being looked for is left.
    std::vector<double> trendless(env.size());
    for (std::size_t n = 0; n < env.size(); ++n) {
        const std::size_t lo = n > maxLag ? n - maxLag : 0;
        const std::size_t hi = std::min(env.size(), n + maxLag + 1);
        double mean = 0.0;
        for (std::size_t k = lo; k < hi; ++k) {
            mean += env[k];
        }
        trendless[n] = env[n] - mean / static_cast<double>(hi - lo);
    }
    env = trendless;
    double zero = 0.0;
    for (double v : env) {
        zero += v * v;
    }
    double best = 0.0;
    std::size_t bestLag = 0;
    for (std::size_t lag = minLag; lag <= maxLag && lag < env.size(); ++lag) {
        double acc = 0.0;
        for (std::size_t n = lag; n < env.size(); ++n) {
            acc += env[n] * env[n - lag];
        }
        const double r = acc / (zero + 1e-30);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    strength = best;
    return bestLag ? frameRate / static_cast<double>(bestLag) : 0.0;
}

double MainEventOver(const std::vector<double>& x, double fromSeconds, double toSeconds) {
    if (x.empty()) {
        return 0.0;
    }
    std::size_t main = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) > std::fabs(x[main])) {
            main = i;
        }
    }
    const double from = static_cast<double>(main) + fromSeconds * kRate;
    const double to = static_cast<double>(main) + toSeconds * kRate;
    double other = 1e-9;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto at = static_cast<double>(i);
        if (at >= from && at <= to) {
            other = std::max(other, std::fabs(x[i]));
        }
    }
    return 20.0 * std::log10(std::fabs(x[main]) / other);
}

std::vector<double> Fingerprint(const std::vector<double>& x) {
    constexpr int kBands = 24;
    constexpr int kSegments = 16;
    const std::size_t size = 2048;
    std::vector<double> spectrum(size / 2, 0.0);
    for (std::size_t start = 0; start + size <= x.size() || start == 0; start += size / 2) {
        const std::vector<double> p = FramePower(x, start, size);
        for (std::size_t k = 0; k < p.size(); ++k) {
            spectrum[k] += p[k];
        }
        if (start + size > x.size()) {
            break;
        }
    }
    std::vector<double> print;
    // Bands spaced evenly in log frequency from 60 Hz to 16 kHz, in dB, the mean removed.
    double sum = 0.0;
    for (int b = 0; b < kBands; ++b) {
        const double lo = 60.0 * std::pow(16000.0 / 60.0, static_cast<double>(b) / kBands);
        const double hi = 60.0 * std::pow(16000.0 / 60.0, static_cast<double>(b + 1) / kBands);
        double energy = 1e-12;
        for (auto k = static_cast<std::size_t>(lo * size / kRate);
             k <= static_cast<std::size_t>(hi * size / kRate) && k < spectrum.size(); ++k) {
            energy += spectrum[k];
        }
        print.push_back(10.0 * std::log10(energy));
        sum += print.back();
    }
    for (double& v : print) {
        v -= sum / kBands;
    }
    // Level over time in 16 segments, dB under the loudest, floored at -40.
    std::vector<double> segments;
    const std::size_t length = std::max<std::size_t>(1, x.size() / kSegments);
    for (int s = 0; s < kSegments; ++s) {
        double e = 1e-12;
        for (std::size_t n = s * length; n < (s + 1) * length && n < x.size(); ++n) {
            e += x[n] * x[n];
        }
        segments.push_back(10.0 * std::log10(e / length));
    }
    const double top = *std::max_element(segments.begin(), segments.end());
    for (double v : segments) {
        print.push_back(std::max(v - top, -40.0));
    }
    print.push_back(20.0 * std::log10(static_cast<double>(x.size()) / kRate));
    return print;
}

double FingerprintDistance(const std::vector<double>& a, const std::vector<double>& b) {
    // Spectrum bands, envelope segments and length weigh about equally.
    double spectral = 0.0;
    double envelope = 0.0;
    for (std::size_t i = 0; i < 24; ++i) {
        spectral += (a[i] - b[i]) * (a[i] - b[i]);
    }
    for (std::size_t i = 24; i < 40; ++i) {
        envelope += (a[i] - b[i]) * (a[i] - b[i]);
    }
    const double length = std::fabs(a[40] - b[40]);
    return std::sqrt(spectral / 24.0) + 0.5 * std::sqrt(envelope / 16.0) + 0.5 * length;
}

}  // namespace sfxtest
