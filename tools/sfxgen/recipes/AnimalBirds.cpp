// Animal family, small creatures and birds: crickets in an awkward silence, crows flying over,
// a hen that has laid an egg, songbirds.
#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"
#include "recipes/VocalKit.h"

namespace sfx {
namespace {

// A sine note gliding through `pitch` over `length`, with a breath of second harmonic: one
// element of a bird's song.
void BirdNote(Signal& out, double start, double length, const Contour& pitch, double level) {
    // Two oscillators run side by side, the second fed twice the pitch at 12 % of the level, so
    // the overtone follows the glide exactly.
    Oscillator tone(Wave::Sine);
    Oscillator octave(Wave::Sine);
    const std::size_t first = Samples(start);
    const std::size_t count = Samples(length);
    // The second condition cuts a note that runs past the end of `out`. A length that rounds to
    // zero samples skips the loop, so the division below is not reached with a zero count.
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        // Position within the note, from 0 to just under 1. Contours passed as `pitch` are
        // therefore laid out in fractions of the note, not in seconds.
        const double u = static_cast<double>(n) / static_cast<double>(count);
        const double hz = pitch.At(u);
        const double env = std::sin(kPi * u);
        // The squared sine starts and ends at zero with a flat slope, so notes can be placed
        // anywhere without clicks. Adding rather than assigning lets notes overlap.
        out[first + n] += level * env * env * (tone.Next(hz) + 0.12 * octave.Next(2.0 * hz));
    }
}

}  // namespace

Signal Crickets(Random& random) {
    // Night in an empty hall: three crickets, each chirping three or four pulses of a 4-5 kHz
    // tone twice a second, one near, two further off.
    const double seconds = 3.8;
    Signal out = Silence(seconds);
    for (int c = 0; c < 3; ++c) {
        // A separate generator per cricket, named by its index, so the draws made for one song do
        // not use up numbers from `random` itself.
        Random cricket = random.Fork("cricket" + std::to_string(c));
        const double carrier = cricket.Uniform(4200.0, 5000.0);
        // Pulses per second within a chirp. The longest chirp is 4 / 28 = 0.14 s and the shortest
        // gap between chirp starts is 0.48 * 0.95 = 0.46 s, so chirps of one cricket cannot
        // overlap and one start time is enough to track them.
        const double pulseRate = cricket.Uniform(28.0, 36.0);
        const int pulses = cricket.Integer(3, 4);
        const double period = cricket.Uniform(0.48, 0.62);
        const double level = c == 0 ? 1.0 : cricket.Uniform(0.3, 0.5);
        Signal song = Silence(seconds);
        Oscillator tone(Wave::Sine);
        // A start one second in the past keeps the cricket silent until its first chirp: at t = 0
        // `within` is at least 28, far beyond the four pulses a chirp can have.
        double chirp = -1.0;
        // The near cricket starts almost at once so that the effect has no silent lead-in; the
        // others come in somewhere within their first period.
        double nextChirp = c == 0 ? 0.005 : cricket.Uniform(0.0, period);
        for (std::size_t n = 0; n < song.size(); ++n) {
            const double t = Seconds(n);
            if (t >= nextChirp) {
                chirp = nextChirp;
                // Counted from the planned start, not from `t`, so rounding to whole samples does
                // not add up over the song.
                nextChirp = chirp + period * cricket.Uniform(0.95, 1.05);
            }
            // Time since the chirp began, measured in pulses: the whole part is the pulse number,
            // the fraction the place within it. At 30 pulses a second, 0.05 s in gives 1.5,
            // halfway through the second pulse, where the envelope is sin(150 degrees) = 0.5.
            const double within = (t - chirp) * pulseRate;
            double env = 0.0;
            if (within >= 0.0 && within < pulses) {
                const double phase = within - std::floor(within);
                // Sound fills the first 60 % of a pulse and silence the rest; the half sine
                // reaches zero at both ends, so the gap opens without a click.
                env = phase < 0.6 ? std::sin(kPi * phase / 0.6) : 0.0;
            }
            // The oscillator is advanced during the gaps too, which keeps its phase running on.
            // The pitch rises by up to 1 % with the loudness of the pulse.
            const double buzz = tone.Next(carrier * (1.0 + 0.01 * env));
            // Cubing a sine yields a quarter of its third harmonic, so this adds an overtone at
            // about 2 % for a slightly raspier tone.
            song[n] = env * (buzz + 0.08 * buzz * buzz * buzz);
        }
        if (c > 0) {
            Darken(song, 6000.0);
        }
        MixInto(out, song, 0.0, level);
    }
    AddReverb(out, Room{.size = 0.8, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal Crows(Random& random) {
    // "Caw, caw, caw": a flock of crows flying over, wings beating, one answering far off.
    const double seconds = 3.8;
    Signal out = Silence(seconds);
    struct Caw {
        double at;
        double length;
        double pitch;
        double level;
        bool far;
    };
    // Times and lengths in seconds, pitch in Hz at the top of the caw. The loop below has its
    // bound of six written out, so it must change together with the number of rows.
    const Caw caws[] = {
        {0.05, 0.34, 620, 1.0, false}, {0.52, 0.3, 600, 0.95, false}, {0.98, 0.36, 590, 1.0, false},
        {1.7, 0.3, 700, 0.45, true},   {2.1, 0.28, 690, 0.4, true},   {2.6, 0.38, 570, 0.85, false},
    };
    for (int k = 0; k < 6; ++k) {
        const Caw& c = caws[k];
        VoiceParams voice;
        voice.tract = 1.9;
        voice.openQuotient = 0.35;
        voice.jitter = 0.08;
        voice.shimmer = 0.3;
        voice.roughness = 0.6;
        voice.nasal = 0.25;
        // One utterance per caw, unlike the hen's single one, because the far crow's caws are
        // darkened and mixed on their own.
        Utterance u(voice);
        Syllable s;
        s.start = 0.005;
        s.length = c.length;
        // The pitch arches around the table value: the first caw starts at 558 Hz, peaks at 620
        // and falls to 465.
        s.pitch = c.pitch * 0.9;
        s.peak = c.pitch;
        s.end = c.pitch * 0.75;
        s.peakAt = 0.2;
        s.onset = 'o';
        s.vowel = 'a';
        s.breath = 0.9;
        s.attack = 0.02;
        s.release = 0.12;
        u.Add(s);
        Random cawRandom = random.Fork("caw" + std::to_string(k));
        // The extra 0.02 s covers the 0.005 s start offset and leaves 0.015 s after the syllable.
        Signal caw = u.Render(c.length + 0.02, cawRandom);
        if (c.far) {
            Darken(caw, 3500.0);
        }
        MixAtPeak(out, caw, c.at, c.level);
    }
    // Wing beats: soft low whooshes, about five a second, passing.
    Noise noise(random.Fork("wings"));
    Biquad whoosh;
    whoosh.Bandpass(450.0, 0.8);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // Clipping away the negative half of the sine leaves one whoosh and one pause per cycle,
        // 4.6 times a second; the cube narrows the whoosh. The clip comes first because an odd
        // power would keep the negative half.
        const double beat = std::pow(std::max(0.0, std::sin(kTwoPi * 4.6 * t)), 3.0);
        const double pass = Bump(t, 0.0, 2.2);
        out[n] += 0.2 * pass * beat * whoosh.Process(noise.White());
    }
    // Echo before reverb, so that the repeats are given the room as well.
    AddEcho(out, 0.31, 0.25, 0.2, 3000.0);
    AddReverb(out, Room{.size = 0.8, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.03});
    return out;
}

Signal HenClucking(Random& random) {
    // A hen announcing her egg: "bok... bok... bok-bok... ba-GAWK!", twice over.
    const double seconds = 4.3;
    VoiceParams voice;
    voice.tract = 2.0;
    voice.openQuotient = 0.4;
    voice.jitter = 0.04;
    voice.roughness = 0.4;
    voice.shimmer = 0.15;
    Utterance hen(voice);
    struct Call {
        double at;
        double length;
        double pitch;
        double peak;
        char vowel;
        double level;
    };
    // Two rounds, the second starting at 2.5 s, each closing with one long call. The last call
    // ends at 3.92 s, inside the 4.3 s rendered.
    static constexpr Call kCalls[] = {
        {0.01, 0.08, 430, 480, 'o', 0.6},  {0.45, 0.08, 440, 490, 'o', 0.65},
        {0.85, 0.08, 450, 500, 'o', 0.7},  {1.2, 0.07, 460, 510, 'o', 0.7},
        {1.33, 0.07, 470, 520, 'o', 0.75}, {1.62, 0.07, 520, 560, 'x', 0.7},
        {1.74, 0.42, 880, 1080, 'a', 1.0},  // "GAWK"
        {2.5, 0.08, 440, 490, 'o', 0.6},   {2.9, 0.07, 450, 500, 'o', 0.65},
        {3.05, 0.07, 470, 520, 'o', 0.7},  {3.35, 0.07, 520, 560, 'x', 0.7},
        {3.47, 0.45, 900, 1100, 'a', 1.0},
    };
    for (const Call& c : kCalls) {
        // One factor for the start, peak and end of a call: it shifts the pitch as a whole and
        // keeps the shape of the glide.
        const double wobble = random.Uniform(0.96, 1.04);
        Syllable s;
        s.start = c.at;
        s.length = c.length;
        s.pitch = c.pitch * wobble;
        s.peak = c.peak * wobble;
        s.end = c.pitch * 0.85 * wobble;
        // A length over 0.2 s picks out the two long "GAWK" calls; the others last 0.08 s at most.
        // The peak position is a fraction of the call, since 0.4 s would lie beyond a short one.
        s.peakAt = c.length > 0.2 ? 0.3 : 0.4;
        s.onset = c.length > 0.2 ? 'o' : 'u';
        s.vowel = c.vowel;
        s.level = c.level;
        s.breath = 0.35;
        s.attack = 0.012;
        // The long release would outlast a 0.07 s call, so short calls get 0.03 s.
        s.release = c.length > 0.2 ? 0.15 : 0.03;
        hen.Add(s);
    }
    Signal out = hen.Render(seconds, random);
    AddReverb(out, Room{.size = 0.4, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.008});
    return out;
}

Signal BirdChirps(Random& random) {
    // Two songbirds in a garden: quick falling chirps, rising calls, trills and whistles.
    const double seconds = 4.2;
    Signal out = Silence(seconds);
    for (int bird = 0; bird < 2; ++bird) {
        Random b = random.Fork("bird" + std::to_string(bird));
        Signal song = Silence(seconds);
        const double base = bird == 0 ? 3600.0 : 4400.0;
        double t = bird == 0 ? 0.005 : 0.55;
        // Checked only between phrases. A trill begun just before the limit can run past the end
        // of the song, where `BirdNote` cuts it.
        while (t < seconds - 0.4) {
            const int kind = b.Integer(0, 3);
            const double level = b.Uniform(0.6, 1.0);
            switch (kind) {
                case 0: {  // a run of falling chirps
                    const int count = b.Integer(2, 4);
                    for (int k = 0; k < count; ++k) {
                        const double top = base * b.Uniform(1.5, 1.8);
                        BirdNote(song, t, 0.045, Contour{{0.0, top}, {1.0, base * 0.9}}, level);
                        // The step is longer than the 0.045 s note, so at least 0.035 s of silence
                        // separates the chirps.
                        t += b.Uniform(0.08, 0.12);
                    }
                    break;
                }
                case 1: {  // a rising call
                    const double length = b.Uniform(0.08, 0.14);
                    BirdNote(song, t, length,
                             Contour{{0.0, base * 0.8}, {0.7, base * 1.4}, {1.0, base * 1.3}},
                             level);
                    t += length + 0.03;
                    break;
                }
                case 2: {  // a trill
                    const int count = b.Integer(6, 11);
                    const double rate = b.Uniform(18.0, 24.0);
                    const double hz = base * b.Uniform(1.05, 1.3);
                    for (int k = 0; k < count; ++k) {
                        // A note takes 60 % of its step: at 20 notes a second it sounds for 0.03 s
                        // and rests for 0.02 s.
                        BirdNote(song, t, 0.6 / rate, Contour{{0.0, hz * 1.1}, {1.0, hz * 0.9}},
                                 level * 0.8);
                        t += 1.0 / rate;
                    }
                    break;
                }
                // Takes any kind above 2, so `t` moves on whatever was drawn and the loop ends.
                default: {  // a whistle with a flick at the end
                    const double length = b.Uniform(0.15, 0.25);
                    BirdNote(song, t, length,
                             Contour{{0.0, base * 0.85}, {0.8, base * 0.9}, {1.0, base * 1.25}},
                             level * 0.7);
                    t += length + 0.02;
                    break;
                }
            }
            // A short gap joins phrases into a song; now and then a longer one lets the bird
            // pause.
            t += b.Chance(0.35) ? b.Uniform(0.3, 0.6) : b.Uniform(0.05, 0.12);
        }
        if (bird == 1) {
            Darken(song, 5000.0);
        }
        MixInto(out, song, 0.0, bird == 0 ? 1.0 : 0.45);
    }
    // Leaves in a light wind under the song.
    Noise noise(random.Fork("leaves"));
    Biquad rustle;
    rustle.Bandpass(1800.0, 0.6);
    for (std::size_t n = 0; n < out.size(); ++n) {
        // Swings between 0.2 and 1.0 with a period of 2.5 s. The rustle is added before the
        // reverb, so it shares the birds' space.
        const double sway = 0.6 + 0.4 * std::sin(kTwoPi * 0.4 * Seconds(n));
        out[n] += 0.012 * sway * rustle.Process(noise.Pink());
    }
    AddReverb(out, Room{.size = 0.6, .damping = 0.4, .wet = 0.15, .dry = 1.0, .predelay = 0.015});
    return out;
}

}  // namespace sfx
