#include "dsp/Voice.h"

#include <algorithm>
#include <cmath>

#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"

namespace sfx {
namespace {

struct VowelRow {
    char name;
    Vowel vowel;
};

constexpr VowelRow kVowels[] = {
    {'a', {{730, 1090, 2440, 3400, 4200}, {90, 110, 140, 200, 250}}},
    {'e', {{530, 1840, 2480, 3500, 4300}, {70, 100, 140, 200, 250}}},
    {'i', {{280, 2250, 3000, 3700, 4400}, {50, 100, 150, 200, 250}}},
    {'o', {{570, 840, 2410, 3400, 4200}, {80, 90, 140, 200, 250}}},
    {'u', {{310, 870, 2240, 3300, 4200}, {60, 90, 140, 200, 250}}},
    {'@', {{660, 1720, 2410, 3400, 4300}, {90, 110, 140, 200, 250}}},
    {'x', {{500, 1500, 2500, 3500, 4400}, {80, 110, 150, 200, 250}}},
    {'m', {{270, 1100, 2200, 3200, 4200}, {120, 300, 400, 400, 400}}},
};

// Glottal flow derivative (Rosenberg pulse) at `phase`, scaled so that its negative peak at
// closure is -1; the jump back to 0 at closure is smoothed by a polyBLEP.
double GlottalPulse(double phase, double dt, double openQuotient) {
    const double rise = 0.7 * openQuotient;
    const double fall = 0.3 * openQuotient;
    const double norm = 2.0 * fall / kPi;
    double value = 0.0;
    if (phase < rise) {
        value = norm * (kPi / (2.0 * rise)) * std::sin(kPi * phase / rise);
    } else if (phase < rise + fall) {
        value = -std::sin(kPi * (phase - rise) / (2.0 * fall));
    }
    double sinceClosure = phase - (rise + fall);
    if (sinceClosure < 0.0) {
        sinceClosure += 1.0;
    }
    return value + 0.5 * PolyBlep(sinceClosure, dt);
}

// The frication branch at 1 beside the cascade: the 4 kHz band of an open vowel 15 to 20 dB
// under its 500 Hz band, as in recordings of speech.
constexpr double kFricationLevel = 0.15;

}  // namespace

Vowel VowelOf(char vowel) {
    for (const auto& row : kVowels) {
        if (row.name == vowel) {
            return row.vowel;
        }
    }
    return kVowels[6].vowel;
}

VowelPath::VowelPath(std::initializer_list<std::pair<double, char>> keys) {
    for (const auto& key : keys) {
        Add(key.first, key.second);
    }
}

VowelPath& VowelPath::Add(double seconds, char vowel) {
    const Vowel v = VowelOf(vowel);
    for (int k = 0; k < kFormants; ++k) {
        hz_[k].Add(seconds, v.hz[k]);
        bandwidth_[k].Add(seconds, v.bandwidth[k]);
    }
    return *this;
}

Vowel VowelPath::At(double seconds) const {
    Vowel v{};
    for (int k = 0; k < kFormants; ++k) {
        v.hz[k] = hz_[k].At(seconds);
        v.bandwidth[k] = bandwidth_[k].At(seconds);
    }
    return v;
}

Signal RenderVoice(const VoiceParams& params, double seconds, Random& random) {
    Signal out = Silence(seconds);
    Noise noise(random.Fork("aspiration"));
    Noise turbulence(random.Fork("frication"));
    Random periods = random.Fork("periods");

    Formant tract[kFormants];
    Formant nasalPole;
    Formant nasalHigh;
    nasalPole.Set(260.0 * std::sqrt(params.tract), 110.0);
    nasalHigh.Set(2100.0 * params.tract, 300.0);
    OnePole breathLow(600.0 * params.tract);
    // The five formants of the cascade leave nothing above the fifth; real voices go on, mostly
    // breath and the edge of the glottal closure. A little of the source, high-passed, stands
    // in for the formants above.
    OnePole presenceLow(2500.0 * params.tract);
    Biquad presenceHigh;
    presenceHigh.Lowpass(6000.0 * params.tract, 0.7071);
    // The frication branch: 2.5 to 8 kHz, a little peak where the teeth hiss.
    Biquad fricationLow;
    Biquad fricationHigh;
    Biquad fricationPeak;
    fricationHigh.Highpass(2500.0 * params.tract, 0.7071);
    fricationLow.Lowpass(std::min(8000.0 * params.tract, 0.4 * kRate), 0.7071);
    fricationPeak.Peak(4500.0 * params.tract, 1.2, 4.0);

    double phase = 0.0;
    double periodScale = 1.0;
    double periodLevel = 1.0;
    double wander = 0.0;
    double wanderTarget = 0.0;
    bool oddPeriod = false;
    const double vibratoDepth = params.vibratoCents / 1200.0;

    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        if (n % 16 == 0) {
            const Vowel v = params.vowel.At(t);
            const double f0 = params.pitch.At(t);
            for (int k = 0; k < kFormants; ++k) {
                double hz = v.hz[k] * params.tract;
                if (k == 0) {
                    const double tuned = 1.1 * f0;
                    hz += params.formantTuning * std::max(0.0, tuned - hz);
                }
                tract[k].Set(hz, v.bandwidth[k] * std::sqrt(params.tract));
            }
        }
        wander += 0.0005 * (wanderTarget - wander);
        const double vibrato = vibratoDepth * std::sin(kTwoPi * params.vibratoHz * t);
        const double hz = params.pitch.At(t) * std::exp2(vibrato) * (1.0 + wander) * periodScale;
        const double dt = hz / kRate;

        const double voicing = params.voicing.At(t);
        const double breath = params.breath.At(t);
        const double pulse = GlottalPulse(phase, dt, params.openQuotient);
        const double open = phase < params.openQuotient ? 1.0 : 0.35;
        const double white = noise.White();
        const double hiss = white - breathLow.Process(white);
        const double voiced = voicing * periodLevel * pulse;
        const double aspiration = breath * open * hiss * 0.5;
        const double source = voiced + aspiration;
        const double edge = 0.3 * voiced + 0.1 * aspiration;
        // Turbulence follows the glottal flow: strongest while the folds are most open.
        const double flow =
            phase < params.openQuotient ? std::sin(kPi * phase / params.openQuotient) : 0.0;
        // A higher voice pushes more air and more energy per second through the glottis.
        const double effort = std::clamp(hz / 150.0, 0.6, 4.0);
        const double gate =
            effort * voicing * periodLevel * (0.15 + 0.85 * flow) + 0.6 * breath * open;
        const double hissing = fricationLow.Process(
            fricationHigh.Process(fricationPeak.Process(turbulence.White() * gate)));

        double y = source;
        for (auto& f : tract) {
            y = f.Process(y);
        }
        y += presenceHigh.Process(edge - presenceLow.Process(edge));
        y += kFricationLevel * params.frication * hissing;
        if (params.nasal > 0.0) {
            const double hum = nasalPole.Process(source) + 0.2 * nasalHigh.Process(source);
            y = (1.0 - params.nasal) * y + params.nasal * hum;
        }
        out[n] = y;

        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            oddPeriod = !oddPeriod;
            const double j = periods.Normal();
            periodScale = std::max(0.5, 1.0 + params.jitter * j);
            const double s = periods.Normal();
            periodLevel = std::max(0.0, 1.0 + params.shimmer * s);
            if (oddPeriod) {
                periodLevel *= 1.0 - params.roughness;
                periodScale *= 1.0 + 0.08 * params.roughness;
            }
            const double w = periods.Normal();
            wanderTarget = params.drift * w;
        }
    }
    FadeOutEnd(out);
    return out;
}

}  // namespace sfx
