// Vocal family, crying: a boy, a girl, a woman and a baby. Wails with a strained, breaking
// voice, sobs on the in-breath, sniffles.
#include <algorithm>
#include <cmath>

#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {
namespace {

struct CryVoice {
    double pitch;  // wailing pitch at its peak
    double tract;
    double breath;  // breathiness while voiced
    double strain;  // roughness of the voice
    char vowel;
};

VoiceParams CryingVoiceParams(const CryVoice& who) {
    VoiceParams voice;
    voice.tract = who.tract;
    voice.openQuotient = 0.45;
    voice.jitter = 0.025;
    voice.shimmer = 0.1;
    voice.drift = 0.05;
    voice.roughness = who.strain;
    voice.vibratoHz = 6.5;
    voice.vibratoCents = 45.0;
    return voice;
}

// "Waaah": a rise from the w, a long sinking wail, and the voice breaking at the end.
void Wail(Utterance& u, const CryVoice& who, double start, double length, double level) {
    Syllable s;
    s.start = start;
    s.length = length;
    s.pitch = who.pitch * 0.75;
    s.peak = who.pitch;
    s.end = who.pitch * 0.68;
    s.peakAt = 0.22;
    s.onset = 'u';
    s.vowel = who.vowel;
    s.level = level;
    s.breath = who.breath;
    s.attack = 0.06;
    s.release = 0.25 * length;
    u.Add(s);
}

// Sobs on the in-breath: short catches of voice, "uh-uh-uh".
double Sobs(Utterance& u, const CryVoice& who, double start, int count, Random& random) {
    double t = start;
    for (int k = 0; k < count; ++k) {
        const double wobble = random.Uniform(0.85, 1.15);
        Syllable s;
        s.start = t;
        s.length = 0.1 * wobble;
        s.aspirate = 0.03;
        s.pitch = who.pitch * 0.9;
        s.peak = who.pitch * 1.0;
        s.end = who.pitch * 0.8;
        s.onset = 'x';
        s.vowel = 'x';
        s.level = 0.45;
        s.breath = 0.6;
        s.attack = 0.01;
        s.release = 0.03;
        u.Add(s);
        t += 0.17 * wobble;
    }
    return t;
}

// The gasp before the next wail: a breath with a squeak of voice.
double Gasp(Utterance& u, const CryVoice& who, double start, double length) {
    Syllable s;
    s.start = start;
    s.length = length;
    s.aspirate = 0.35 * length;
    s.pitch = who.pitch * 1.1;
    s.peak = who.pitch * 1.3;
    s.end = who.pitch * 1.2;
    s.onset = 'x';
    s.vowel = 'i';
    s.level = 0.12;
    s.breath = 3.0;
    s.attack = 0.04;
    s.release = 0.08;
    u.Add(s);
    return start + length;
}

}  // namespace

Signal BabyCrying(Random& random) {
    const CryVoice baby{500.0, 1.6, 0.1, 0.3, '@'};
    Utterance u(CryingVoiceParams(baby));
    double t = 0.01;
    for (int k = 0; k < 4; ++k) {
        const double length = random.Uniform(0.75, 1.05);
        const double level = random.Uniform(0.85, 1.0);
        Wail(u, baby, t, length, level);
        t += length + 0.04;
        t = Gasp(u, baby, t, 0.2) + 0.03;
    }
    Signal out = u.Render(t + 0.1, random);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

Signal BoyCrying(Random& random) {
    const CryVoice boy{360.0, 1.32, 0.2, 0.25, 'a'};
    Utterance u(CryingVoiceParams(boy));
    double t = 0.01;
    Wail(u, boy, t, 1.25, 1.0);
    t = Sobs(u, boy, t + 1.35, 3, random);
    t = Gasp(u, boy, t, 0.25);
    Wail(u, boy, t + 0.03, 1.5, 0.95);
    t = Sobs(u, boy, t + 1.6, 2, random);
    Signal out = u.Render(t + 0.15, random);
    AddReverb(out, Room{.size = 0.35, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.006});
    return out;
}

Signal GirlCrying(Random& random) {
    const CryVoice girl{430.0, 1.36, 0.25, 0.15, '@'};
    Utterance u(CryingVoiceParams(girl));
    double t = 0.01;
    Wail(u, girl, t, 1.1, 1.0);
    t = Gasp(u, girl, t + 1.15, 0.22);
    Wail(u, girl, t + 0.02, 0.7, 0.8);
    t = Sobs(u, girl, t + 0.8, 4, random);
    // Sniffles: two quick breaths in through the nose.
    u.Breath(t + 0.05, 0.14, 0.5, 'm');
    u.Breath(t + 0.25, 0.18, 0.45, 'm');
    t += 0.5;
    Wail(u, girl, t, 1.0, 0.9);
    Signal out = u.Render(t + 1.1, random);
    AddReverb(out, Room{.size = 0.35, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.006});
    return out;
}

Signal WomanCrying(Random& random) {
    // Sobbing more than wailing: breathy, broken, with sniffles.
    const CryVoice woman{280.0, 1.17, 0.45, 0.12, 'a'};
    VoiceParams voice = CryingVoiceParams(woman);
    voice.openQuotient = 0.65;
    voice.vibratoCents = 60.0;
    Utterance u(voice);
    double t = 0.01;
    t = Sobs(u, woman, t, 3, random);
    Wail(u, woman, t + 0.02, 1.3, 0.9);
    t = Sobs(u, woman, t + 1.4, 4, random);
    u.Breath(t + 0.05, 0.16, 0.45, 'm');
    u.Breath(t + 0.3, 0.2, 0.4, 'm');
    t += 0.6;
    Wail(u, woman, t, 1.1, 0.8);
    t = Sobs(u, woman, t + 1.2, 2, random);
    Signal out = u.Render(t + 0.2, random);
    AddReverb(out, Room{.size = 0.4, .damping = 0.5, .wet = 0.13, .dry = 1.0, .predelay = 0.008});
    return out;
}

}  // namespace sfx
