// Vocal family, kisses: "mwah" blown kisses, a cute "mua-mua-da", and smooching.
#include <algorithm>
#include <cmath>

#include <string>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {
namespace {

// One smooch, peak 1: the suction pop of lips parting, pitched by the mouth behind them and
// falling as it opens, the air rushing in, and the crackle of the wet film tearing.
Signal Smooch(Random& random) {
    const double seconds = 0.16;
    Signal pop = Silence(seconds);
    Oscillator cavity(Wave::Sine);
    const double from = random.Uniform(420.0, 500.0);
    const double to = random.Uniform(200.0, 260.0);
    Noise noise(random.Fork("suck"));
    Biquad rush;
    rush.Bandpass(900.0, 0.9);
    for (std::size_t n = 0; n < pop.size(); ++n) {
        const double t = Seconds(n);
        const double hz = to + (from - to) * std::exp(-t / 0.012);
        pop[n] = cavity.Next(hz) * Strike(t, 0.0015, 0.14) +
                 0.5 * rush.Process(noise.White()) * Strike(t, 0.002, 0.07);
    }
    Normalize(pop);

    // Micro-clicks, dense as the lips part and thinning out.
    Signal crackle = Silence(seconds);
    double t = 0.0;
    while (t < 0.045) {
        const double gap = random.Uniform(0.0004, 0.0025) * (1.0 + 40.0 * t);
        t += gap;
        const double hz = random.Uniform(1000.0, 6000.0);
        const double level = random.Uniform(0.2, 1.0) * (1.0 - t / 0.06);
        const std::size_t first = Samples(t);
        const std::size_t count = Samples(random.Uniform(0.0002, 0.0006));
        for (std::size_t i = 0; i < count && first + i < crackle.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(count);
            crackle[first + i] += level * std::sin(kPi * u) * std::sin(kTwoPi * hz * Seconds(i));
        }
    }
    // Clicks this short spread over the whole spectrum; the film's crackle stays under 6 kHz.
    Darken(crackle, 6500.0);
    Darken(crackle, 6500.0);
    Normalize(crackle);

    Signal out = Silence(seconds);
    MixDb(out, pop, 0.0, 0.0);
    MixDb(out, crackle, 0.001, -8.0);
    Normalize(out);
    return out;
}

}  // namespace

Signal SweetKiss(Random& random) {
    // Two quick kisses and a bright "da!", the way it is said to someone dear.
    Signal out = Silence(1.5);
    Random first = random.Fork("first");
    MixDb(out, BlownKiss(330.0, 1.25, 0.36, first), 0.0, 0.0);
    Random second = random.Fork("second");
    MixDb(out, BlownKiss(370.0, 1.25, 0.36, second), 0.38, 0.0);

    VoiceParams voice;
    voice.tract = 1.25;
    voice.openQuotient = 0.55;
    Utterance da(voice);
    Syllable s;
    s.start = 0.01;
    s.length = 0.45;
    s.pitch = 360.0;
    s.peak = 520.0;
    s.end = 470.0;
    s.peakAt = 0.45;
    s.onset = 'e';
    s.vowel = 'a';
    s.level = 0.9;
    s.breath = 0.15;
    s.attack = 0.008;
    s.release = 0.15;
    da.Add(s);
    Random daRandom = random.Fork("da");
    Signal tail = da.Render(0.5, daRandom);
    MixAtPeak(out, tail, 0.82, 0.8 * Peak(out));
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal ManBlownKiss(Random& random) {
    Signal out = BlownKiss(115.0, 1.0, 1.0, random);
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal WomanBlownKiss(Random& random) {
    // A longer, sing-song "mwaah" that lifts before it falls.
    Signal out = BlownKiss(250.0, 1.18, 1.25, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.4, .wet = 0.14, .dry = 1.0, .predelay = 0.006});
    return out;
}

Signal Kisses(Random& random) {
    // Smooching: lips pressed together and pulled apart, each a suction pop of the closed
    // mouth opening (200 to 500 Hz) and the wet crackle of the film between the lips breaking
    // (1 to 6 kHz), at an uneven pace, with soft hums 15 to 20 dB under them.
    const double seconds = 2.3;
    VoiceParams voice;
    voice.tract = 1.17;
    voice.openQuotient = 0.7;
    Utterance hums(voice);
    double t = 0.01;
    double times[8];
    for (double& at : times) {
        at = t;
        Syllable m;
        m.start = t + 0.05;
        m.length = 0.16;
        m.pitch = 230.0;
        m.peak = 255.0;
        m.end = 215.0;
        m.onset = 'm';
        m.vowel = 'm';
        m.level = 1.0;
        m.attack = 0.03;
        m.release = 0.07;
        hums.Add(m);
        const double step = random.Uniform(0.2, 0.3);
        t += step;
    }
    Random humRandom = random.Fork("hums");
    Signal voiced = hums.Render(seconds, humRandom);
    Normalize(voiced);
    Signal out = Silence(seconds);
    MixDb(out, voiced, 0.0, -17.0);
    int k = 0;
    for (double at : times) {
        Random kiss = random.Fork("kiss" + std::to_string(k++));
        const double db = kiss.Uniform(-3.0, 0.0);
        MixDb(out, Smooch(kiss), at, db);
        // Every other one a quick double kiss.
        if (k % 2 == 0) {
            const double again = kiss.Uniform(0.07, 0.1);
            MixDb(out, Smooch(kiss), at + again, db - kiss.Uniform(2.0, 5.0));
        }
    }
    AddReverb(out, Room{.size = 0.2, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.003});
    return out;
}

}  // namespace sfx
