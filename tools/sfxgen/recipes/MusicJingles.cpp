// Music family, jingles: an entrance fanfare, an intro riser and hit, a game-over tune and a
// cartoon jingle. All tunes are our own.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/MusicKit.h"
#include "recipes/Recipes.h"

namespace sfx {

Signal EntranceFanfare(Random& random) {
    // Three brass voices in C: a triplet call, an answer, and a held chord over a timpani roll
    // and a cymbal.
    const double bpm = 112.0;
    const double beat = BeatSeconds(bpm);
    Signal out = Silence(4.6);
    const double t3 = 1.0 / 3.0;
    const std::vector<Note> lead = {{0.0, 0.3, 67},      {t3, 0.3, 67},          {2 * t3, 0.3, 67},
                                    {1.0, 1.4, 72},      {2.5, 0.45, 67},        {3.0, 0.3, 72},
                                    {3.0 + t3, 0.3, 76}, {3.0 + 2 * t3, 2.3, 79}};
    const std::vector<Note> second = {{0.0, 0.3, 64, 0.8},      {t3, 0.3, 64, 0.8},
                                      {2 * t3, 0.3, 64, 0.8},   {1.0, 1.4, 67, 0.8},
                                      {2.5, 0.45, 64, 0.8},     {3.0, 0.3, 67, 0.8},
                                      {3.0 + t3, 0.3, 72, 0.8}, {3.0 + 2 * t3, 2.3, 76, 0.8}};
    const std::vector<Note> low = {
        {1.0, 1.4, 48, 0.9}, {2.5, 0.45, 55, 0.8}, {3.0 + 2 * t3, 2.3, 48, 1.0}};
    Random brass = random.Fork("brass");
    Play(out, bpm, 0.005, lead, Brass, -6.7, brass);
    Play(out, bpm, 0.005, second, Brass, -8.6, brass);
    Play(out, bpm, 0.005, low, Brass, -7.6, brass);

    Random drums = random.Fork("drums");
    MixDb(out, Timpani(MidiHz(43), 1.0, 1.0, drums), 0.005 + 1.0 * beat, -9.1);
    for (double b = 2.5; b < 3.0 + 2 * t3; b += 0.09) {
        const double swell = 0.15 + 0.25 * (b - 2.5) / 1.2;
        MixInto(out, Timpani(MidiHz(43), 0.2, 0.6, drums), 0.005 + b * beat, swell / 0.6);
    }
    MixDb(out, Timpani(MidiHz(36), 1.0, 1.0, drums), 0.005 + (3.0 + 2 * t3) * beat, -5.2);
    MixDb(out, Crash(1.0, drums), 0.005 + (3.0 + 2 * t3) * beat, -8.2);
    AddReverb(out, Room{.size = 0.75, .damping = 0.45, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal IntroStinger(Random& random) {
    // A riser (noise sweeping up, a chord climbing an octave, a snare build) into one big hit.
    const double seconds = 4.4;
    const double hit = 2.3;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("riser"));
    Biquad sweep;
    Oscillator saws[3] = {Oscillator(Wave::Saw), Oscillator(Wave::Saw, 0.4),
                          Oscillator(Wave::Saw, 0.8)};
    const double chord[3] = {1.0, 1.5, 2.0};  // root, fifth, octave
    Biquad chordTone;
    for (std::size_t n = 0; n < Samples(hit); ++n) {
        const double t = Seconds(n);
        const double u = t / hit;
        if (n % 16 == 0) {
            sweep.Bandpass(300.0 * std::pow(20.0, u), 2.0);
            chordTone.Lowpass(400.0 + 4000.0 * u * u, 0.9);
        }
        const double root = MidiHz(48) * std::pow(2.0, u);
        double tone = 0.0;
        for (int k = 0; k < 3; ++k) {
            tone += saws[k].Next(root * chord[k]);
        }
        const double rise = 0.12 + 0.88 * u * u;
        out[n] = rise * (0.5 * sweep.Process(noise.White()) + 0.12 * chordTone.Process(tone));
    }
    Random drums = random.Fork("drums");
    // Snare build: quarters, eighths, sixteenths, thirty-seconds.
    double t = 0.6;
    while (t < hit - 0.02) {
        const double u = t / hit;
        MixDb(out, Snare(0.3 + 0.7 * u, drums), t, -4.2);
        t += u < 0.5 ? 0.2 : (u < 0.75 ? 0.1 : (u < 0.9 ? 0.05 : 0.025));
    }
    // The hit: kick, crash and a low brass stab on C.
    MixDb(out, Kick(1.0, drums), hit, -0.9);
    MixDb(out, Crash(1.0, drums), hit, -5.3);
    const std::vector<Note> stab = {
        {0.0, 1.2, 36}, {0.0, 1.2, 43}, {0.0, 1.2, 48}, {0.0, 1.2, 55}, {0.0, 1.2, 60}};
    Random brass = random.Fork("brass");
    Play(out, 60.0, hit, stab, Brass, -12.7, brass);
    AddReverb(out, Room{.size = 0.9, .damping = 0.4, .wet = 0.25, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal GameOver(Random& random) {
    // A chip-tune lament: a chromatic fall, a little turn, and a long low note bending down.
    const double bpm = 132.0;
    Signal out = Silence(3.4);
    const std::vector<Note> lead = {{0.0, 0.45, 72}, {0.5, 0.45, 71}, {1.0, 0.45, 70},
                                    {1.5, 0.9, 69},  {2.5, 0.22, 65}, {2.75, 0.22, 67},
                                    {3.0, 0.45, 64}, {3.5, 0.45, 62}, {4.0, 1.9, 60}};
    const std::vector<Note> bass = {
        {0.0, 0.9, 48}, {1.0, 0.9, 44}, {2.0, 0.9, 41}, {3.0, 0.9, 43}, {4.0, 1.9, 36}};
    Random chip = random.Fork("chip");
    Play(out, bpm, 0.005, lead, ChipLead, -13.0, chip);
    Play(out, bpm, 0.005, bass, ChipBass, -9.1, chip);
    // The last note sags like a dying battery.
    const double beat = BeatSeconds(bpm);
    Signal sag = Silence(3.4);
    Oscillator square(Wave::Square);
    square.SetPulseWidth(0.125);
    for (std::size_t n = Samples(0.005 + 4.0 * beat); n < sag.size(); ++n) {
        const double t = Seconds(n) - (0.005 + 4.0 * beat);
        const double hz = MidiHz(60) * std::pow(2.0, -std::max(0.0, t - 0.5) * 0.5);
        sag[n] = 0.12 * Adsr(t, 0.01, 0.1, 0.8, 0.2, 1.5) * square.Next(hz * 0.5);
    }
    MixInto(out, sag, 0.0);
    return out;
}

Signal CartoonJingle(Random& random) {
    // A bouncing tune in F for a cartoon: glockenspiel melody, plucked bass, wood-block ticks,
    // and a sparkling run up at the end.
    const double bpm = 132.0;
    const double beat = BeatSeconds(bpm);
    Signal out = Silence(6.6);
    const std::vector<Note> melody = {
        {0.0, 0.5, 72},    {0.5, 0.5, 69}, {1.0, 0.5, 72}, {1.5, 0.5, 77},  {2.0, 0.75, 76},
        {2.75, 0.25, 74},  {3.0, 1.0, 72}, {4.0, 0.5, 70}, {4.5, 0.5, 74},  {5.0, 0.5, 79},
        {5.5, 0.5, 77},    {6.0, 0.5, 76}, {6.5, 0.5, 79}, {7.0, 1.0, 72},  {8.0, 0.5, 69},
        {8.5, 0.5, 72},    {9.0, 0.5, 77}, {9.5, 0.5, 81}, {10.0, 0.5, 79}, {10.5, 0.25, 76},
        {10.75, 0.25, 79}, {11.0, 1.5, 77}};
    const std::vector<Note> bass = {{0.0, 0.9, 41}, {1.0, 0.9, 48},  {2.0, 0.9, 41},
                                    {3.0, 0.9, 48}, {4.0, 0.9, 46},  {5.0, 0.9, 50},
                                    {6.0, 0.9, 48}, {7.0, 0.9, 43},  {8.0, 0.9, 41},
                                    {9.0, 0.9, 45}, {10.0, 0.9, 48}, {11.0, 1.5, 41}};
    Random tune = random.Fork("tune");
    Play(out, bpm, 0.005, melody, Glockenspiel, -6.0, tune);
    Play(out, bpm, 0.005, melody, ChipLead, -32.0, tune);
    Play(out, bpm, 0.005, bass, BassPluck, -6.7, tune);
    Random drums = random.Fork("drums");
    for (int k = 0; k < 22; ++k) {
        const double at = 0.005 + (0.5 + 0.5 * k) * beat;
        MixInto(out, WoodBlock(k % 2 ? 1400.0 : 1050.0, 0.8, drums), at, 0.18);
    }
    // Sparkle: a quick glockenspiel run up the F major scale.
    const double run[] = {77, 79, 81, 82, 84, 86, 88, 89};
    for (int k = 0; k < 8; ++k) {
        const double at = 0.005 + (11.0 + 0.12 * k) * beat;
        MixDb(out, Glockenspiel(MidiHz(run[k]), 0.3, 0.7, drums), at, -10.1);
    }
    AddReverb(out, Room{.size = 0.5, .damping = 0.4, .wet = 0.15, .dry = 1.0, .predelay = 0.01});
    return out;
}

}  // namespace sfx
