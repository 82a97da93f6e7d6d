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

// A lighting contactor pulling in or dropping out: "ka", the armature's tick as the coil lets
// go or grabs, then "CHUNK", the heavy contacts slamming with a bounce, ringing the steel
// cabinet. Peak 1.
Signal Contactor(Random& random) {
    const double seconds = 0.5;
    const double slam = random.Uniform(0.022, 0.03);
    Noise noise(random.Fork("contacts"));

    // The tick: a small, bright click of the lever.
    const std::vector<Mode> lever = {
        {3300.0, 0.012, 1.0}, {5100.0, 0.008, 0.6}, {7400.0, 0.006, 0.4}};
    Signal tick = Strike(lever, 0.0003, 0.04);
    Normalize(tick);

    // The slam: the armature's mass on the pole faces and the contacts, through the cabinet.
    const std::vector<Mode> cabinet = {
        {165.0, 0.16, 0.7},   {240.0, 0.14, 1.0},   {365.0, 0.12, 0.9},
        {540.0, 0.1, 0.8},    {780.0, 0.08, 0.6},   {1150.0, 0.06, 0.5},
        {1750.0, 0.045, 0.4}, {2650.0, 0.03, 0.35}, {4100.0, 0.02, 0.3}};
    Signal excitation = Silence(0.02);
    for (std::size_t n = 0; n < excitation.size(); ++n) {
        const double t = Seconds(n);
        const double hit = t < 0.0008 ? std::sin(kPi * t / 0.0008) : 0.0;
        // The contacts bounce once before they stay shut.
        const double bounce =
            t > 0.007 && t < 0.0075 ? 0.35 * std::sin(kPi * (t - 0.007) / 0.0005) : 0.0;
        excitation[n] = hit + bounce + 0.25 * noise.White() * Strike(t, 0.0002, 0.004);
    }
    Signal chunk = RenderModes(cabinet, excitation, 0.45);
    SoftClip(chunk, 1.4);
    Normalize(chunk);

    // A rattle of the cabinet's loose parts as the shock runs through it.
    Signal rattle = Silence(0.08);
    Biquad tin;
    tin.Bandpass(2400.0, 2.0);
    for (std::size_t n = 0; n < rattle.size(); ++n) {
        const double t = Seconds(n);
        rattle[n] = tin.Process(noise.White()) * Strike(t, 0.001, 0.05) *
                    (0.5 + 0.5 * std::sin(kTwoPi * 90.0 * t));
    }
    Normalize(rattle);

    Signal out = Silence(seconds);
    MixDb(out, tick, 0.0, -11.0);
    MixDb(out, chunk, slam, 0.0);
    MixDb(out, rattle, slam + 0.004, -16.0);
    Normalize(out);
    return out;
}

// Mains hum of stage lamps and their ballasts: 100 Hz and its harmonics with a little buzz,
// peak about 1 at `level` 1.
class Hum {
public:
    explicit Hum(double corner) { soften_.Lowpass(corner, 0.7); }
    double Next(double hz, double level) {
        const double x = 0.6 * fundamental_.Next(hz) + 0.25 * buzz_.Next(3.0 * hz) +
                         0.15 * third_.Next(2.0 * hz);
        return level * soften_.Process(x);
    }

private:
    Oscillator fundamental_{Wave::Sine};
    Oscillator buzz_{Wave::Saw};
    Oscillator third_{Wave::Sine};
    Biquad soften_;
};

}  // namespace

Signal LightOff(Random& random) {
    // The lamps humming, the contactor dropping out "ka-CHUNK", the hum dying away with the
    // ballasts, 15 to 20 dB under the slam.
    const double seconds = 1.6;
    const double drop = 0.3;
    Signal out = Silence(seconds);
    Hum hum(1500.0);
    Signal buzz = Silence(seconds);
    for (std::size_t n = 0; n < buzz.size(); ++n) {
        const double t = Seconds(n);
        const double after = std::max(0.0, t - drop - 0.025);
        const double hz = 100.0 * (1.0 - 0.08 * (1.0 - std::exp(-after / 0.2)));
        const double level =
            (t < drop + 0.025 ? 1.0 : std::exp(-after / 0.09)) * SmoothStep(t / 0.05);
        buzz[n] = hum.Next(hz, level);
    }
    Normalize(buzz);
    MixDb(out, buzz, 0.0, -17.0);
    MixDb(out, Contactor(random), drop, 0.0);
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal LightOn(Random& random) {
    // The contactor pulling in "ka-CHUNK", starters pinging as the tubes strike, and the hum
    // of the lamps coming up 15 to 20 dB under the slam, then settling away.
    const double seconds = 1.6;
    Signal out = Silence(seconds);
    MixDb(out, Contactor(random), 0.002, 0.0);
    Hum hum(1800.0);
    Signal buzz = Silence(seconds);
    for (std::size_t n = 0; n < buzz.size(); ++n) {
        const double t = Seconds(n);
        const double rise = SmoothStep((t - 0.05) / 0.25);
        const double level = rise * (0.35 + 0.65 * std::exp(-std::max(0.0, t - 0.3) / 0.35));
        const double hz = 100.0 * (0.9 + 0.1 * SmoothStep((t - 0.05) / 0.3));
        buzz[n] = hum.Next(hz, level);
    }
    Normalize(buzz);
    MixDb(out, buzz, 0.0, -18.0);
    // Starters striking: bright pings in the first half second.
    const double pings[] = {0.09, 0.17, 0.22, 0.36};
    for (double at : pings) {
        const double f = random.Uniform(3500.0, 5500.0);
        const std::vector<Mode> glass = {{f, 0.06, 1.0}, {f * 1.6, 0.04, 0.5}};
        Signal ping = Strike(glass, 0.0009, 0.08);
        Normalize(ping);
        MixDb(out, ping, at, -20.0);
    }
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.2, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal TeethBrushing(Random& random) {
    // Brisk strokes back and forth: thousands of bristle tips flicking off the teeth, the more
    // the faster the brush moves, none at the turns; foam churning and bubbling; the mouth's
    // resonance shifting as the brush moves from the front teeth to the back, with a pause to
    // reposition.
    const double seconds = 4.2;
    const double rate = random.Uniform(4.3, 4.8);
    auto speedAt = [&](double t) {
        const double pause = 1.0 - Bump(t, 1.9, 0.35);
        return std::pow(std::fabs(std::sin(kPi * rate * t)), 0.8) * pause;
    };

    // The bristles: grains a fraction of a millisecond long, bright and random in pitch.
    Signal bristles = Silence(seconds);
    Random grains = random.Fork("grains");
    double t = 0.0;
    while (t < seconds - 0.01) {
        const double speed = speedAt(t);
        const double density = 200.0 + 2600.0 * speed;  // flicks a second
        const double gap = -std::log(1.0 - grains.Uniform()) / density;
        t += gap;
        if (grains.Uniform() > speed + 0.05) {
            continue;  // at the turns the brush hardly moves: only now and then a flick
        }
        const double hz = grains.Uniform(2500.0, 9000.0);
        const double level = grains.Uniform(0.3, 1.0) * (0.4 + 0.6 * speed);
        const std::size_t first = Samples(t);
        const std::size_t count = Samples(grains.Uniform(0.0002, 0.0007));
        const double phase = grains.Uniform();
        for (std::size_t i = 0; i < count && first + i < bristles.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(count);
            const double window = std::sin(kPi * u);
            bristles[first + i] +=
                level * window * window * std::sin(kTwoPi * (hz * Seconds(i) + phase));
        }
    }
    Normalize(bristles);

    // The scrub underneath and the foam: noise that follows the stroke.
    Signal foam = Silence(seconds);
    Noise noise(random.Fork("foam"));
    Biquad scrub;
    scrub.Bandpass(4200.0, 0.8);
    Biquad churn;
    churn.Bandpass(650.0, 1.2);
    for (std::size_t n = 0; n < foam.size(); ++n) {
        const double speed = speedAt(Seconds(n));
        const double w = noise.White();
        foam[n] = speed * (0.5 * scrub.Process(w) + churn.Process(noise.White()));
    }
    Normalize(foam);

    Signal out = Silence(seconds);
    MixDb(out, bristles, 0.0, 0.0);
    MixDb(out, foam, 0.0, -6.0);
    // Foam bubbles popping: tiny wet resonances here and there.
    Random bubbles = random.Fork("bubbles");
    for (double at = bubbles.Uniform(0.0, 0.05); at < seconds - 0.05;
         at += bubbles.Uniform(0.01, 0.06)) {
        const double hz = bubbles.Uniform(1200.0, 3500.0);
        const double db = bubbles.Uniform(-24.0, -14.0);
        Signal pop = Strike({{hz, 0.006, 1.0}}, 0.0004, 0.01);
        Normalize(pop);
        MixDb(out, pop, at, db);
    }
    // The mouth: cheeks and tongue around the brush, closing in at the back teeth.
    Biquad mouth;
    Biquad inside;
    inside.Lowpass(10000.0, 0.7);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double where = SmoothStep((Seconds(n) - 2.0) / 0.3);
        if (n % 16 == 0) {
            mouth.Peak(1500.0 - 500.0 * where, 1.5, 6.0 + 3.0 * where);
        }
        out[n] = inside.Process(mouth.Process(out[n]));
    }
    AddReverb(out, Room{.size = 0.25, .damping = 0.4, .wet = 0.15, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal Typing(Random& random) {
    // Someone typing on a mechanical keyboard: words of quick keystrokes, each the press, the
    // keycap bottoming out on the plate (the loud part) and the softer release; between the
    // words the space bar's lower thock and the rattle of its stabiliser wire.
    const double seconds = 4.2;
    Signal out = Silence(seconds);
    double t = 0.003;
    int key = 0;
    while (t < seconds - 0.35) {
        const int letters = random.Integer(3, 7);
        for (int k = 0; k < letters && t < seconds - 0.35; ++k, ++key) {
            Random r = random.Fork("key" + std::to_string(key));
            // Damped modes of a plastic keycap on a steel plate, and the case beneath.
            const double cap = r.Uniform(2200.0, 3800.0);
            const double plate = r.Uniform(520.0, 820.0);
            const std::vector<Mode> bottom = {{cap, 0.025, 1.0},
                                              {cap * 1.63, 0.016, 0.6},
                                              {cap * 2.4, 0.01, 0.4},
                                              {plate, 0.09, 1.3},
                                              {plate * 1.9, 0.05, 0.6}};
            Signal thock = StrikeDispersed(bottom, 0.0006, 0.1, 0.002);
            Normalize(thock);
            const std::vector<Mode> stem = {{cap * 1.3, 0.006, 1.0}, {cap * 2.1, 0.004, 0.6}};
            Signal press = Strike(stem, 0.0003, 0.02);
            Normalize(press);
            const double db = r.Uniform(-3.0, 0.0);
            const double travel = r.Uniform(0.006, 0.012);
            MixDb(out, press, t, db - 14.0);
            MixDb(out, thock, t + travel, db);
            const double release = r.Uniform(0.06, 0.1);
            Signal up = Strike(bottom, 0.0009, 0.08);
            Normalize(up);
            MixDb(out, up, t + travel + release, db - 9.0);
            const double step = r.Uniform(0.06, 0.11);
            t += step;
        }
        // The space bar: longer, lower, and its wire rattling in the clips.
        Random r = random.Fork("space" + std::to_string(key));
        const std::vector<Mode> bar = {
            {310.0, 0.06, 1.2}, {640.0, 0.04, 0.8}, {1850.0, 0.02, 0.6}, {2900.0, 0.012, 0.4}};
        Signal thock = StrikeDispersed(bar, 0.0009, 0.15, 0.003);
        Normalize(thock);
        MixDb(out, thock, t, 0.0);
        for (int k = 0; k < 4; ++k) {
            const double at = t + 0.003 + 0.004 * k + r.Uniform(0.0, 0.002);
            const double hz = r.Uniform(2600.0, 4200.0);
            Signal tick = Strike({{hz, 0.01, 1.0}, {hz * 1.5, 0.006, 0.5}}, 0.0002, 0.02);
            Normalize(tick);
            MixDb(out, tick, at, -12.0 - 3.0 * k);
        }
        Signal up = Strike(bar, 0.0012, 0.1);
        Normalize(up);
        MixDb(out, up, t + r.Uniform(0.08, 0.12), -10.0);
        const double gap =
            random.Chance(0.25) ? random.Uniform(0.3, 0.5) : random.Uniform(0.12, 0.2);
        t += gap;
    }
    AddReverb(out, Room{.size = 0.2, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.003});
    return out;
}

Signal DoorKnock(Random& random) {
    // Knuckles on a wooden door: three knocks, a pause, three more a little harder. Each is a
    // knuckle's hard transient of a few milliseconds and the panel booming after it, 30 dB
    // down within a tenth of a second or so.
    const double seconds = 2.4;
    Signal out = Silence(seconds);
    const std::vector<Mode> panel = {{145.0, 0.28, 0.6}, {212.0, 0.28, 1.0},  {298.0, 0.26, 1.0},
                                     {385.0, 0.24, 0.9}, {470.0, 0.22, 0.8},  {615.0, 0.19, 0.6},
                                     {820.0, 0.16, 0.5}, {1150.0, 0.1, 0.35}, {1600.0, 0.06, 0.25},
                                     {2300.0, 0.04, 0.2}};
    const double knocks[] = {0.003, 0.21, 0.41, 1.12, 1.31, 1.5};
    Noise noise(random.Fork("knuckle"));
    for (int k = 0; k < 6; ++k) {
        const double db = (k < 3 ? -2.0 : 0.0) + random.Uniform(-1.0, 0.0);
        const double contact = random.Uniform(0.002, 0.003);
        Signal boom = StrikeDispersed(panel, contact, 0.5, 0.008);
        Normalize(boom);
        // The knuckle: bone on wood, bright and 20 dB down within 2 to 5 ms.
        const double length = random.Uniform(0.002, 0.005);
        Signal tock = Silence(4.0 * length);
        Biquad bone;
        bone.Bandpass(random.Uniform(2000.0, 3200.0), 1.2);
        for (std::size_t n = 0; n < tock.size(); ++n) {
            const double t = Seconds(n);
            tock[n] = bone.Process(noise.White()) * Strike(t, 0.0004, 3.0 * length);
        }
        // Skin over the bone: nothing of it above 6 kHz.
        Darken(tock, 6000.0);
        FadeOutEnd(tock, 0.002);
        Normalize(tock);
        Signal knock = Silence(0.5);
        MixDb(knock, boom, 0.0, 0.0);
        MixDb(knock, tock, 0.0, -9.0);
        MixDb(out, knock, knocks[k], db);
    }
    AddReverb(out, Room{.size = 0.45, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.008});
    return out;
}

}  // namespace sfx
