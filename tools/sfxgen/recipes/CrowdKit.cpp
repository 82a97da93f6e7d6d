/*
 * Synthesises the layers of an audience by summing many separately drawn people. Each person gets
 * a fork of the caller's random stream, named by kind and index, and all their traits and timings
 * come from it in a fixed order, so reordering draws changes the sound. Voices are described as
 * syllables or laugh bouts, rendered, and mixed in at a drawn time and level; hands are filtered
 * noise bursts repeated on a personal beat. An activity contour decides who claps when, and where
 * calls begin. The crowd builders normalise last, because a sum's peak depends on how many people
 * it holds.
 */
#include "recipes/CrowdKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "recipes/VocalKit.h"

namespace sfx {
namespace {

// Keeps a base pitch in Hz together with the matching tract value, so that a person's repeated
// calls or bouts sound like the same throat.
struct Person {
    double pitch;
    double tract;
};

// Speaking pitch and tract size of a random adult.
Person RandomAdult(Random& random) {
    // Pitch and tract are drawn from paired ranges that do not overlap: 95 to 150 Hz goes with
    // 0.95 to 1.05, and 185 to 270 Hz with 1.12 to 1.22.
    if (random.Chance(0.5)) {
        const double pitch = random.Uniform(95.0, 150.0);
        const double tract = random.Uniform(0.95, 1.05);
        return {pitch, tract};
    }
    const double pitch = random.Uniform(185.0, 270.0);
    const double tract = random.Uniform(1.12, 1.22);
    return {pitch, tract};
}

// Start time of a call: drawn until the activity at that time accepts it.
double ActiveTime(const Contour& activity, double latest, Random& random) {
    // Rejection sampling: a time is kept with a probability equal to its activity, so a moment at
    // 0.2 is chosen a fifth as often as one at 1. The limit on tries keeps a silent contour from
    // looping forever.
    for (int tries = 0; tries < 50; ++tries) {
        const double t = random.Uniform(0.0, latest);
        const double a = activity.At(t);
        if (random.Uniform() < a) {
            return t;
        }
    }
    // Reached when every try was refused, for instance with an activity of 0 throughout. The call
    // still happens, so activity shapes when people call, not how many calls there are.
    return random.Uniform(0.0, latest);
}

Signal Shout(const Person& person, double length, Random& random) {
    VoiceParams voice;
    voice.tract = person.tract;
    voice.openQuotient = 0.4;
    voice.jitter = 0.015;
    voice.roughness = random.Uniform(0.0, 0.25);
    voice.vibratoCents = random.Uniform(0.0, 40.0);
    Utterance u(voice);
    // Shouting lifts the speaking pitch: a 100 Hz speaker shouts around 150 to 190 Hz, and each
    // kind of call bends its contour around that value.
    const double pitch = person.pitch * random.Uniform(1.5, 1.9);
    const int kind = random.Integer(0, 3);
    Syllable s;
    s.start = 0.01;
    s.length = length;
    s.level = 1.0;
    s.breath = 0.15;
    s.attack = 0.04;
    s.release = 0.3 * length;
    switch (kind) {
        case 0:  // "woo": rounded lips, the pitch swooping up
            s.onset = 'u';
            s.vowel = 'u';
            s.pitch = pitch * 0.8;
            s.peak = pitch * 1.25;
            s.end = pitch * 0.9;
            s.peakAt = 0.4;
            break;
        case 1:  // "yeah"
            s.onset = 'i';
            s.vowel = '@';
            s.pitch = pitch;
            s.peak = pitch * 1.15;
            s.end = pitch * 0.8;
            s.peakAt = 0.25;
            break;
        case 2:  // "hey"
            s.onset = 'e';
            s.vowel = 'e';
            s.aspirate = 0.06;
            s.pitch = pitch * 1.05;
            s.peak = pitch * 1.1;
            s.end = pitch * 0.85;
            s.length = 0.6 * length;
            // The release must be worked out again from the shortened syllable. For a length of 1
            // s it becomes 0.18 s; the earlier 0.3 s would take up half of the 0.6 s call.
            s.release = 0.3 * s.length;
            break;
        default:  // a held "aah"
            s.onset = 'a';
            s.vowel = 'a';
            s.pitch = pitch;
            s.peak = pitch * 1.05;
            s.end = pitch * 0.9;
            break;
    }
    u.Add(s);
    Signal out = u.Render(length + 0.05, random);
    Normalize(out);
    return out;
}

// Takes no Person, since the pitch has its own range far above speech. With a draw of 1000 Hz it
// climbs from 750 to 1000 Hz and sinks to 850 Hz.
Signal Scream(double length, Random& random) {
    VoiceParams voice;
    voice.tract = random.Uniform(1.15, 1.25);
    voice.openQuotient = 0.35;
    voice.jitter = 0.02;
    voice.roughness = random.Uniform(0.1, 0.35);
    voice.vibratoHz = random.Uniform(5.5, 7.5);
    voice.vibratoCents = random.Uniform(40.0, 90.0);
    Utterance u(voice);
    const double pitch = random.Uniform(750.0, 1150.0);
    Syllable s;
    s.start = 0.01;
    s.length = length;
    s.pitch = pitch * 0.75;
    s.peak = pitch;
    s.end = pitch * 0.85;
    s.peakAt = 0.25;
    s.onset = 'a';
    s.vowel = random.Chance(0.5) ? 'i' : '@';
    s.breath = 0.12;
    s.attack = 0.05;
    s.release = 0.35 * length;
    u.Add(s);
    Signal out = u.Render(length + 0.05, random);
    Normalize(out);
    return out;
}

// Two fingers in the mouth: a breathy sine that rises, or falls in a wolf whistle.
Signal Whistle(double length, Random& random) {
    Signal out = Silence(length);
    Oscillator tone(Wave::Sine);
    Noise noise(random.Fork("whistle"));
    Biquad air;
    const double base = random.Uniform(2000.0, 2900.0);
    const bool wolf = random.Chance(0.5);
    air.Bandpass(base, 4.0);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double u = static_cast<double>(n) / static_cast<double>(out.size());
        double hz = base * (0.8 + 0.35 * SmoothStep(u * 3.0));
        // The rise is complete at a third of the length, so the fall starts from the same 1.15 and
        // the pitch does not jump. With a base of 2500 Hz the wolf whistle goes from 2000 up to
        // 2875 and down to 1500 Hz.
        if (wolf && u > 0.45) {
            hz = base * (1.15 - 0.55 * SmoothStep((u - 0.45) * 2.2));
        }
        const double env = SmoothStep(u * 12.0) * SmoothStep((1.0 - u) * 6.0);
        out[n] = env * (tone.Next(hz) + 0.15 * air.Process(noise.White()));
    }
    return out;
}

}  // namespace

// One noise burst feeds two filters, a band around the cupped hands' resonance and a highpassed
// snap scaled by `brightness`, while a 2 ms half sine excites a low palm resonance. Normalising at
// the end means the weights set only the balance, and loudness is left to the caller.
Signal Clap(double centerHz, double q, double t60, double brightness, Random& random) {
    const double seconds = t60 * 1.1 + 0.002;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("clap"));
    Biquad cupped;
    cupped.Bandpass(centerHz, q);
    Biquad snap;
    snap.Highpass(2500.0, 0.7);
    Resonator palm;
    palm.Set(random.Uniform(180.0, 320.0), 0.02);
    const double attack = random.Uniform(0.0003, 0.0009);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double x = noise.White() * Strike(t, attack, t60);
        const double thump = t < 0.002 ? std::sin(kPi * t / 0.002) : 0.0;
        out[n] = cupped.Process(x) * 1.5 + brightness * 0.35 * snap.Process(x) +
                 0.008 * palm.Process(thump);
    }
    Normalize(out);
    return out;
}

Signal Applause(const ApplauseParams& params, Random& random) {
    Signal out = Silence(params.seconds);
    for (int c = 0; c < params.clappers; ++c) {
        Random hand = random.Fork("clapper" + std::to_string(c));
        const double threshold = hand.Uniform(0.02, 0.98);
        const double rateScale = hand.Uniform(1.0 - params.spread, 1.0 + params.spread);
        const double rate = params.rate * rateScale;
        const double center = hand.Uniform(750.0, 2300.0);
        const double q = hand.Uniform(0.9, 2.2);
        const double t60 = hand.Uniform(0.025, 0.06);
        const double distance = hand.Uniform(params.nearest, 1.0);
        const double level = 1.0 - 0.75 * distance;
        OnePole air(9000.0 - 5500.0 * distance);
        // A random offset within one period keeps the clappers from starting in step.
        double t = hand.Uniform(0.0, 1.0 / rate);
        Signal hands = Silence(params.seconds);
        while (t < params.seconds - 0.05) {
            const double a = params.activity.At(t);
            if (a > threshold) {
                const double wobble = hand.Uniform(0.85, 1.15);
                const double loud = hand.Uniform(0.7, 1.0);
                Signal clap = Clap(center * wobble, q, t60, 1.0 - distance, hand);
                // The square root softens the effect of activity on loudness: at 0.25 a clap still
                // has half its amplitude.
                MixInto(hands, clap, t, loud * level * std::sqrt(a));
            }
            const double step = hand.Normal(1.0, 0.07);
            // Time advances even when no clap sounds, so a clapper rejoins on their own beat. The
            // floor of 0.6 keeps the gap positive, which lets the loop end; this also needs a
            // positive rate and a spread below 1.
            t += std::max(0.6, step) / rate;
        }
        for (double& x : hands) {
            x = air.Process(x);
        }
        MixInto(out, hands, 0.0);
    }
    Normalize(out);
    return out;
}

Signal Cheer(const CheerParams& params, Random& random) {
    Signal out = Silence(params.seconds);
    // No call starts in the last second, which leaves calls time to ring out. The floor keeps the
    // range usable for layers shorter than 1.1 s.
    const double latest = std::max(0.1, params.seconds - 1.0);
    for (int v = 0; v < params.voices; ++v) {
        Random person = random.Fork("cheer" + std::to_string(v));
        const Person who = RandomAdult(person);
        const int calls = person.Integer(1, 3);
        for (int c = 0; c < calls; ++c) {
            // Time, length and level are drawn into locals before the call to Shout, because C++
            // does not fix the order in which arguments are evaluated and Shout draws from the
            // same stream.
            const double at = ActiveTime(params.activity, latest, person);
            const double length = person.Uniform(0.45, 1.1);
            const double level = person.Uniform(0.3, 1.0);
            MixInto(out, Shout(who, length, person), at, level);
        }
    }
    for (int v = 0; v < params.screamers; ++v) {
        Random person = random.Fork("scream" + std::to_string(v));
        const double at = ActiveTime(params.activity, latest, person);
        const double length = person.Uniform(0.7, 1.4);
        const double level = person.Uniform(0.5, 1.0);
        MixInto(out, Scream(length, person), at, level);
    }
    for (int v = 0; v < params.whistlers; ++v) {
        Random person = random.Fork("whistle" + std::to_string(v));
        const double at = ActiveTime(params.activity, latest, person);
        const double length = person.Uniform(0.5, 0.9);
        // A linear gain of 0.05, about -26 dB, far below the shouts' 0.3 to 1.0: a near-pure tone
        // at that height cuts through easily.
        MixInto(out, Whistle(length, person), at, 0.05);
    }
    Normalize(out);
    return out;
}

Signal Murmur(int people, double seconds, Random& random) {
    Signal out = Silence(seconds);
    static constexpr char kVowels[] = {'a', 'e', 'i', 'o', 'u', '@', 'x'};
    for (int p = 0; p < people; ++p) {
        Random person = random.Fork("talker" + std::to_string(p));
        const Person who = RandomAdult(person);
        VoiceParams voice;
        voice.tract = who.tract;
        voice.openQuotient = 0.65;
        Utterance talk(voice);
        double t = person.Uniform(0.0, 0.3);
        while (t < seconds - 0.2) {
            Syllable s;
            s.start = t;
            s.length = person.Uniform(0.09, 0.22);
            const double inflect = person.Uniform(0.85, 1.2);
            s.pitch = who.pitch * inflect;
            s.peak = s.pitch * 1.05;
            s.end = s.pitch * 0.92;
            // The upper bound is the last index of kVowels and must change along with the table.
            s.onset = kVowels[person.Integer(0, 6)];
            s.vowel = kVowels[person.Integer(0, 6)];
            s.level = person.Uniform(0.4, 1.0);
            s.aspirate = person.Chance(0.3) ? 0.03 : 0.0;
            talk.Add(s);
            // Syllables normally follow 0.02 s apart; about one in five is followed by a longer
            // pause, which breaks the run into phrases.
            t += s.length + (person.Chance(0.2) ? person.Uniform(0.15, 0.5) : 0.02);
        }
        const double level = person.Uniform(0.5, 1.0);
        MixInto(out, talk.Render(seconds, person), 0.0, level);
    }
    // Voices across a room: no one close enough to be understood.
    Darken(out, 2500.0);
    // This has to come after Darken, since filtering changes the peak.
    Normalize(out);
    return out;
}

Signal LaughingCrowd(const LaughingCrowdParams& params, Random& random) {
    Signal out = Silence(params.seconds);
    static constexpr char kLaughVowels[] = {'a', 'a', 'e', 'o', '@', 'x'};
    for (int p = 0; p < params.laughers; ++p) {
        Random person = random.Fork("laugher" + std::to_string(p));
        const Person who = RandomAdult(person);
        double t = person.Uniform(0.0, params.onsetSpread);
        // A laugher's opening bout is longer, louder and always of the default kind; later ones
        // are shorter, scaled by 0.7 and may be breathed or snorted.
        bool first = true;
        while (t < params.seconds - 0.6) {
            LaughParams laugh;
            laugh.pitch = who.pitch * person.Uniform(1.3, 1.9) * (0.8 + 0.3 * params.intensity);
            laugh.tract = who.tract;
            laugh.vowel = kLaughVowels[person.Integer(0, 5)];
            laugh.syllables = person.Integer(first ? 5 : 3, first ? 10 : 7);
            laugh.rate = person.Uniform(4.2, 5.8);
            laugh.speedup = person.Uniform(0.85, 1.05);
            laugh.fall = person.Uniform(0.65, 0.9);
            laugh.aspirate = person.Uniform(0.25, 0.45);
            laugh.voiced = person.Uniform(0.35, 0.55);
            laugh.decay = person.Uniform(0.4, 0.8);
            laugh.roughness = person.Uniform(0.0, 0.3) * params.intensity;
            laugh.openQuotient = 0.6 - 0.2 * params.intensity;
            laugh.inhale = person.Chance(0.6);
            // Not everyone laughs aloud all the time: some bouts are breathed, some snorted.
            const double style = person.Uniform();
            // One draw splits the later bouts: 22% unvoiced, the next 12% snorted, and the
            // remaining 66% left as they are.
            if (!first && style < 0.22) {
                laugh.bout = Bout::Unvoiced;
            } else if (!first && style < 0.34) {
                laugh.bout = Bout::Snort;
            }
            const double level = person.Uniform(0.4, 1.0) * (first ? 1.0 : 0.7);
            Signal bout = Laugh(laugh, person);
            MixDb(out, bout, t, GainToDb(level));
            // Moving on by the whole rendered bout plus a breath keeps one person's bouts from
            // overlapping.
            t += Seconds(bout.size()) + person.Uniform(0.05, 0.5);
            first = false;
        }
    }
    Normalize(out);
    return out;
}

}  // namespace sfx
