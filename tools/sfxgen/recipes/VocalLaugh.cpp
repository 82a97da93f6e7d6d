// Vocal family, laughs of one person: evil, sinister, silly, and babies'.
#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/Filter.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {

// One long "mwa" ending at 0.43 s, then seven "ha"s from 0.5 s, all on a single Utterance so they
// share one voice. The last "ha" is over by about 2.7 s even with the longest wobbles, which
// leaves the rest of the 4.2 s for the hall to ring.
Signal EvilLaugh(Random& random) {
    // "Mwa-ha-ha-ha": a slow, deep, chest-voiced laugh, first rising into it and then falling
    // away, in a stone hall.
    const double seconds = 4.2;
    VoiceParams voice;
    voice.tract = 0.93;
    voice.openQuotient = 0.45;
    voice.jitter = 0.02;
    voice.roughness = 0.3;
    voice.shimmer = 0.08;
    Utterance laugh(voice);
    Syllable mwa;
    mwa.start = 0.01;
    mwa.length = 0.42;
    mwa.pitch = 95.0;
    mwa.peak = 150.0;
    mwa.end = 135.0;
    mwa.peakAt = 0.6;
    mwa.level = 0.9;
    mwa.onset = 'm';
    mwa.vowel = 'a';
    mwa.attack = 0.06;
    mwa.release = 0.08;
    laugh.Add(mwa);
    double t = 0.5;
    const int ha = 7;
    for (int k = 0; k < ha; ++k) {
        const double progress = static_cast<double>(k) / (ha - 1);
        const double wobble = random.Uniform(0.95, 1.05);
        // The laugh slows as it sinks: before the wobble, the period grows from 0.27 s to about
        // 0.34 s.
        const double period = 0.27 * wobble * (1.0 + 0.25 * progress);
        Syllable s;
        s.start = t;
        s.aspirate = 0.07;
        s.length = 0.85 * period;
        // Falls by equal ratios from 160 Hz through about 126 Hz at the fourth "ha" to 99 Hz at
        // the seventh.
        const double pitch = 160.0 * std::pow(0.62, progress);
        s.pitch = pitch * 1.05;
        s.peak = pitch * 1.12;
        s.end = pitch * 0.88;
        s.level = 1.0 - 0.35 * progress;
        s.onset = 'x';
        s.vowel = 'a';
        s.breath = 0.12;
        s.attack = 0.02;
        s.release = 0.06;
        laugh.Add(s);
        t += period;
    }
    Signal out = laugh.Render(seconds, random);
    AddReverb(out, Room{.size = 0.75, .damping = 0.35, .wet = 0.25, .dry = 1.0, .predelay = 0.03});
    return out;
}

// Two bouts of five and six syllables on one voice, then a breath through the nose. With each
// wobble at its longest the breath ends at about 2.58 s, just inside the 2.6 s rendered, so more
// syllables or longer periods need a longer `seconds`.
Signal SinisterSnicker(Random& random) {
    // "Heh-heh-heh" through the nose and teeth: short, breathy, held back.
    const double seconds = 2.6;
    VoiceParams voice;
    voice.tract = 1.0;
    voice.openQuotient = 0.7;
    voice.jitter = 0.015;
    voice.nasal = 0.45;
    voice.roughness = 0.15;
    Utterance snicker(voice);
    double t = 0.01;
    for (int bout = 0; bout < 2; ++bout) {
        const int count = bout == 0 ? 5 : 6;
        for (int k = 0; k < count; ++k) {
            const double wobble = random.Uniform(0.9, 1.1);
            const double period = 0.15 * wobble;
            Syllable s;
            s.start = t;
            s.aspirate = 0.05;
            // Even the shortest period, 0.135 s, gives 0.108 s here, more than the 0.095 s that
            // aspirate, attack and release take up, so Add doesn't stretch the syllable.
            s.length = 0.8 * period;
            const double pitch = (bout == 0 ? 150.0 : 165.0) * (1.0 - 0.03 * k);
            s.pitch = pitch;
            s.peak = pitch * 1.08;
            s.end = pitch * 0.9;
            // Drops by a fixed step per syllable, to 0.35 at the sixth; a bout of 15 or more would
            // take it below zero.
            s.level = 0.55 - 0.04 * k;
            s.onset = 'e';
            s.vowel = 'e';
            s.breath = 0.6;
            s.attack = 0.015;
            s.release = 0.03;
            snicker.Add(s);
            t += period;
        }
        t += 0.3;
    }
    // `t` already includes the pause after the second bout, so this starts 0.1 s after the last
    // syllable's period.
    snicker.Breath(t - 0.2, 0.35, 0.35, 'm');
    Signal out = snicker.Render(seconds, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.005});
    return out;
}

// Mixes two separate Laugh bouts, each at peak 1. The first lasts at most about 0.92 s and the
// second enters at 0.95 s, so they don't overlap and the sum needs no further scaling.
Signal SillyGiggle(Random& random) {
    // "Hee-hee-hee, hihihi": a high giggle with a snort of breath between the bursts.
    LaughParams first;
    first.pitch = 420.0;
    first.fall = 0.8;
    first.tract = 1.2;
    first.vowel = 'i';
    first.syllables = 5;
    first.rate = 6.5;
    first.aspirate = 0.3;
    first.voiced = 0.45;
    first.decay = 0.75;
    first.inflection = 0.2;
    first.openQuotient = 0.55;
    first.inhale = false;
    Signal out = Silence(2.6);
    Random a = random.Fork("first");
    MixDb(out, Laugh(first, a), 0.0, 0.0);
    // Starts from a copy, so the tract, fall, decay and other settings not overridden below follow
    // any change to the first bout.
    LaughParams second = first;
    second.pitch = 470.0;
    second.syllables = 7;
    second.rate = 8.0;
    second.vowel = 'e';
    // The closing gasp ends by about 2.55 s at the latest, within the 2.6 s buffer.
    second.inhale = true;
    Random b = random.Fork("second");
    MixDb(out, Laugh(second, b), 0.95, 0.0);
    return out;
}

Signal BabyLaughter(Random& random) {
    // A baby's belly laugh: short high "ah-ha-ha" bursts with gasps of breath between them.
    Signal out = Silence(3.3);
    double t = 0.0;
    for (int bout = 0; bout < 3; ++bout) {
        LaughParams laugh;
        laugh.pitch = random.Uniform(430.0, 520.0);
        laugh.fall = random.Uniform(0.75, 0.95);
        laugh.tract = 1.55;
        laugh.vowel = bout == 1 ? '@' : 'a';
        laugh.syllables = random.Integer(3, 5);
        laugh.rate = random.Uniform(5.5, 7.0);
        laugh.aspirate = 0.25;
        laugh.voiced = 0.55;
        laugh.decay = 0.8;
        laugh.inflection = 0.25;
        laugh.openQuotient = 0.5;
        laugh.jitter = 0.03;
        laugh.inhale = true;
        Random part = random.Fork("bout" + std::to_string(bout));
        Signal s = Laugh(laugh, part);
        // The middle bout is the loudest; the outer two sit at about 0.85 of its peak.
        MixDb(out, s, t, bout == 1 ? 0.0 : -1.4);
        // The next bout starts 0.1 s before this one's buffer ends, over the 0.05 s of tail that
        // Laugh leaves and the last 0.05 s of the gasp's release.
        t += Seconds(s.size()) - 0.1;
    }
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

// Plays a fixed table of calls on one voice. The start times are absolute and in rising order, and
// each call ends before the next begins, as Utterance expects; only the pitch varies from one
// rendering to another.
Signal HappyBaby(Random& random) {
    // Excited babbling: "ah! ba-ba! eee!" with big leaps of pitch and squeals of delight.
    const double seconds = 3.6;
    VoiceParams voice;
    voice.tract = 1.55;
    voice.openQuotient = 0.5;
    voice.jitter = 0.025;
    voice.vibratoHz = 7.0;
    voice.vibratoCents = 30.0;
    Utterance babble(voice);
    struct Call {
        double start, length, pitch, peak, end;
        char onset, vowel;
        double level;
    };
    // b and d are the lips and tongue closing: a short silence and a low onset vowel.
    static constexpr Call kCalls[] = {
        {0.01, 0.32, 380, 560, 470, 'a', 'a', 0.8},  // "ah!"
        {0.45, 0.14, 420, 450, 400, 'm', 'a', 0.7},  // "ba"
        {0.63, 0.22, 430, 520, 380, 'm', 'a', 0.8},  // "ba!"
        {1.05, 0.6, 600, 950, 820, 'e', 'i', 0.9},   // squeal "eee!"
        {1.85, 0.16, 380, 420, 360, 'u', 'e', 0.6},  // "da"
        {2.05, 0.16, 390, 430, 360, 'u', 'e', 0.6},  // "da"
        {2.3, 0.45, 450, 700, 520, 'a', '@', 0.85},  // "aah!"
        {2.95, 0.4, 520, 820, 600, 'e', 'i', 0.7},   // little squeal
    };
    for (const Call& c : kCalls) {
        Syllable s;
        s.start = c.start;
        s.length = c.length;
        // One factor for all three pitches moves the whole call up or down and keeps its
        // intervals. The squeal's 950 Hz peak can reach about 998 Hz.
        const double wobble = random.Uniform(0.95, 1.05);
        s.pitch = c.pitch * wobble;
        s.peak = c.peak * wobble;
        s.end = c.end * wobble;
        s.peakAt = 0.4;
        s.onset = c.onset;
        s.vowel = c.vowel;
        s.level = c.level;
        s.breath = 0.12;
        s.attack = 0.02;
        // Scales with the call, so the 0.6 s squeal fades over 0.15 s and the 0.14 s "ba" over 35
        // ms.
        s.release = 0.25 * c.length;
        babble.Add(s);
    }
    // Begins 0.05 s after the last squeal ends and is over at 3.58 s, just before the end of the
    // render.
    babble.Breath(3.4, 0.18, 0.2, 'i');
    Signal out = babble.Render(seconds, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

}  // namespace sfx
