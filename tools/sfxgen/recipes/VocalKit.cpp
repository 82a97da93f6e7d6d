/*
 * Turns timed syllables and breaths into breakpoint curves for one voice, then renders them in a
 * single pass. Utterance gathers pitch, voicing, breath and vowel points in its params_, and
 * Render hands a copy of them to RenderVoice. Laugh and BlownKiss are built on it: they lay out a
 * schedule in seconds, add the events and scale the result to peak 1. LipSmack uses no voice at
 * all; it filters noise and clicks, and BlownKiss mixes it in where the lips open. The Random
 * passed in is drawn from in sequence, so reordering draws changes the sound.
 */
#include "recipes/VocalKit.h"

#include <algorithm>
#include <cmath>

#include "dsp/Filter.h"
#include "dsp/Noise.h"

namespace sfx {

// Keeps the timbre settings of `base` but replaces its pitch, voicing, breath and vowel curves, so
// a caller setting those four gets no effect.
Utterance::Utterance(const VoiceParams& base) : params_(base) {
    params_.pitch = Contour();
    params_.voicing = Contour(0.0);
    params_.breath = Contour(0.0);
    params_.vowel = VowelPath('x');
}

Utterance& Utterance::Add(const Syllable& s) {
    const double voicedAt = s.start + s.aspirate;
    // Stretches a syllable too short for its own phases, so the attack can't finish after the
    // release begins. With length 0.05, no aspirate, attack 0.02 and release 0.05, it ends 0.07 s
    // after its start.
    const double end = s.start + std::max(s.length, s.aspirate + s.attack + s.release);
    params_.pitch.Add(s.start, s.pitch);
    params_.pitch.Add(s.start + s.peakAt * (end - s.start), s.peak);
    params_.pitch.Add(end, s.end);

    params_.voicing.Add(voicedAt, 0.0);
    params_.voicing.Add(voicedAt + s.attack, s.level);
    params_.voicing.Add(end - s.release, 0.8 * s.level);
    params_.voicing.Add(end, 0.0);

    params_.breath.Add(s.start, 0.0);
    // Without an "h" this point would land on the same instant as the zero just added.
    if (s.aspirate > 0.0) {
        params_.breath.Add(s.start + 0.3 * s.aspirate, 0.6 * s.level);
    }
    params_.breath.Add(voicedAt + s.attack, s.breath * s.level);
    params_.breath.Add(end - s.release, s.breath * s.level);
    params_.breath.Add(end, 0.0);

    params_.vowel.Add(s.start, s.onset);
    // The glide from the onset takes 35% of the syllable, capped at 70 ms: 35 ms for a 0.1 s
    // syllable, the full 70 ms from 0.2 s up.
    params_.vowel.Add(s.start + std::min(0.07, 0.35 * (end - s.start)), s.vowel);
    params_.vowel.Add(end, s.vowel);
    return *this;
}

Utterance& Utterance::Breath(double start, double length, double level, char vowel) {
    params_.voicing.Add(start, 0.0);
    params_.breath.Add(start, 0.0);
    params_.breath.Add(start + 0.3 * length, level);
    params_.breath.Add(start + 0.7 * length, level);
    params_.breath.Add(start + length, 0.0);
    params_.vowel.Add(start, vowel);
    params_.vowel.Add(start + length, vowel);
    return *this;
}

Signal Utterance::Render(double seconds, Random& random) const {
    VoiceParams params = params_;
    // Breaths add no pitch points, so an utterance made of breaths alone arrives here with an
    // empty contour and gets a flat 120 Hz.
    if (params.pitch.Empty()) {
        params.pitch = Contour(120.0);
    }
    return RenderVoice(params, seconds, random);
}

Signal Laugh(const LaughParams& params, Random& random) {
    VoiceParams voice;
    voice.tract = params.tract;
    voice.jitter = params.jitter;
    voice.roughness = params.roughness;
    voice.openQuotient = params.openQuotient;
    voice.shimmer = 0.08;
    const bool snort = params.bout == Bout::Snort;
    const bool unvoiced = params.bout == Bout::Unvoiced;
    if (snort) {
        // Air forced out through the nose, the soft palate flapping.
        voice.nasal = 0.85;
        voice.roughness = std::max(params.roughness, 0.4);
        voice.frication = 1.6;
    }
    Utterance laugh(voice);

    const int n = std::max(1, params.syllables);
    double t = 0.01;
    for (int k = 0; k < n; ++k) {
        // Runs from 0 at the first syllable to 1 at the last; a single syllable stays at 0 instead
        // of dividing by zero.
        const double progress = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
        const double rate =
            params.rate * (1.0 + (params.speedup - 1.0) * progress) * (snort ? 1.3 : 1.0);
        const double wobble = random.Uniform(0.88, 1.12);
        const double period = wobble / rate;
        const double spread = random.Uniform(1.0 - params.spread, 1.0 + params.spread);
        // The fall is geometric, so the steps are equal ratios: before the spread, 200 Hz with a
        // fall of 0.8 over six syllables ends at 160 Hz.
        const double pitch =
            params.pitch * std::pow(params.fall, progress) * spread * (snort ? 0.6 : 1.0);
        const double loud = random.Uniform(0.8, 1.05);
        const double level = loud * (1.0 - (1.0 - params.decay) * progress);
        if (unvoiced) {
            // "hh": the same rhythm on breath alone, the mouth open on the vowel.
            laugh.Breath(t, (params.aspirate + params.voiced) * period, 0.9 * level, params.vowel);
            t += period;
            continue;
        }
        Syllable s;
        s.start = t;
        s.aspirate = params.aspirate * period;
        s.length = (params.aspirate + params.voiced) * period;
        s.pitch = pitch * (1.0 + 0.5 * params.inflection);
        s.peak = pitch * (1.0 + params.inflection);
        s.end = pitch * (1.0 - params.inflection);
        s.peakAt = 0.45;
        s.level = level;
        s.onset = 'x';
        s.vowel = snort ? 'm' : params.vowel;
        s.breath = params.breathiness;
        s.attack = 0.015;
        s.release = 0.035;
        laugh.Add(s);
        // The air does not stop between the syllables: a breath to the next "h".
        const double end = s.start + std::max(s.length, s.aspirate + s.attack + s.release);
        // The end above repeats the formula in Utterance::Add and must stay in step with it. The
        // gap turns negative when a stretched syllable overruns its period, and the test below
        // then skips the breath.
        const double gap = t + period - end;
        if (params.breathBetween > 0.0 && gap > 0.03) {
            laugh.Breath(end, gap, params.breathBetween * level, params.vowel);
        }
        t += period;
    }
    double seconds = t + 0.05;
    if (params.inhale) {
        const double gap = random.Uniform(0.08, 0.16);
        const double length = random.Uniform(0.28, 0.4);
        // The gasp after a laugh is a breath with a little squeak of voice in it.
        Syllable gasp;
        gasp.start = t + gap;
        gasp.length = length;
        gasp.aspirate = 0.4 * length;
        gasp.pitch = params.pitch * 1.4;
        gasp.peak = params.pitch * 1.7;
        gasp.end = params.pitch * 1.5;
        gasp.level = 0.12;
        gasp.onset = 'x';
        gasp.vowel = 'i';
        // Add multiplies this by the level, so the air reaches 2.5 * 0.12 = 0.3 against a voice of
        // 0.12.
        gasp.breath = 2.5;
        gasp.attack = 0.05;
        gasp.release = 0.1;
        laugh.Add(gasp);
        seconds = gasp.start + length + 0.05;
    }
    Signal out = laugh.Render(seconds, random);
    Normalize(out);
    return out;
}

Signal LipSmack(double brightness, Random& random) {
    const double seconds = 0.035;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("smack"));
    Biquad body;
    body.Bandpass(900.0 + 1800.0 * brightness, 1.2);
    Resonator pop;
    pop.Set(random.Uniform(280.0, 420.0), 0.02);
    OnePole soften(5000.0 + 6000.0 * brightness);
    // A few wet micro-clicks spread over the first milliseconds, the main release first.
    const int clicks = random.Integer(2, 4);
    Signal excitation = Silence(seconds);
    for (int c = 0; c < clicks; ++c) {
        const double at = c == 0 ? 0.0005 : random.Uniform(0.002, 0.012);
        const double level = c == 0 ? 1.0 : random.Uniform(0.2, 0.5);
        const std::size_t i = Samples(at);
        // Each click is half a sine 0.6 ms long, starting from zero so that it has no hard step at
        // its onset.
        for (std::size_t k = 0; k < Samples(0.0006) && i + k < excitation.size(); ++k) {
            excitation[i + k] += level * std::sin(kPi * static_cast<double>(k) / Samples(0.0006));
        }
    }
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double burst = noise.White() * Strike(t, 0.0005, 0.012);
        const double x = body.Process(burst * 0.8 + excitation[n] * 0.6);
        out[n] = soften.Process(x + 0.5 * pop.Process(excitation[n]));
    }
    Normalize(out);
    return out;
}

Signal BlownKiss(double pitch, double tract, double seconds, Random& random) {
    VoiceParams voice;
    voice.tract = tract;
    voice.jitter = 0.01;
    voice.openQuotient = 0.65;
    Utterance mwah(voice);
    // The hum behind closed lips, the smack as they open, then the open "ah" dying into breath.
    const double hum = 0.16 * seconds;
    const double smackAt = 0.03 + hum;
    Syllable m;
    m.start = 0.005;
    // Ends the hum 5 ms before the smack: for a one-second kiss at 0.185 s against 0.19 s. Below
    // about 0.19 s in all, Add would stretch the hum past that point.
    m.length = hum + 0.02;
    m.pitch = pitch * 0.9;
    m.peak = pitch;
    m.end = pitch * 1.05;
    m.level = 0.25;
    m.onset = 'm';
    m.vowel = 'm';
    m.attack = 0.04;
    m.release = 0.01;
    mwah.Add(m);
    Syllable ah;
    ah.start = smackAt;
    ah.length = 0.5 * seconds;
    ah.pitch = pitch * 1.15;
    ah.peak = pitch * 1.25;
    ah.end = pitch * 0.85;
    ah.peakAt = 0.2;
    ah.level = 0.8;
    ah.onset = 'u';
    ah.vowel = 'a';
    ah.breath = 0.35;
    ah.attack = 0.012;
    ah.release = 0.25 * seconds;
    mwah.Add(ah);
    mwah.Breath(smackAt + 0.4 * seconds, 0.3 * seconds, 0.25, 'a');
    Signal out = mwah.Render(seconds, random);
    Normalize(out);
    // The voice is at peak 1 by now, so -0.9 dB sets the smack at about 0.9 of it whatever the
    // pitch or length. The second Normalize brings the sum back to peak 1.
    MixDb(out, LipSmack(0.7, random), smackAt - 0.004, -0.9);
    Normalize(out);
    return out;
}

}  // namespace sfx
