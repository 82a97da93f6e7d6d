// Music family, comic effects and drums: sad trombone, rimshot, spring boing, clown horn,
// drum roll.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "dsp/Voice.h"
#include "recipes/MusicKit.h"
#include "recipes/Recipes.h"

namespace sfx {

Signal SadTrombone(Random& random) {
    // "Wah, wah, wah, waaah": four falling semitones on a trombone with a plunger mute, the
    // last one wobbling on.
    const double seconds = 3.6;
    Signal out = Silence(seconds);
    struct Wah {
        double at;
        double length;
        double midi;
    };
    const Wah wahs[] = {{0.005, 0.5, 58}, {0.58, 0.5, 57}, {1.16, 0.5, 56}, {1.74, 1.7, 55}};
    Oscillator horn(Wave::Saw, random.Uniform());
    Formant f1;
    Formant f2;
    Biquad top;
    top.Lowpass(3500.0, 0.7);
    for (const Wah& w : wahs) {
        const std::size_t first = Samples(w.at);
        const std::size_t count = Samples(w.length + 0.06);
        const bool last = w.length > 1.0;
        for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
            const double t = Seconds(n);
            // The plunger opens once per note, and keeps flapping on the last one.
            double open = SmoothStep(t / 0.12);
            if (last && t > 0.25) {
                open = 0.55 + 0.45 * std::cos(kTwoPi * 4.5 * (t - 0.25));
            }
            if (n % 16 == 0) {
                f1.Set(350.0 + 350.0 * open, 90.0);
                f2.Set(800.0 + 500.0 * open, 120.0);
            }
            double hz = MidiHz(w.midi) * (1.0 - 0.02 * std::exp(-t / 0.03));
            if (last) {
                hz *= 1.0 + 0.012 * SmoothStep((t - 0.25) / 0.2) * std::sin(kTwoPi * 4.5 * t);
                hz *= std::pow(2.0, -0.6 * SmoothStep((t - 1.3) / 0.4) / 12.0);
            }
            const double env = Adsr(t, 0.04, 0.1, 0.85, 0.06, w.length);
            // The muted body, and a little of the horn's own brass edge around the plunger.
            const double buzz = horn.Next(hz);
            out[first + n] += env * top.Process(f2.Process(f1.Process(buzz)) + 0.12 * buzz);
        }
    }
    AddReverb(out, Room{.size = 0.4, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.01});
    return out;
}

Signal Rimshot(Random& random) {
    // "Ba-dum-tss" after a punch line: a rimshot on the snare, tom with kick, cymbal.
    Signal out = Silence(1.9);
    MixDb(out, Snare(1.0, random, 0.6), 0.005, 0.0);
    MixDb(out, Tom(130.0, 1.0, random), 0.21, -6.0);
    MixDb(out, Kick(1.0, random), 0.21, -8.0);
    MixDb(out, Crash(1.0, random), 0.44, -5.0);
    MixDb(out, Kick(1.0, random), 0.44, -12.0);
    AddReverb(out, Room{.size = 0.35, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.008});
    return out;
}

Signal SpringBoing(Random& random) {
    // A door-stop spring flicked twice, "boi-oi-oing", and a cork popping out.
    const double seconds = 2.2;
    Signal out = Silence(seconds);
    const double starts[] = {0.005, 0.85};
    const double pitches[] = {150.0, 200.0};
    for (int k = 0; k < 2; ++k) {
        Oscillator twang(Wave::Saw, random.Uniform());
        Biquad reso;
        const std::size_t first = Samples(starts[k]);
        const std::size_t count = Samples(0.9);
        for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
            const double t = Seconds(n);
            const double wobble = std::exp(-t / 0.35) * std::sin(kTwoPi * 9.0 * t);
            const double hz = pitches[k] * (1.0 + 0.35 * wobble) * (1.0 + 0.3 * t);
            if (n % 16 == 0) {
                reso.Lowpass(900.0 + 1400.0 * (0.5 + 0.5 * wobble), 2.5);
            }
            out[first + n] += 0.35 * Strike(t, 0.003, 0.8) * reso.Process(twang.Next(hz));
        }
    }
    // The coil's buzz is dense, not spiky: a little saturation takes the resonance's crests off.
    SoftClip(out, 2.0);
    // The cork: a hollow "pop" falling in pitch.
    Oscillator pop(Wave::Sine);
    const std::size_t at = Samples(1.75);
    for (std::size_t n = 0; n < Samples(0.12) && at + n < out.size(); ++n) {
        const double t = Seconds(n);
        out[at + n] +=
            0.35 * Strike(t, 0.002, 0.08) * pop.Next(900.0 * std::exp(-t / 0.04) + 300.0);
    }
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

Signal ClownHorn(Random& random) {
    // A squeeze-bulb horn: "honk-honk ... honk-honk-honk", then a rubber duck's squeak.
    const double seconds = 2.5;
    Signal out = Silence(seconds);
    const double honks[] = {0.005, 0.33, 1.0, 1.25, 1.5};
    const double base = random.Uniform(370.0, 400.0);
    for (double at : honks) {
        Oscillator reed(Wave::Square);
        reed.SetPulseWidth(0.3);
        Formant nose;
        nose.Set(1200.0, 250.0);
        Formant cup;
        cup.Set(500.0, 150.0);
        const std::size_t first = Samples(at);
        const double length = 0.2;
        for (std::size_t n = 0; n < Samples(length + 0.03) && first + n < out.size(); ++n) {
            const double t = Seconds(n);
            const double hz = base * (0.92 + 0.08 * SmoothStep(t / 0.03));
            const double env = Adsr(t, 0.01, 0.05, 0.8, 0.03, length);
            const double x = reed.Next(hz);
            out[first + n] += env * (0.6 * nose.Process(x) + 0.4 * cup.Process(x));
        }
    }
    Oscillator squeak(Wave::Sine);
    const std::size_t first = Samples(1.95);
    for (std::size_t n = 0; n < Samples(0.3) && first + n < out.size(); ++n) {
        const double t = Seconds(n);
        const double hz =
            2200.0 + 900.0 * std::sin(kPi * t / 0.3) + 60.0 * std::sin(kTwoPi * 30.0 * t);
        out[first + n] += 0.4 * Bump(t, 0.0, 0.3) * squeak.Next(hz);
    }
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

Signal DrumRoll(Random& random) {
    // A snare roll, stroke rate and loudness building for three seconds, then cymbal and bass
    // drum together.
    const double seconds = 4.7;
    const double end = 3.1;
    Signal out = Silence(seconds);
    double t = 0.005;
    int stroke = 0;
    while (t < end - 0.02) {
        const double u = t / end;
        const double hand = stroke % 2 ? 0.85 : 1.0;
        const double level = (0.3 + 0.7 * u * u) * hand;
        const double velocity = random.Uniform(0.85, 1.0);
        MixDb(out, Snare(velocity, random), t, GainToDb(level));
        const double rate = 13.0 + 10.0 * u;
        const double jitter = random.Uniform(0.93, 1.07);
        t += jitter / rate;
        ++stroke;
    }
    MixDb(out, Crash(1.0, random), end, 0.0);
    MixDb(out, Kick(1.0, random), end, -1.0);
    MixDb(out, Snare(1.0, random), end, 0.0);
    AddReverb(out, Room{.size = 0.5, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.01});
    return out;
}

}  // namespace sfx
