// Animal family, mammals: a funny little dog, a wolf, a cow, a pig.
#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {

Signal FunnyDogBarks(Random& random) {
    // A small dog: "arf! arf! arf-arf-arf-arf!", and a comic "a-roo" to finish.
    const double seconds = 3.2;
    VoiceParams voice;
    voice.tract = 1.6;
    voice.openQuotient = 0.35;
    voice.jitter = 0.04;
    voice.roughness = 0.4;
    voice.shimmer = 0.15;
    // Barks and the closing howl are collected here first and rendered together in one pass.
    Utterance dog(voice);
    const double barks[] = {0.01, 0.42, 0.83, 1.3, 1.47, 1.64, 1.81};
    for (double at : barks) {
        // One factor scales the three pitches of a bark, so it varies by up to 7 % while its rise
        // and fall keep their proportions.
        const double wobble = random.Uniform(0.93, 1.07);
        Syllable s;
        s.start = at;
        // Times below 1.2 s are the three separate barks. The last four come 0.17 s apart, so they
        // are shortened to 0.12 s, which leaves 0.05 s between them.
        s.length = at < 1.2 ? 0.16 : 0.12;
        s.pitch = 560.0 * wobble;
        s.peak = 720.0 * wobble;
        s.end = 430.0 * wobble;
        s.peakAt = 0.25;
        s.onset = 'a';
        s.vowel = 'u';
        s.level = 1.0;
        s.breath = 0.6;
        s.attack = 0.012;
        s.release = 0.05;
        dog.Add(s);
    }
    // Starts after the last bark has ended at 1.93 s and finishes at 3.05 s, within the 3.2 s
    // rendered. Its pitches carry no wobble.
    Syllable roo;
    roo.start = 2.2;
    roo.length = 0.85;
    roo.pitch = 500.0;
    roo.peak = 900.0;
    roo.end = 620.0;
    roo.peakAt = 0.45;
    roo.onset = 'a';
    roo.vowel = 'u';
    roo.level = 0.8;
    roo.breath = 0.25;
    roo.attack = 0.02;
    roo.release = 0.3;
    dog.Add(roo);
    // Uses the same generator that supplied the wobbles, so adding or removing a bark also shifts
    // the numbers the renderer draws.
    Signal out = dog.Render(seconds, random);
    AddReverb(out, Room{.size = 0.4, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.008});
    return out;
}

Signal WolfHowl(Random& random) {
    // A long howl rising from the chest to a held "ooo" and sinking away, a second wolf
    // answering from further off, across a valley.
    const double seconds = 6.2;
    Signal out = Silence(seconds);
    struct Howl {
        double at;
        double low;
        double high;
        double length;
        double level;
        bool far;
    };
    // The far wolf enters at 2.7 s, while the near one is still sinking until 3.21 s. It ends at
    // 5.5 s, which leaves 0.7 s for echo and reverb to ring.
    const Howl howls[] = {{0.01, 330.0, 620.0, 3.2, 1.0, false},
                          {2.7, 380.0, 700.0, 2.8, 0.45, true}};
    for (int k = 0; k < 2; ++k) {
        const Howl& h = howls[k];
        VoiceParams voice;
        voice.tract = 1.25;
        voice.openQuotient = 0.6;
        voice.jitter = 0.004;
        voice.shimmer = 0.03;
        voice.vibratoHz = 5.0;
        // Twenty cents is a ratio of about 1.2 %, or some 7 Hz at the near wolf's 620 Hz.
        voice.vibratoCents = 20.0;
        // Contour times are in seconds, hence the scaling by length. The near wolf climbs from 330
        // Hz to 620 at 0.8 s, drifts up to 657 at 2.08 s and sinks to 363 at 3.2 s.
        voice.pitch = Contour{{0.0, h.low},
                              {0.25 * h.length, h.high},
                              {0.65 * h.length, h.high * 1.06},
                              {h.length, h.low * 1.1}};
        // The second point is at a fixed 0.25 s while the third scales with the length, so a howl
        // must last more than about 0.84 s for the points to stay in order. Voicing is zero at
        // both ends, so the howl fades in and out.
        voice.voicing = Contour{
            {0.0, 0.0}, {0.25, 0.7}, {0.3 * h.length, 1.0}, {0.8 * h.length, 0.9}, {h.length, 0.0}};
        voice.breath = Contour{{0.0, 0.1}, {h.length, 0.05}};
        voice.vowel = VowelPath{{0.0, 'u'}, {0.3 * h.length, 'o'}, {h.length, 'u'}};
        Random howlRandom = random.Fork("howl" + std::to_string(k));
        Signal s = RenderVoice(voice, h.length + 0.05, howlRandom);
        // Distance is made by dulling the far howl before mixing; the echo and reverb afterwards
        // are shared by both.
        if (h.far) {
            Darken(s, 2500.0);
        }
        MixAtPeak(out, s, h.at, h.level);
    }
    AddEcho(out, 0.45, 0.3, 0.25, 2000.0);
    AddReverb(out, Room{.size = 0.95, .damping = 0.45, .wet = 0.3, .dry = 1.0, .predelay = 0.04});
    return out;
}

Signal CowMoo(Random& random) {
    // "Mmmooooo": a big tract opening from the closed hum to a wide "oo-aw", a short second moo.
    const double seconds = 3.9;
    Signal out = Silence(seconds);
    // Read in parallel with `starts`: the first moo ends at 2.21 s, the second runs from 2.7 to
    // 3.7 s, inside the 3.9 s of the signal.
    const double lengths[] = {2.2, 1.0};
    const double starts[] = {0.01, 2.7};
    for (int k = 0; k < 2; ++k) {
        const double length = lengths[k];
        VoiceParams voice;
        voice.tract = 0.75;
        voice.openQuotient = 0.4;
        voice.jitter = 0.02;
        voice.roughness = 0.3;
        voice.shimmer = 0.08;
        voice.nasal = 0.15;
        const double base = k == 0 ? 135.0 : 150.0;
        // With the first moo's base of 135 Hz this goes from 115 Hz up to 162 at 0.66 s, then down
        // through 142 to 108 at 2.2 s.
        voice.pitch = Contour{{0.0, base * 0.85},
                              {0.3 * length, base * 1.2},
                              {0.75 * length, base * 1.05},
                              {length, base * 0.8}};
        voice.voicing = Contour{{0.0, 0.0},
                                {0.15 * length, 0.8},
                                {0.4 * length, 1.0},
                                {0.85 * length, 0.8},
                                {length, 0.0}};
        voice.breath = Contour{{0.0, 0.05}, {length, 0.15}};
        // The path starts on the closed hum and reaches 'u' after a fifth of the moo, 0.44 s in
        // the first. Voicing is already at 0.8 by 0.15 of the length, so the hum is heard before
        // the mouth opens.
        voice.vowel =
            VowelPath{{0.0, 'm'}, {0.2 * length, 'u'}, {0.5 * length, 'o'}, {0.9 * length, 'a'}};
        Random mooRandom = random.Fork("moo" + std::to_string(k));
        Signal s = RenderVoice(voice, length + 0.02, mooRandom);
        MixAtPeak(out, s, starts[k], (k == 0 ? 1.0 : 0.8));
    }
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal PigOink(Random& random) {
    // Nasal grunts in pairs, "oink-oink", between snuffling snorts.
    const double seconds = 3.0;
    VoiceParams voice;
    voice.tract = 0.9;
    voice.openQuotient = 0.35;
    voice.jitter = 0.1;
    voice.roughness = 0.55;
    voice.shimmer = 0.25;
    voice.nasal = 0.6;
    Utterance pig(voice);
    // The closest starts are 0.25 s apart and a grunt lasts at most 0.22 s, so grunts do not run
    // into one another.
    const double grunts[] = {0.01, 0.27, 1.05, 1.3, 1.55, 2.3};
    for (double at : grunts) {
        // The wobble is drawn before the length; swapping the two lines would change the sound of
        // the pig.
        const double wobble = random.Uniform(0.9, 1.12);
        const double length = random.Uniform(0.16, 0.22);
        Syllable s;
        s.start = at;
        s.length = length;
        s.pitch = 170.0 * wobble;
        s.peak = 230.0 * wobble;
        s.end = 140.0 * wobble;
        s.peakAt = 0.3;
        s.onset = 'o';
        s.vowel = 'u';
        s.level = 1.0;
        s.breath = 0.5;
        s.attack = 0.015;
        s.release = 0.06;
        pig.Add(s);
    }
    // The snorts are placed in the gaps: the second grunt is over by 0.49 s, the fifth by 1.77 s
    // and the last by 2.52 s. They have to be added before `Render`.
    pig.Breath(0.6, 0.25, 0.9, 'm');
    pig.Breath(1.85, 0.2, 0.8, 'm');
    pig.Breath(2.62, 0.25, 0.9, 'm');
    Signal out = pig.Render(seconds, random);
    AddReverb(out, Room{.size = 0.4, .damping = 0.6, .wet = 0.12, .dry = 1.0, .predelay = 0.008});
    return out;
}

}  // namespace sfx
