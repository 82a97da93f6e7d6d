// Alarm family: sirens of an ambulance and a police car, a wailing siren, a burglar alarm and
// the bells of a telephone.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Modal.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"

namespace sfx {
namespace {

// An electronic siren's horn loudspeaker: a bright tone, band-limited by the horn, driven hard.
Signal Horn(const Contour& hz, const Contour& level, double seconds, Wave wave, double hornHz) {
    Signal out = Silence(seconds);
    Oscillator tone(wave);
    Biquad horn;
    horn.Peak(hornHz, 1.2, 6.0);
    // Filtered before the saturation so that it makes few overtones past Nyquist, and again
    // after it to take off those it folds back.
    Biquad top;
    top.Lowpass(5000.0, 0.7);
    Biquad after1;
    after1.Lowpass(6000.0, 0.7);
    Biquad after2;
    after2.Lowpass(6000.0, 0.7);
    Biquad bottom;
    bottom.Highpass(350.0, 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double x = top.Process(bottom.Process(horn.Process(tone.Next(hz.At(t)))));
        out[n] = level.At(t) * after2.Process(after1.Process(SoftClip(x, 1.6)));
    }
    return out;
}

// A street: a slap of the houses opposite and a little open-air reverberation.
void Street(Signal& signal) {
    AddEcho(signal, 0.12, 0.2, 0.18, 3500.0);
    AddReverb(signal, Room{.size = 0.7, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.02});
}

}  // namespace

Signal Ambulance(Random& random) {
    // Hi-lo, two tones a major third and a bit apart, each held about half a second.
    const double seconds = 6.0;
    const double high = random.Uniform(950.0, 975.0);
    const double low = high * 0.8;
    Contour hz;
    for (double t = 0.0; t < seconds + 0.6; t += 1.1) {
        hz.Add(t, high).Add(t + 0.54, high).Add(t + 0.56, low).Add(t + 1.08, low);
    }
    const Contour level{{0.0, 0.0}, {0.03, 1.0}, {seconds, 1.0}};
    Signal out = Horn(hz, level, seconds, Wave::Square, 1400.0);
    Street(out);
    return out;
}

Signal PoliceCar(Random& random) {
    // A police car racing past: the fast "yelp", a long wail as it passes, the yelp again, with
    // its pitch dropping (Doppler) and its level swelling and falling away.
    const double seconds = 6.5;
    Contour hz;
    const double low = random.Uniform(680.0, 720.0);
    const double high = low * 2.25;
    double t = 0.0;
    while (t < 2.3) {  // yelp: quick rise, quick fall
        hz.Add(t, low).Add(t + 0.17, high).Add(t + 0.29, low);
        t += 0.3;
    }
    hz.Add(t + 1.3, high).Add(t + 2.6, low);  // wail
    t += 2.6;
    while (t < seconds) {
        hz.Add(t, low).Add(t + 0.17, high).Add(t + 0.29, low);
        t += 0.3;
    }
    // Doppler: about 7 % higher while approaching, 7 % lower going away.
    Contour shifted;
    for (double u = 0.0; u <= seconds; u += 0.005) {
        const double doppler = 1.0 + 0.07 * std::tanh((3.4 - u) * 1.5);
        shifted.Add(u, hz.At(u) * doppler);
    }
    const Contour level{{0.0, 0.0}, {0.03, 0.45}, {3.2, 1.0}, {3.6, 1.0}, {seconds, 0.3}};
    Signal out = Horn(shifted, level, seconds, Wave::Saw, 1800.0);
    Street(out);
    return out;
}

Signal Siren(Random& random) {
    // The slow wail of a civil-defence siren: a long rise, a short hold, a long sink.
    const double seconds = 6.5;
    const double low = random.Uniform(520.0, 560.0);
    const double high = low * 2.6;
    Contour hz;
    for (double t = 0.0; t < seconds + 3.0; t += 3.2) {
        hz.Add(t, low).Add(t + 0.6, low * 1.8).Add(t + 1.5, high).Add(t + 1.8, high);
        hz.Add(t + 2.5, low * 1.5).Add(t + 3.2, low);
    }
    const Contour level{{0.0, 0.0}, {0.03, 1.0}, {seconds, 1.0}};
    // A rotor chopping air: a rounder, more sinusoidal tone than a loudspeaker's.
    Signal out = Horn(hz, level, seconds, Wave::Triangle, 1100.0);
    AddEcho(out, 0.35, 0.3, 0.25, 2500.0);
    AddReverb(out, Room{.size = 0.9, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.03});
    return out;
}

Signal BurglarAlarm(Random& random) {
    // A car alarm's piezo siren stepping through its patterns: fast warble, whoops, beeps,
    // slow warble.
    const double seconds = 6.4;
    const double pitch = random.Uniform(0.97, 1.03);
    Contour hz;
    Contour level;
    double t = 0.0;
    for (; t < 1.6; t += 1.0 / 12.0) {  // fast warble
        hz.Add(t, 1800.0 * pitch).Add(t + 0.04, 1800.0 * pitch);
        hz.Add(t + 0.042, 2450.0 * pitch).Add(t + 0.082, 2450.0 * pitch);
    }
    level.Add(0.0, 0.0).Add(0.01, 1.0);
    for (; t < 3.2; t += 0.27) {  // whoops
        hz.Add(t, 1100.0 * pitch).Add(t + 0.25, 3000.0 * pitch);
    }
    for (double b = t; b < 4.8; b += 0.2) {  // beeps
        hz.Add(b, 2600.0 * pitch).Add(b + 0.2, 2600.0 * pitch);
        level.Add(b, 1.0).Add(b + 0.1, 1.0).Add(b + 0.105, 0.0).Add(b + 0.195, 0.0);
        level.Add(b + 0.2, 1.0);
        t = b + 0.2;
    }
    level.Add(t, 1.0);
    for (; t < seconds + 0.4; t += 0.3) {  // slow warble
        hz.Add(t, 1500.0 * pitch).Add(t + 0.15, 2500.0 * pitch).Add(t + 0.3, 1500.0 * pitch);
    }
    Signal out = Horn(hz, level, seconds, Wave::Square, 2600.0);
    Street(out);
    return out;
}

Signal PhoneRing(Random& random) {
    // An old telephone: a clapper hammering two bells twenty times a second, ring, pause, ring.
    const double seconds = 5.0;
    Signal out = Silence(seconds);
    const double bellA = random.Uniform(1000.0, 1040.0);
    const double bellB = bellA * 1.16;
    auto bell = [](double f) {
        // Short rings: the clapper resting on a bell damps it, so every blow is heard.
        return std::vector<Mode>{
            {f, 0.3, 1.0}, {f * 2.76, 0.2, 0.5}, {f * 5.40, 0.12, 0.3}, {f * 8.93, 0.08, 0.15}};
    };
    const std::vector<Mode> a = bell(bellA);
    const std::vector<Mode> b = bell(bellB);
    const Signal hitA = Strike(a, 0.0005, 0.5);
    const Signal hitB = Strike(b, 0.0005, 0.5);
    for (double ring : {0.0, 2.6}) {
        int k = 0;
        for (double t = ring + 0.002; t < ring + 1.5; t += 0.05, ++k) {
            const double wobble = random.Uniform(0.85, 1.0);
            MixInto(out, k % 2 ? hitB : hitA, t, wobble);
        }
    }
    AddReverb(out, Room{.size = 0.35, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.006});
    return out;
}

}  // namespace sfx
