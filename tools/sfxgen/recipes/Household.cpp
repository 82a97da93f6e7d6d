// Household family: stage lights switched off and on, teeth brushing, typing, knocking.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Modal.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"

namespace sfx {
namespace {

// A heavy lighting breaker: the lever's spring snapping over and the contacts slamming shut,
// ringing in its steel box.
Signal Breaker(Random& random) {
    const double seconds = 0.35;
    const std::vector<Mode> box = {{180.0, 0.12, 1.0},  {420.0, 0.08, 0.6},  {1250.0, 0.05, 0.5},
                                   {2900.0, 0.03, 0.5}, {4700.0, 0.02, 0.4}, {6800.0, 0.015, 0.3}};
    Signal excitation = Silence(0.02);
    Noise noise(random.Fork("contacts"));
    for (std::size_t n = 0; n < excitation.size(); ++n) {
        const double t = Seconds(n);
        // A small tick as the lever moves, the slam 12 ms later.
        const double tick = t < 0.0006 ? 0.3 * std::sin(kPi * t / 0.0006) : 0.0;
        const double slam = t > 0.012 && t < 0.0135 ? std::sin(kPi * (t - 0.012) / 0.0015) : 0.0;
        excitation[n] = tick + slam + 0.15 * noise.White() * Bump(t, 0.011, 0.006);
    }
    Signal out = RenderModes(box, excitation, seconds);
    Normalize(out);
    return out;
}

// Mains hum of stage lamps and their ballasts: 100 Hz and its harmonics, with a little buzz.
double Hum(Oscillator& fundamental, Oscillator& buzz, double hz) {
    return 0.6 * fundamental.Next(hz) + 0.25 * buzz.Next(3.0 * hz);
}

}  // namespace

Signal LightOff(Random& random) {
    // The lamps humming, the breaker thrown, the hum sinking away into the dark.
    const double seconds = 1.6;
    const double click = 0.3;
    Signal out = Silence(seconds);
    Oscillator fundamental(Wave::Sine);
    Oscillator buzz(Wave::Saw);
    Biquad soften;
    soften.Lowpass(1500.0, 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double after = std::max(0.0, t - click);
        const double hz = 100.0 * std::exp(-after / 0.35);
        const double level = t < click ? 1.0 : std::exp(-after / 0.18);
        out[n] = 0.12 * level * soften.Process(Hum(fundamental, buzz, std::max(hz, 20.0)));
    }
    MixInto(out, Breaker(random), click - 0.012, 0.9);
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal LightOn(Random& random) {
    // The breaker thrown, tubes pinging as they strike, the hum swelling in and holding.
    const double seconds = 1.6;
    Signal out = Silence(seconds);
    MixInto(out, Breaker(random), 0.002, 0.9);
    Oscillator fundamental(Wave::Sine);
    Oscillator buzz(Wave::Saw);
    Biquad soften;
    soften.Lowpass(1800.0, 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double level = SmoothStep((t - 0.05) / 0.5);
        const double hz = 100.0 * (0.85 + 0.15 * SmoothStep((t - 0.05) / 0.3));
        out[n] += 0.12 * level * soften.Process(Hum(fundamental, buzz, hz));
    }
    // Starters striking: bright pings in the first half second.
    const double pings[] = {0.09, 0.17, 0.22, 0.36};
    for (double at : pings) {
        const double f = random.Uniform(3500.0, 5500.0);
        const std::vector<Mode> glass = {{f, 0.06, 1.0}, {f * 1.6, 0.04, 0.5}};
        Signal ping = Strike(glass, 0.0009, 0.08);
        MixAtPeak(out, ping, at, 0.25);
    }
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal TeethBrushing(Random& random) {
    // Brisk strokes back and forth: bristles scrubbing, foam bubbling, the mouth's resonance
    // shifting as the brush moves from the front teeth to the back.
    const double seconds = 4.2;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("bristles"));
    Biquad bristles;
    Biquad mouth;
    Biquad foam;
    foam.Bandpass(700.0, 1.0);
    Biquad inside;  // the cheeks take the very top off
    inside.Lowpass(9000.0, 0.7);
    const double rate = random.Uniform(4.3, 4.8);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        // Two positions: front teeth first, then the back with the cheek closing in.
        const double where = SmoothStep((t - 2.0) / 0.3);
        if (n % 16 == 0) {
            bristles.Bandpass(5200.0 - 1200.0 * where, 1.0);
            mouth.Peak(1500.0 - 500.0 * where, 2.0, 8.0);
        }
        const double pause = 1.0 - 0.85 * Bump(t, 1.9, 0.3);
        const double stroke = std::fabs(std::sin(kPi * rate * t));
        const double speed = std::pow(stroke, 0.7) * pause;
        const double w = noise.White();
        out[n] =
            inside.Process(mouth.Process(speed * (bristles.Process(w) + 0.6 * foam.Process(w))));
    }
    // Foam bubbles popping: tiny wet resonances here and there.
    Random bubbles = random.Fork("bubbles");
    for (double at = bubbles.Uniform(0.0, 0.05); at < seconds - 0.05;
         at += bubbles.Uniform(0.01, 0.06)) {
        const double hz = bubbles.Uniform(1200.0, 3500.0);
        const double level = bubbles.Uniform(0.02, 0.08);
        MixInto(out, Strike({{hz, 0.006, 1.0}}, 0.0004, 0.01), at, level);
    }
    AddReverb(out, Room{.size = 0.25, .damping = 0.4, .wet = 0.15, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal Typing(Random& random) {
    // Someone typing on a mechanical keyboard: words of quick keystrokes, each a click and a
    // bottom-out and a softer release, the space bar's lower rattle between the words.
    const double seconds = 4.2;
    Signal out = Silence(seconds);
    double t = 0.003;
    int key = 0;
    while (t < seconds - 0.35) {
        const int letters = random.Integer(3, 7);
        for (int k = 0; k < letters && t < seconds - 0.35; ++k, ++key) {
            Random r = random.Fork("key" + std::to_string(key));
            const double click = r.Uniform(2500.0, 4500.0);
            const double thock = r.Uniform(450.0, 800.0);
            const std::vector<Mode> cap = {
                {click, 0.012, 1.0}, {click * 1.8, 0.008, 0.5}, {thock, 0.025, 1.2}};
            const double loud = r.Uniform(0.6, 1.0);
            MixInto(out, Strike(cap, 0.0008, 0.05), t, loud);
            const double release = r.Uniform(0.06, 0.1);
            MixInto(out, Strike(cap, 0.0011, 0.04), t + release, 0.35 * loud);
            const double step = r.Uniform(0.08, 0.16);
            t += step;
        }
        const std::vector<Mode> spacebar = {
            {260.0, 0.05, 1.2}, {1900.0, 0.015, 0.6}, {3100.0, 0.01, 0.4}};
        MixInto(out, Strike(spacebar, 0.0008, 0.08), t, 0.9);
        const double gap =
            random.Chance(0.25) ? random.Uniform(0.3, 0.5) : random.Uniform(0.12, 0.2);
        t += gap;
    }
    AddReverb(out, Room{.size = 0.2, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.003});
    return out;
}

Signal DoorKnock(Random& random) {
    // Knuckles on a wooden door: three knocks, a pause, three more a little harder. Each is
    // the hard tock of bone on wood and the boom of the panel.
    const double seconds = 2.4;
    Signal out = Silence(seconds);
    const std::vector<Mode> door = {
        {92.0, 0.15, 1.0},   {165.0, 0.12, 0.9},    {238.0, 0.1, 0.8},
        {330.0, 0.08, 0.6},  {475.0, 0.06, 0.5},    {660.0, 0.04, 0.4},
        {1250.0, 0.02, 0.3}, {1900.0, 0.012, 0.25}, {2700.0, 0.008, 0.2}};
    const double knocks[] = {0.003, 0.21, 0.41, 1.12, 1.31, 1.5};
    Noise noise(random.Fork("knuckle"));
    Biquad bone;
    bone.Bandpass(2500.0, 1.0);
    for (int k = 0; k < 6; ++k) {
        const double wobble = random.Uniform(0.9, 1.0);
        const double level = (k < 3 ? 0.8 : 1.0) * wobble;
        const double contact = random.Uniform(0.0006, 0.0009);
        Signal knock = Strike(door, contact, 0.35);
        for (std::size_t n = 0; n < Samples(0.01); ++n) {
            knock[n] += 0.08 * bone.Process(noise.White()) * Strike(Seconds(n), 0.0005, 0.006);
        }
        MixInto(out, knock, knocks[k], level);
    }
    AddReverb(out, Room{.size = 0.45, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.008});
    return out;
}

}  // namespace sfx
