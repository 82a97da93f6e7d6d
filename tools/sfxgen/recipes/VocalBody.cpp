// Vocal family, body noises: burp, snore, shivering, cough.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp/Filter.h"
#include "dsp/Modal.h"
#include "dsp/Noise.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {

Signal Burp(Random& random) {
    // The upper gullet vibrating instead of the vocal folds: very low, irregular, fluttering.
    const double seconds = 1.1;
    VoiceParams voice;
    voice.tract = 0.9;
    voice.openQuotient = 0.4;
    voice.jitter = 0.09;
    voice.shimmer = 0.25;
    voice.roughness = 0.55;
    voice.drift = 0.05;
    // The gullet's flutter is rough air as much as tone: a rasp up to the teeth.
    voice.frication = 2.5;
    Utterance u(voice);
    Syllable s;
    s.start = 0.01;
    s.length = 0.85;
    s.pitch = 80.0;
    s.peak = 105.0;
    s.end = 62.0;
    s.peakAt = 0.25;
    s.onset = 'u';
    s.vowel = 'o';
    s.level = 1.0;
    s.breath = 0.3;
    s.attack = 0.03;
    s.release = 0.25;
    u.Add(s);
    Signal out = u.Render(seconds, random);
    const double rate = random.Uniform(16.0, 22.0);
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] *= 1.0 + 0.45 * std::sin(kTwoPi * rate * Seconds(n));
    }
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.08, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal Snore(Random& random) {
    // In-breath: the soft palate flapping some thirty times a second; out-breath: a long sigh
    // through slack lips. Twice.
    const double seconds = 6.4;
    Signal out = Silence(seconds);
    for (int cycle = 0; cycle < 2; ++cycle) {
        const double start = 0.01 + 3.2 * cycle;
        VoiceParams palate;
        palate.tract = 0.95;
        palate.openQuotient = 0.3;
        palate.jitter = 0.06;
        palate.shimmer = 0.3;
        palate.roughness = 0.4;
        palate.nasal = 0.5;
        Utterance in(palate);
        Syllable s;
        s.start = 0.0;
        s.length = 1.5;
        s.pitch = 26.0;
        s.peak = 34.0;
        s.end = 28.0;
        s.peakAt = 0.6;
        s.onset = 'x';
        s.vowel = 'o';
        s.level = 1.0;
        s.breath = 0.5;
        s.attack = 0.5;
        s.release = 0.35;
        in.Add(s);
        Random inRandom = random.Fork("in" + std::to_string(cycle));
        MixInto(out, in.Render(1.6, inRandom), start);

        VoiceParams lips;
        lips.tract = 0.95;
        Utterance exhale(lips);
        exhale.Breath(0.0, 1.3, 1.0, 'u');
        Random outRandom = random.Fork("out" + std::to_string(cycle));
        Signal sigh = exhale.Render(1.4, outRandom);
        // Slack lips flutter a little on the way out: "pfff".
        Biquad slack;
        slack.Lowpass(2500.0, 0.7);
        for (std::size_t n = 0; n < sigh.size(); ++n) {
            sigh[n] = slack.Process(sigh[n]) * (1.0 + 0.5 * std::sin(kTwoPi * 18.0 * Seconds(n)));
        }
        MixAtPeak(out, sigh, start + 1.75, 0.3 * Peak(out));
    }
    AddReverb(out, Room{.size = 0.3, .damping = 0.6, .wet = 0.08, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal Shivering(Random& random) {
    // "Brrrr", chattering teeth, then a trembling "hoo-hoo-hooo".
    const double seconds = 3.3;
    VoiceParams voice;
    voice.tract = 1.0;
    voice.openQuotient = 0.6;
    voice.jitter = 0.02;
    voice.vibratoHz = 8.0;
    voice.vibratoCents = 90.0;
    Utterance u(voice);
    Syllable brr;
    brr.start = 0.01;
    brr.length = 0.95;
    brr.pitch = 150.0;
    brr.peak = 165.0;
    brr.end = 140.0;
    brr.onset = 'u';
    brr.vowel = 'u';
    brr.breath = 0.4;
    brr.attack = 0.04;
    brr.release = 0.12;
    u.Add(brr);
    Syllable hoo;
    hoo.start = 1.75;
    hoo.length = 1.45;
    hoo.pitch = 175.0;
    hoo.peak = 190.0;
    hoo.end = 150.0;
    hoo.peakAt = 0.2;
    hoo.onset = 'u';
    hoo.vowel = 'o';
    hoo.aspirate = 0.08;
    hoo.breath = 0.3;
    hoo.attack = 0.05;
    hoo.release = 0.3;
    u.Add(hoo);
    Signal out = u.Render(seconds, random);
    // The lips trill at about 28 Hz in the "brrr"; the whole body shakes at about 8 Hz after.
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        if (t < 1.0) {
            out[n] *= 0.55 + 0.45 * std::sin(kTwoPi * 28.0 * t);
        } else {
            out[n] *= 0.6 + 0.4 * std::sin(kTwoPi * 7.5 * t);
        }
    }
    // Teeth chattering between: small hard clicks about 13 times a second.
    const std::vector<Mode> tooth = {{2600, 0.012, 1.0}, {3900, 0.008, 0.6}, {5200, 0.006, 0.4}};
    const double level = Peak(out);
    double t = 1.02;
    while (t < 1.7) {
        const double contact = random.Uniform(0.0006, 0.0009);
        const double loud = random.Uniform(0.5, 1.0);
        MixAtPeak(out, Strike(tooth, contact, 0.03), t, 0.5 * loud * level);
        const double step = random.Uniform(0.065, 0.09);
        t += step;
    }
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.08, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal Cough(Random& random) {
    // A breath in, two hard coughs, a pause, three weaker ones: each a burst of air forced
    // through the closing glottis with a rough catch of voice.
    const double seconds = 2.7;
    VoiceParams voice;
    voice.tract = 1.0;
    voice.openQuotient = 0.4;
    voice.jitter = 0.05;
    voice.roughness = 0.45;
    voice.shimmer = 0.15;
    Utterance u(voice);
    u.Breath(0.01, 0.28, 0.35, 'i');
    const double starts[] = {0.4, 0.68, 1.35, 1.6, 1.88};
    const double levels[] = {1.0, 0.85, 0.7, 0.6, 0.5};
    for (int k = 0; k < 5; ++k) {
        const double wobble = random.Uniform(0.9, 1.1);
        Syllable s;
        s.start = starts[k];
        s.aspirate = 0.035;
        s.length = 0.2 * wobble;
        s.pitch = 170.0 * wobble;
        s.peak = 180.0 * wobble;
        s.end = 120.0;
        s.peakAt = 0.1;
        s.onset = 'a';
        s.vowel = k % 2 ? 'x' : 'e';
        s.level = levels[k];
        s.breath = 1.4;
        s.attack = 0.01;
        s.release = 0.12;
        u.Add(s);
    }
    Signal out = u.Render(seconds, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.005});
    return out;
}

}  // namespace sfx
