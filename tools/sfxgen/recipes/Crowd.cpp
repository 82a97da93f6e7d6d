// Crowd family: audiences cheering, clapping, laughing and sighing.
#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/Space.h"
#include "recipes/CrowdKit.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {

// Each layer draws from its own named fork and arrives at peak 1, so the decibel figure given to
// MixDb is the true balance between cheering and clapping.
Signal CheersAndScreams(Random& random) {
    const double seconds = 5.5;
    // Cheer picks start times up to one second before the end, here 4.5 s, which is where this
    // contour stops. Its low value there thins out the late calls.
    const Contour activity{{0.0, 0.6}, {0.3, 1.0}, {3.4, 1.0}, {4.5, 0.3}};
    CheerParams cheer;
    cheer.voices = 26;
    cheer.screamers = 7;
    cheer.whistlers = 3;
    cheer.seconds = seconds;
    cheer.activity = activity;
    Random cheerRandom = random.Fork("cheer");
    Signal out = Cheer(cheer, cheerRandom);

    ApplauseParams hands;
    hands.clappers = 24;
    hands.seconds = seconds;
    // The hands stop completely: no clapper's threshold lies below 0.02, so an activity of 0
    // silences everybody.
    hands.activity = Contour{{0.0, 0.3}, {0.5, 1.0}, {3.8, 1.0}, {5.4, 0.0}};
    hands.nearest = 0.3;
    Random handRandom = random.Fork("hands");
    Signal claps = Applause(hands, handRandom);
    MixDb(out, claps, 0.0, -8.0);

    AddReverb(out, Room{.size = 0.75, .damping = 0.5, .wet = 0.22, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal CheeringApplause(Random& random) {
    const double seconds = 5.5;
    ApplauseParams hands;
    hands.clappers = 48;
    hands.seconds = seconds;
    hands.rate = 5.0;
    // Thresholds spread evenly from 0.02 to 0.98, so the opening 0.35 sets about a third of the 48
    // clappers going: (0.35 - 0.02) / 0.96 = 0.34. The closing 0.02 exceeds nobody's threshold.
    hands.activity = Contour{{0.0, 0.35}, {0.45, 1.0}, {3.5, 1.0}, {5.4, 0.02}};
    hands.nearest = 0.15;
    Random handRandom = random.Fork("hands");
    Signal out = Applause(hands, handRandom);

    CheerParams cheer;
    cheer.voices = 10;
    cheer.whistlers = 2;
    cheer.seconds = seconds;
    // The chance of accepting a start time drops to 0.2 by 3.0 s, so the shouts gather near the
    // beginning and the applause carries the rest.
    cheer.activity = Contour{{0.0, 1.0}, {1.5, 1.0}, {3.0, 0.2}};
    Random cheerRandom = random.Fork("cheer");
    Signal voices = Cheer(cheer, cheerRandom);
    MixDb(out, voices, 0.0, -9.1);

    AddReverb(out, Room{.size = 0.7, .damping = 0.45, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal SlightApplause(Random& random) {
    // A small audience clapping politely in a small room, soon stopping one by one.
    ApplauseParams hands;
    hands.clappers = 18;
    hands.seconds = 3.0;
    hands.rate = 3.6;
    hands.spread = 0.15;
    hands.activity = Contour{{0.0, 0.8}, {0.15, 1.0}, {1.1, 1.0}, {2.8, 0.0}};
    // Nobody sits close: distances run from 0.6 to 1, which gives levels from 0.55 down to 0.25
    // and a treble corner from 5700 down to 3500 Hz.
    hands.nearest = 0.6;
    Signal out = Applause(hands, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.55, .wet = 0.2, .dry = 1.0, .predelay = 0.006});
    return out;
}

Signal LittleLaughter(Random& random) {
    LaughingCrowdParams crowd;
    crowd.laughers = 5;
    crowd.seconds = 3.2;
    crowd.onsetSpread = 0.35;
    // A low intensity also lowers the pitch, here by a factor of 0.8 + 0.3 * 0.35 = 0.905 against
    // 1.1 for a roaring crowd.
    crowd.intensity = 0.35;
    Signal out = LaughingCrowd(crowd, random);
    AddReverb(out, Room{.size = 0.4, .damping = 0.5, .wet = 0.16, .dry = 1.0, .predelay = 0.01});
    return out;
}

Signal BurstingLaughter(Random& random) {
    LaughingCrowdParams crowd;
    crowd.laughers = 26;
    crowd.seconds = 4.8;
    crowd.onsetSpread = 0.25;
    crowd.intensity = 1.0;
    Random laughRandom = random.Fork("laughers");
    Signal out = LaughingCrowd(crowd, laughRandom);

    // Someone slapping the table, someone clapping along.
    ApplauseParams hands;
    hands.clappers = 6;
    hands.seconds = crowd.seconds;
    hands.rate = 3.0;
    hands.activity = Contour{{0.0, 0.2}, {0.6, 1.0}, {3.0, 0.8}, {4.5, 0.0}};
    Random handRandom = random.Fork("hands");
    Signal claps = Applause(hands, handRandom);
    MixDb(out, claps, 0.0, -10.5);

    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.015});
    return out;
}

Signal DisappointedAww(Random& random) {
    const double seconds = 3.0;
    Signal out = Silence(seconds);
    for (int v = 0; v < 20; ++v) {
        Random person = random.Fork("aww" + std::to_string(v));
        const bool man = person.Chance(0.5);
        const double pitchDraw = person.Uniform(0.0, 1.0);
        const double pitch = man ? 110.0 + 50.0 * pitchDraw : 200.0 + 80.0 * pitchDraw;
        VoiceParams voice;
        voice.tract = man ? 1.0 : 1.17;
        voice.openQuotient = 0.62;
        voice.jitter = 0.012;
        voice.vibratoCents = 15.0;
        Utterance u(voice);
        Syllable s;
        // The starts lie within 0.17 s of each other, so the group sighs almost as one. The latest
        // sigh ends by 0.18 + 1.9 = 2.08 s, leaving the tail to the murmur.
        s.start = person.Uniform(0.01, 0.18);
        s.length = person.Uniform(1.3, 1.9);
        // "Aww": a sympathetic rise, then a long sinking fall.
        s.pitch = pitch * 1.25;
        s.peak = pitch * 1.4;
        s.end = pitch * 0.8;
        s.peakAt = 0.18;
        s.onset = 'a';
        s.vowel = 'o';
        s.breath = 0.2;
        s.attack = 0.12;
        s.release = 0.6;
        u.Add(s);
        const double level = person.Uniform(0.5, 1.0);
        Signal aww = u.Render(seconds, person);
        Normalize(aww);
        MixDb(out, aww, 0.0, GainToDb(level));
    }
    Random talk = random.Fork("murmur");
    Signal murmur = Murmur(8, seconds, talk);
    for (std::size_t n = 0; n < murmur.size(); ++n) {
        // The murmur swells between 1.2 and 2.0 s, while the sighs sink, and fades to nothing over
        // the last half second.
        murmur[n] *=
            SmoothStep((Seconds(n) - 1.2) / 0.8) * SmoothStep((seconds - Seconds(n)) / 0.5);
    }
    // The sum of 20 voices has no fixed peak. Normalising it first makes the murmur's -12 dB a
    // real ratio, about a quarter of the sighs' peak.
    Normalize(out);
    MixDb(out, murmur, 0.0, -12.0);
    AddReverb(out, Room{.size = 0.65, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

}  // namespace sfx
