// Music family, beds to talk over: a cheerful one and a tense one, each about ten seconds.
#include <cmath>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Space.h"
#include "recipes/MusicKit.h"
#include "recipes/Recipes.h"

namespace sfx {
namespace {

// A chord strummed down the strings, each string a little after the last.
void Strum(Signal& out, double at, const std::vector<double>& midis, double level, Random& random) {
    for (std::size_t k = 0; k < midis.size(); ++k) {
        Signal s = PluckedString(MidiHz(midis[k]), 0.4, 0.7, random);
        MixDb(out, s, at + 0.012 * static_cast<double>(k), GainToDb(level) + 4.4);
    }
}

}  // namespace

Signal CheerfulBed(Random& random) {
    // G major, 124 beats a minute: strummed ukulele, marimba tune, bass, kick, claps, shaker.
    const double bpm = 124.0;
    const double beat = BeatSeconds(bpm);
    const int bars = 6;  // five bars and the closing chord
    Signal out = Silence((bars - 1) * 4 * beat + 1.3);
    const std::vector<std::vector<double>> chords = {{67, 71, 74, 79}, {66, 69, 74, 78},
                                                     {64, 67, 71, 76}, {64, 67, 72, 76},
                                                     {66, 69, 74, 78}, {67, 71, 74, 79}};
    const double roots[] = {43, 38, 40, 36, 38, 43};
    Random strums = random.Fork("strums");
    Random bassRandom = random.Fork("bass");
    Random drums = random.Fork("drums");
    for (int bar = 0; bar < bars; ++bar) {
        const double start = 0.005 + bar * 4 * beat;
        const bool last = bar == bars - 1;
        // Down, down-up, up-down-up strum pattern in eighths.
        const double pattern[] = {0.0, 1.0, 1.5, 2.5, 3.0, 3.5};
        for (double b : pattern) {
            if (last && b > 0.0) {
                break;
            }
            const double level = (b == 0.0 || b == 1.0 || b == 3.0) ? 0.3 : 0.18;
            Strum(out, start + b * beat, chords[bar], level, strums);
        }
        const std::vector<Note> bass = last ? std::vector<Note>{{0.0, 2.0, roots[bar]}}
                                            : std::vector<Note>{{0.0, 1.4, roots[bar]},
                                                                {1.5, 0.4, roots[bar] + 7},
                                                                {2.0, 1.4, roots[bar] + 12},
                                                                {3.5, 0.4, roots[bar] + 7}};
        Play(out, bpm, start, bass, BassPluck, -7.8, bassRandom);
        for (int b = 0; b < (last ? 1 : 4); ++b) {
            const double at = start + b * beat;
            if (b % 2 == 0) {
                MixDb(out, Kick(0.9, drums), at, -6.0);
            } else {
                MixDb(out, HandClap(0.8, drums), at, -10.1);
            }
        }
        for (int e = 0; e < (last ? 1 : 8); ++e) {
            MixDb(out, Shaker(e % 2 ? 0.5 : 0.8, drums), start + 0.5 * e * beat, -14.8);
        }
    }
    const std::vector<Note> tune = {
        {0.0, 0.5, 79},  {0.5, 0.5, 83},  {1.0, 1.0, 86},  {2.5, 0.5, 84},  {3.0, 1.0, 83},
        {4.0, 0.5, 81},  {4.5, 0.5, 78},  {5.0, 1.0, 81},  {6.0, 0.5, 78},  {6.5, 0.5, 74},
        {7.0, 1.0, 76},  {8.0, 0.5, 79},  {8.5, 0.5, 76},  {9.0, 1.0, 71},  {10.0, 1.0, 74},
        {11.0, 1.0, 76}, {12.0, 0.5, 72}, {12.5, 0.5, 76}, {13.0, 1.0, 79}, {14.0, 0.5, 81},
        {14.5, 0.5, 83}, {15.0, 1.0, 84}, {16.0, 0.5, 81}, {16.5, 0.5, 78}, {17.0, 1.0, 74},
        {18.0, 0.5, 76}, {18.5, 0.5, 78}, {19.0, 1.0, 81}, {20.0, 2.0, 79}};
    Random marimba = random.Fork("marimba");
    Play(out, bpm, 0.005, tune, Marimba, -10.5, marimba);
    AddReverb(out, Room{.size = 0.45, .damping = 0.45, .wet = 0.12, .dry = 1.0, .predelay = 0.01});
    return out;
}

Signal TenseBed(Random& random) {
    // D minor: a low drone, a heartbeat, a clock ticking, pizzicato strings circling on a
    // semitone, and a high dissonant swell building to the end.
    const double bpm = 96.0;
    const double beat = BeatSeconds(bpm);
    const double seconds = 10.4;
    Signal out = Silence(seconds);

    Random pad = random.Fork("pad");
    MixDb(out, StringPad(MidiHz(26), seconds - 0.6, 0.6, pad), 0.005, -5.4);
    MixDb(out, StringPad(MidiHz(38), seconds - 0.6, 0.5, pad), 0.005, -7.1);

    Random drums = random.Fork("drums");
    // Heartbeat, "lub-dub", a little faster as it goes.
    double t = 0.005;
    while (t < seconds - 0.8) {
        MixDb(out, Kick(0.8, drums), t, -7.0);
        MixDb(out, Kick(0.55, drums), t + 0.2, -10.5);
        t += 0.95 - 0.025 * t;
    }
    // The clock: tick and tock on every beat.
    for (int k = 0; 0.005 + k * beat < seconds - 0.5; ++k) {
        MixDb(out, WoodBlock(k % 2 ? 2400.0 : 2900.0, 0.6, drums), 0.005 + k * beat, -20.0);
    }
    // Pizzicato ostinato in eighths: D D Eb D, D D C# D.
    const double cells[2][4] = {{50, 50, 51, 50}, {50, 50, 49, 50}};
    std::vector<Note> pizz;
    for (int e = 0; e < 2 * static_cast<int>(seconds / beat) - 4; ++e) {
        const int bar = e / 8;
        const double midi = cells[bar % 2][e % 4];
        const double accent = e % 4 == 0 ? 1.0 : 0.7;
        pizz.push_back({0.5 * e, 0.45, midi, accent});
    }
    Random strings = random.Fork("strings");
    Play(out, bpm, 0.005, pizz, Pizzicato, -7.4, strings);
    // The swell: a minor second high up, tremolo, from six seconds on.
    Signal swell = Silence(seconds);
    MixDb(swell, StringPad(MidiHz(69), 4.0, 0.9, pad), 6.0, -0.6);
    MixDb(swell, StringPad(MidiHz(70), 4.0, 0.9, pad), 6.0, -0.9);
    for (std::size_t n = 0; n < swell.size(); ++n) {
        const double s = Seconds(n);
        const double grow = SmoothStep((s - 6.0) / 3.8);
        swell[n] *= grow * (0.65 + 0.35 * std::sin(kTwoPi * 11.0 * s));
    }
    MixInto(out, swell, 0.0, 0.3);
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

}  // namespace sfx
