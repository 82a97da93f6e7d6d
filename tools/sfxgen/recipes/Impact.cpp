// Impact family: guns, a punch, a whip, a cartoon slip.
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

struct ShotParams {
    double blastT60 = 0.15;  // decay of the muzzle blast
    double boomHz = 110.0;   // the low thump, falling to half
    double boomT60 = 0.3;
    double boom = 0.8;
    double crack = 0.6;       // the sharp front of the report
    double brightness = 1.0;  // 0 dull ... 1 bright
};

// One report: a sharp front, a blast of noise darkening as it dies, a falling low thump.
Signal Shot(const ShotParams& params, Random& random) {
    const double seconds = std::max(params.blastT60, params.boomT60) * 1.2 + 0.01;
    Signal out = Silence(seconds);
    Noise noise(random.Fork("blast"));
    Biquad tone;
    Biquad edge;
    edge.Highpass(2500.0, 0.7);
    Oscillator boom(Wave::Sine);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        if (n % 16 == 0) {
            const double cutoff = 900.0 + 9000.0 * params.brightness * std::exp(-t / 0.02);
            tone.Lowpass(cutoff, 0.8);
        }
        const double w = noise.White();
        const double blast = tone.Process(w) * Strike(t, 0.0003, params.blastT60);
        const double front = edge.Process(w) * Strike(t, 0.0002, 0.012);
        const double hz = params.boomHz * (0.5 + 0.5 * std::exp(-t / 0.04));
        const double thump = boom.Next(hz) * Strike(t, 0.001, params.boomT60);
        out[n] = blast + params.crack * front + params.boom * thump;
    }
    SoftClip(out, 1.5);
    return out;
}

// Steel parts sliding and locking: a noisy click through a few metallic modes.
Signal Clack(double size, Random& random) {
    const double seconds = 0.12;
    const double f = 1800.0 / size;
    const std::vector<Mode> steel = {{f, 0.05, 1.0},
                                     {f * 1.7, 0.04, 0.7},
                                     {f * 2.9, 0.03, 0.5},
                                     {f * 4.3, 0.02, 0.4},
                                     {220.0 / size, 0.05, 0.6}};
    Signal excitation = Silence(0.006);
    Noise noise(random.Fork("clack"));
    for (std::size_t n = 0; n < excitation.size(); ++n) {
        excitation[n] = noise.White() * Strike(Seconds(n), 0.0004, 0.004);
    }
    return RenderModes(steel, excitation, seconds);
}

// Air pushed aside by a fast movement: band-passed noise whose centre follows `hz`.
Signal Whoosh(double seconds, const Contour& hz, const Contour& level, double q, Random& random) {
    Signal out = Silence(seconds);
    Noise noise(random.Fork("whoosh"));
    Biquad band;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        if (n % 16 == 0) {
            band.Bandpass(hz.At(t), q);
        }
        out[n] = level.At(t) * band.Process(noise.White());
    }
    return out;
}

// A body hitting something soft: a falling low thump and a slap of flesh or cloth.
Signal Thud(double hz, double t60, double slap, Random& random) {
    const double seconds = t60 * 1.2;
    Signal out = Silence(seconds);
    Oscillator body(Wave::Sine);
    Noise noise(random.Fork("thud"));
    Biquad skin;
    skin.Bandpass(1100.0, 0.9);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double f = hz * (0.45 + 0.55 * std::exp(-t / 0.03));
        out[n] = body.Next(f) * Strike(t, 0.002, t60) +
                 slap * skin.Process(noise.White()) * Strike(t, 0.0008, 0.05);
    }
    SoftClip(out, 1.3);
    return out;
}

}  // namespace

Signal MachineGun(Random& random) {
    // A burst of about 12 rounds a second for two seconds, the action clattering, brass
    // casings tinkling down, the burst ringing off walls.
    const double seconds = 3.0;
    Signal out = Silence(seconds);
    double t = 0.002;
    int round = 0;
    while (t < 2.1) {
        Random r = random.Fork("round" + std::to_string(round));
        ShotParams params;
        params.blastT60 = r.Uniform(0.07, 0.09);
        params.boomHz = r.Uniform(95.0, 115.0);
        params.boomT60 = 0.12;
        params.boom = 0.7;
        params.crack = 0.5;
        params.brightness = r.Uniform(0.8, 1.0);
        const double level = r.Uniform(0.85, 1.0);
        MixInto(out, Shot(params, r), t, level);
        MixInto(out, Clack(1.0, r), t + 0.035, 0.12);
        // Casings land well after and all over.
        const double land = t + r.Uniform(0.3, 0.6);
        const double f = r.Uniform(3500.0, 6000.0);
        const std::vector<Mode> casing = {{f, 0.12, 1.0}, {f * 2.3, 0.07, 0.5}};
        MixInto(out, Strike(casing, 0.0002, 0.2), land, 0.03);
        const double gap = r.Uniform(0.078, 0.088);
        t += gap;
        ++round;
    }
    AddEcho(out, 0.16, 0.25, 0.2, 3000.0);
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.15, .dry = 1.0, .predelay = 0.02});
    return out;
}

Signal Pistol(Random& random) {
    // One shot outdoors between buildings: report, slap echo, tail.
    const double seconds = 1.6;
    Signal out = Silence(seconds);
    ShotParams params;
    params.blastT60 = 0.16;
    params.boomHz = 120.0;
    params.boomT60 = 0.22;
    params.boom = 0.7;
    params.crack = 0.8;
    MixInto(out, Shot(params, random), 0.002);
    MixInto(out, Clack(0.8, random), 0.06, 0.08);
    AddEcho(out, 0.19, 0.3, 0.3, 2500.0);
    AddReverb(out, Room{.size = 0.8, .damping = 0.45, .wet = 0.2, .dry = 1.0, .predelay = 0.03});
    return out;
}

Signal Shotgun(Random& random) {
    // Pump-action: "chk-chk", a moment of aim, then a deep wide blast rolling away.
    const double seconds = 2.8;
    Signal out = Silence(seconds);
    MixInto(out, Clack(1.3, random), 0.002, 0.5);
    MixInto(out, Clack(1.1, random), 0.16, 0.6);
    ShotParams params;
    params.blastT60 = 0.35;
    params.boomHz = 85.0;
    params.boomT60 = 0.45;
    params.boom = 1.0;
    params.crack = 0.6;
    params.brightness = 0.8;
    MixInto(out, Shot(params, random), 0.7);
    AddEcho(out, 0.28, 0.35, 0.3, 2000.0);
    AddReverb(out, Room{.size = 0.9, .damping = 0.5, .wet = 0.22, .dry = 1.0, .predelay = 0.03});
    return out;
}

Signal Punch(Random& random) {
    // The swing cutting the air, the fist landing: thump, slap of skin, a little crunch.
    const double seconds = 0.8;
    Signal out = Whoosh(0.16, Contour{{0.0, 400.0}, {0.15, 1500.0}},
                        Contour{{0.0, 0.0}, {0.13, 0.12}, {0.16, 0.0}}, 1.2, random);
    out.resize(Samples(seconds), 0.0);
    MixInto(out, Thud(115.0, 0.22, 2.0, random), 0.15);
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal WhipCrack(Random& random) {
    // The lash speeding up with a rising whoosh, then the tip breaking the sound barrier: a
    // crack of a couple of milliseconds, ringing off the walls.
    const double seconds = 1.2;
    Signal out = Whoosh(0.4, Contour{{0.0, 300.0}, {0.38, 3000.0}},
                        Contour{{0.0, 0.0}, {0.3, 0.12}, {0.38, 0.3}, {0.4, 0.0}}, 1.5, random);
    out.resize(Samples(seconds), 0.0);
    Signal crack = Silence(0.08);
    Noise noise(random.Fork("crack"));
    Biquad bright;
    bright.Highpass(1500.0, 0.7);
    OnePole soften(14000.0);
    for (std::size_t n = 0; n < crack.size(); ++n) {
        const double t = Seconds(n);
        // The N-wave of the shock, about a millisecond, then a burst of torn air.
        const double nwave = t < 0.0012 ? std::sin(kTwoPi * t / 0.0012) : 0.0;
        crack[n] =
            soften.Process(0.9 * nwave + bright.Process(noise.White()) * Strike(t, 0.0003, 0.03));
    }
    MixInto(out, crack, 0.395, 1.0);
    AddReverb(out, Room{.size = 0.55, .damping = 0.4, .wet = 0.18, .dry = 1.0, .predelay = 0.015});
    return out;
}

Signal CartoonSlip(Random& random) {
    // A squeak of the heel, a slide whistle shooting up as the feet fly, a thud, a bounce.
    const double seconds = 1.6;
    Signal out = Silence(seconds);
    Oscillator squeak(Wave::Sine);
    Oscillator whistle(Wave::Sine);
    Noise air(random.Fork("air"));
    Biquad breath;
    breath.Bandpass(1500.0, 0.8);
    for (std::size_t n = 0; n < Samples(0.6); ++n) {
        const double t = Seconds(n);
        double x = 0.0;
        if (t < 0.13) {
            const double hz = 1700.0 + 250.0 * std::sin(kTwoPi * 38.0 * t);
            x += 0.5 * Bump(t, 0.0, 0.13) * squeak.Next(hz);
        }
        if (t > 0.15 && t < 0.55) {
            const double u = (t - 0.15) / 0.4;
            const double hz = 420.0 * std::pow(5.5, u) * (1.0 + 0.01 * std::sin(kTwoPi * 6.0 * t));
            const double env = SmoothStep(u * 8.0) * SmoothStep((1.0 - u) * 6.0);
            x += 0.6 * env * (whistle.Next(hz) + 0.1 * breath.Process(air.White()));
        }
        out[n] += x;
    }
    MixInto(out, Thud(80.0, 0.3, 0.5, random), 0.68, 1.0);
    MixInto(out, Thud(95.0, 0.18, 0.35, random), 0.92, 0.45);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

}  // namespace sfx
