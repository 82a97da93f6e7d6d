/*
 * Synthesizes single notes and drum strokes as mono-style building blocks and lays them on a time
 * line. Play turns beats into seconds, calls one instrument per note and mixes the result into the
 * caller's signal. The instruments shape oscillators, filtered noise or struck modes with an
 * envelope, and each ends by normalizing to the velocity, so a recipe can balance parts in
 * decibels whatever their timbre. Nothing is kept between calls except the position of the
 * caller's Random, so the order of calls matters to the instruments that draw from it.
 */
#include "recipes/MusicKit.h"

#include <algorithm>
#include <cmath>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Modal.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/CrowdKit.h"

namespace sfx {

// The tempo must not be zero. At 132 bpm a beat is about 0.455 s; at 60 bpm beats and seconds are
// the same, which IntroStinger uses to write its stab in seconds.
double BeatSeconds(double bpm) {
    return 60.0 / bpm;
}

// Notes are added on top of each other, so equal start beats make a chord and the list needs no
// sorting. All of them share one random stream in list order: inserting a note can change the
// sound of those after it.
void Play(Signal& out, double bpm, double startSeconds, const std::vector<Note>& notes,
          Instrument instrument, double db, Random& random) {
    const double beat = BeatSeconds(bpm);
    for (const Note& note : notes) {
        // The length passed on is the written one; many instruments add a release or ring longer,
        // so tails overlap the next note.
        Signal s = instrument(MidiHz(note.midi), note.beats * beat, note.velocity, random);
        // The velocity is already in the peak of the note, so the two levels add up: velocity 0.8
        // is about -1.9 dB, and in a part at -8.6 dB it peaks near -10.5 dB.
        MixDb(out, s, startSeconds + note.beat * beat, db);
    }
}

Signal Brass(double hz, double seconds, double velocity, Random& random) {
    // Lips buzzing into a horn: two slightly detuned saws, the filter opening with the breath
    // (the "blat" of the attack), vibrato arriving late on long notes.
    const double release = 0.12;
    // The release needs its own room after the held part, or the note would be cut off with a
    // click.
    Signal out = Silence(seconds + release);
    // Separate draws keep the two saws, and the notes of a chord, from all starting alike.
    Oscillator a(Wave::Saw, random.Uniform());
    Oscillator b(Wave::Saw, random.Uniform());
    Biquad bell;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double env = Adsr(t, 0.035, 0.12, 0.8, release, seconds);
        // Retuning the filter every 16 samples saves work. The test holds at n = 0, so the filter
        // is set before its first sample.
        if (n % 16 == 0) {
            // Middle C (261.6 Hz) at full velocity opens from about 692 Hz at envelope 0 to about
            // 2262 Hz at envelope 1. At velocity 0.5 it only reaches about 1477 Hz, so soft notes
            // are darker.
            bell.Lowpass(hz * (1.5 + 6.0 * env * velocity) + 300.0, 1.1);
        }
        // The vibrato fades in between 0.35 and 0.65 s and reaches 0.4 percent, about 7 cents
        // either way.
        const double vibrato =
            1.0 + 0.004 * SmoothStep((t - 0.35) / 0.3) * std::sin(kTwoPi * 5.2 * t);
        // The second saw is about 5 cents sharp, which makes a slow beat: roughly 0.8 Hz at middle
        // C.
        const double x = a.Next(hz * vibrato) + b.Next(hz * vibrato * 1.003);
        out[n] = env * bell.Process(0.5 * x);
    }
    // Normalizing comes last, so the filter's effect on loudness is cancelled and velocity alone
    // sets the peak.
    Normalize(out, velocity);
    return out;
}

// Velocity only scales this voice and nothing is drawn from the stream, so equal arguments give
// equal samples.
Signal ChipLead(double hz, double seconds, double velocity, Random& random) {
    (void)random;
    const double release = 0.03;
    Signal out = Silence(seconds + release);
    Oscillator square(Wave::Square);
    square.SetPulseWidth(0.25);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double env = Adsr(t, 0.004, 0.08, 0.6, release, seconds);
        const double vibrato =
            1.0 + 0.008 * SmoothStep((t - 0.25) / 0.2) * std::sin(kTwoPi * 6.0 * t);
        out[n] = env * square.Next(hz * vibrato);
    }
    Normalize(out, velocity);
    return out;
}

// A bare triangle without filter or vibrato; as in ChipLead, velocity changes the level and not
// the tone.
Signal ChipBass(double hz, double seconds, double velocity, Random& random) {
    (void)random;
    const double release = 0.03;
    Signal out = Silence(seconds + release);
    Oscillator tri(Wave::Triangle);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        out[n] = Adsr(t, 0.004, 0.05, 0.9, release, seconds) * tri.Next(hz);
    }
    Normalize(out, velocity);
    return out;
}

Signal PluckedString(double hz, double seconds, double velocity, Random& random) {
    // The extra 0.3 s is the room for the fade below; change both together. Velocity also moves
    // one Pluck parameter from 0.35 to 0.75.
    Signal out = Pluck(hz, seconds + 0.3, 0.35 + 0.4 * velocity, 1.2, random);
    // Damped by the fretting hand at the end of the note.
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // A straight fade: 0.15 s after the end of the note the gain is 0.5. The max keeps it from
        // going negative and flipping the sign past the fade.
        out[n] *= t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / 0.3);
    }
    Normalize(out, velocity);
    return out;
}

// The bar rings for a fixed 0.7 s whatever length the note asks for, so quick notes ring into each
// other.
Signal Marimba(double hz, double seconds, double velocity, Random& random) {
    (void)random;
    (void)seconds;
    // Each mode is frequency, decay time and gain. Only the upper two follow velocity, so a soft
    // stroke is closer to a pure tone.
    const std::vector<Mode> bar = {
        {hz, 0.5, 1.0}, {hz * 3.93, 0.15, 0.3 * velocity}, {hz * 9.2, 0.05, 0.1 * velocity}};
    Signal out = Strike(bar, 0.0015, 0.7);
    Normalize(out, velocity);
    return out;
}

// Rings for a fixed 1.3 s and leaves the random stream untouched. The contact is 0.4 ms against
// the marimba's 1.5 ms, for a brighter attack.
Signal Glockenspiel(double hz, double seconds, double velocity, Random& random) {
    (void)random;
    (void)seconds;
    const std::vector<Mode> bar = {{hz, 1.2, 1.0},
                                   {hz * 2.76, 0.5, 0.35 * velocity},
                                   {hz * 5.40, 0.25, 0.2 * velocity},
                                   {hz * 8.93, 0.12, 0.1 * velocity}};
    Signal out = Strike(bar, 0.0004, 1.3);
    Normalize(out, velocity);
    return out;
}

Signal BassPluck(double hz, double seconds, double velocity, Random& random) {
    const double release = 0.08;
    Signal out = Silence(seconds + release);
    Oscillator body(Wave::Saw, random.Uniform());
    Biquad tone;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        if (n % 16 == 0) {
            // The cutoff falls from ten times the pitch towards twice the pitch at full velocity.
            // For F at 87.3 Hz that is 873 Hz at the start and about 431 Hz after 80 ms.
            tone.Lowpass(hz * (2.0 + 8.0 * velocity * std::exp(-t / 0.08)), 0.9);
        }
        const double env = Adsr(t, 0.003, 0.25, 0.55, release, seconds);
        out[n] = env * tone.Process(body.Next(hz));
    }
    Normalize(out, velocity);
    return out;
}

// The attack takes 0.35 s, so a note shorter than that never finishes its swell, yet it is still
// normalized to full velocity.
Signal StringPad(double hz, double seconds, double velocity, Random& random) {
    // A section: three detuned saws, slow bow attack, a dark body.
    const double release = 0.5;
    Signal out = Silence(seconds + release);
    Oscillator voices[3] = {Oscillator(Wave::Saw, random.Uniform()), Oscillator(Wave::Saw, 0.33),
                            Oscillator(Wave::Saw, 0.71)};
    const double detune[3] = {1.0, 1.004, 0.9965};
    Biquad body;
    // Set once, since the tone does not change during the note. The 5000 Hz cap is reached at 880
    // Hz with full velocity, and higher notes get no brighter.
    body.Lowpass(std::min(5000.0, hz * 5.0 + 600.0 * velocity), 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double env = Adsr(t, 0.35, 0.2, 0.9, release, seconds);
        double x = 0.0;
        for (int v = 0; v < 3; ++v) {
            // Adding v shifts each voice's vibrato by one radian, so the three drift apart instead
            // of wobbling as one player.
            x += voices[v].Next(hz * detune[v] * (1.0 + 0.003 * std::sin(kTwoPi * 5.0 * t + v)));
        }
        out[n] = env * body.Process(x / 3.0);
    }
    Normalize(out, velocity);
    return out;
}

// The note length is ignored: each pluck lasts 0.45 s, so long written notes simply leave a gap.
Signal Pizzicato(double hz, double seconds, double velocity, Random& random) {
    (void)seconds;
    Signal out = Pluck(hz, 0.45, 0.25 + 0.2 * velocity, 0.35, random);
    Normalize(out, velocity);
    return out;
}

// Each stroke rings for a fixed 1.4 s. In the EntranceFanfare roll the strokes come about 0.048 s
// apart, so many overlap and build up the level.
Signal Timpani(double hz, double seconds, double velocity, Random& random) {
    (void)seconds;
    (void)random;
    // Kettle drum modes: nearly harmonic thanks to the air in the kettle.
    const std::vector<Mode> head = {{hz, 1.2, 1.0},
                                    {hz * 1.5, 0.8, 0.5},
                                    {hz * 1.98, 0.5, 0.3},
                                    {hz * 2.44, 0.3, 0.2 * velocity},
                                    {hz * 0.6, 0.3, 0.4}};
    Signal out = Strike(head, 0.004, 1.4);
    Normalize(out, velocity);
    return out;
}

Signal Kick(double velocity, Random& random) {
    (void)random;
    Signal out = Silence(0.45);
    Oscillator body(Wave::Sine);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // The pitch drops from 160 Hz towards 50 Hz and is near 90 Hz after 30 ms; this fall gives
        // the thump.
        const double hz = 50.0 + 110.0 * std::exp(-t / 0.03);
        // This Strike takes the time and returns an envelope value; the overload taking modes
        // renders a whole signal.
        out[n] = Strike(t, 0.001, 0.35) * body.Next(hz);
    }
    // Clipping before normalizing keeps the amount of distortion the same at every velocity.
    SoftClip(out, 1.5);
    Normalize(out, velocity);
    return out;
}

Signal Snare(double velocity, Random& random, double rim) {
    const double seconds = 0.45;
    // The batter head: modes of a circular membrane (Bessel ratios), tuned by the draw of this
    // drum, the higher ones dying sooner.
    const double f = 182.0 * random.Uniform(0.98, 1.02);
    static constexpr double kRatios[] = {1.0,   1.594, 2.136, 2.296, 2.653,
                                         2.918, 3.156, 3.501, 3.600, 4.060};
    std::vector<Mode> head;
    for (int k = 0; k < 10; ++k) {
        // Decay runs from 0.32 s for the lowest mode to about 0.063 s for the tenth, and gain from
        // 1 to about 0.24.
        const double t60 = 0.32 / (1.0 + 0.45 * k);
        const double gain = 1.0 / (1.0 + 0.35 * k);
        head.push_back({f * kRatios[k], t60, gain});
    }
    // A harder stroke is a shorter contact: 2 ms soft, 1 ms full.
    const double contact = 0.002 - 0.001 * velocity;
    Signal membrane = Strike(head, contact, seconds);
    Normalize(membrane);

    // The wires: noise between 2 and 8 kHz, rolled off steeply over 10 kHz, sounding while the
    // bottom head moves and bouncing back against it a few times after the stroke.
    Signal wires = Silence(seconds);
    Noise noise(random.Fork("wires"));
    Biquad low;
    low.Highpass(2000.0, 0.7071);
    Biquad band;
    band.Lowpass(8000.0, 0.7071);
    Biquad top1;
    // These two Q values in series form a fourth-order Butterworth low-pass, falling 24 dB per
    // octave. Changing just one would spoil the flat response below the corner.
    top1.Lowpass(10000.0, 0.5412);
    Biquad top2;
    top2.Lowpass(10000.0, 1.3066);
    double bounces[4];
    double at = 0.0;
    for (double& b : bounces) {
        const double gap = random.Uniform(0.007, 0.014);
        // Gaps are summed, so the bounces stay in order: the first comes 7 to 14 ms after the
        // stroke, the fourth 28 to 56 ms.
        at += gap;
        b = at;
    }
    for (std::size_t n = 0; n < wires.size(); ++n) {
        const double t = Seconds(n);
        double env = Strike(t, 0.0015, 0.2);
        for (int k = 0; k < 4; ++k) {
            // Bounces weigh 0.5, 0.3, 0.18 and 0.108, each weaker than the last.
            env += 0.5 * std::pow(0.6, k) * Bump(t, bounces[k], 0.006);
        }
        wires[n] = env * top2.Process(top1.Process(band.Process(low.Process(noise.White()))));
    }
    Normalize(wires);

    // The stick itself: a short wooden knock.
    const std::vector<Mode> stick = {{2600.0, 0.012, 1.0}, {4100.0, 0.008, 0.5}};
    Signal tick = Strike(stick, 0.0006, 0.03);
    Normalize(tick);

    // The layers were each brought to peak 1 first, so the decibel figures below are true ratios
    // between them.
    Signal out = Silence(seconds);
    MixDb(out, membrane, 0.0, 0.0);
    // Softer strokes rattle less: -3 dB at velocity 1, -4.5 dB at 0.5.
    MixDb(out, wires, 0.0, -3.0 - 3.0 * (1.0 - velocity));
    MixDb(out, tick, 0.0, -14.0);
    // Skipping zero also avoids taking the logarithm of zero in GainToDb. A rim of 0.5 is about -6
    // dB.
    if (rim > 0.0) {
        // Stick and rim meeting: a bright metallic crack over the head.
        const std::vector<Mode> hoop = {
            {1450.0, 0.05, 1.0}, {3350.0, 0.035, 0.7}, {5200.0, 0.025, 0.5}, {7900.0, 0.015, 0.3}};
        Signal crack = Strike(hoop, 0.0004, 0.12);
        Normalize(crack);
        MixDb(out, crack, 0.0, GainToDb(rim));
    }
    Normalize(out, velocity);
    return out;
}

Signal HiHat(double velocity, bool open, Random& random) {
    // Six square waves at inharmonic ratios, high-passed: the clangour of two thin cymbals.
    const double t60 = open ? 0.45 : 0.06;
    Signal out = Silence(t60 + 0.02);
    static constexpr double kRatios[] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
    Oscillator metal[6] = {Oscillator(Wave::Square), Oscillator(Wave::Square),
                           Oscillator(Wave::Square), Oscillator(Wave::Square),
                           Oscillator(Wave::Square), Oscillator(Wave::Square)};
    Noise noise(random.Fork("hat"));
    Biquad high;
    high.Highpass(7000.0, 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        double x = 0.2 * noise.White();
        for (int k = 0; k < 6; ++k) {
            // The squares run from 424 to about 1741 Hz, far below the 7000 Hz high-pass, so
            // mostly their upper harmonics are heard.
            x += metal[k].Next(40.0 * kRatios[k] * 5.3) / 6.0;
        }
        out[n] = high.Process(x) * Strike(t, 0.0005, t60);
    }
    Normalize(out, velocity);
    return out;
}

Signal Crash(double velocity, Random& random) {
    const double seconds = 2.0;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("crash"));
    Biquad high;
    high.Highpass(3000.0, 0.6);
    Biquad shimmer;
    shimmer.Bandpass(6500.0, 1.5);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // One draw feeds both filters, so the bright wash and the slower shimmer come from the
        // same noise.
        const double w = noise.White();
        out[n] = 0.6 * high.Process(w) * Strike(t, 0.001, 1.8) +
                 0.4 * shimmer.Process(w) * Strike(t, 0.02, 1.2);
    }
    Normalize(out, velocity);
    return out;
}

Signal Tom(double hz, double velocity, Random& random) {
    Signal out = Silence(0.5);
    Oscillator body(Wave::Sine);
    Noise noise(random.Fork("tom"));
    Biquad skin;
    skin.Bandpass(hz * 4.0, 1.0);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // The pitch starts 30 percent sharp and settles quickly: a 100 Hz tom begins at 130 Hz and
        // is near 111 Hz after 20 ms.
        const double f = hz * (1.0 + 0.3 * std::exp(-t / 0.02));
        out[n] = body.Next(f) * Strike(t, 0.001, 0.35) +
                 0.2 * skin.Process(noise.White()) * Strike(t, 0.0005, 0.04);
    }
    Normalize(out, velocity);
    return out;
}

Signal WoodBlock(double hz, double velocity, Random& random) {
    (void)random;
    const std::vector<Mode> block = {{hz, 0.06, 1.0}, {hz * 2.6, 0.03, 0.4}};
    Signal out = Strike(block, 0.0008, 0.12);
    Normalize(out, velocity);
    return out;
}

Signal Shaker(double velocity, Random& random) {
    // The buffer and the bump below share the length 0.09 s and should be changed together.
    Signal out = Silence(0.09);
    Noise noise(random.Fork("shaker"));
    Biquad beads;
    beads.Bandpass(7000.0, 1.2);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        out[n] = beads.Process(noise.White()) * Bump(t, 0.0, 0.09);
    }
    Normalize(out, velocity);
    return out;
}

Signal HandClap(double velocity, Random& random) {
    // A few hands not quite together.
    Signal out = Silence(0.2);
    for (int k = 0; k < 3; ++k) {
        // The hands land within 0 to 3, 4 to 7 and 8 to 11 ms, so they never coincide.
        const double at = 0.004 * k + random.Uniform(0.0, 0.003);
        // Drawn in its own statement because C++ leaves the order of evaluating call arguments
        // open, and the sequence of draws must stay fixed.
        const double center = random.Uniform(1000.0, 1600.0);
        MixInto(out, Clap(center, 1.4, 0.07, 0.8, random), at);
    }
    Normalize(out, velocity);
    return out;
}

}  // namespace sfx
