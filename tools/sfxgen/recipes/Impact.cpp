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
    double nwave = 0.0;       // seconds of the shock front's N-wave (0: none)
    double drive = 1.5;       // how hard the blast saturates the air and the microphone
};

// One report: a sharp front, a blast of noise darkening as it dies, a falling low thump.
// Peak 1.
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
        // The shock front: overpressure jumping up, falling through to suction, back to rest.
        double shock = 0.0;
        if (params.nwave > 0.0 && t < params.nwave) {
            const double u = t / params.nwave;
            shock = (1.0 - 2.0 * u) * SmoothStep(u * 40.0) * SmoothStep((1.0 - u) * 20.0);
        }
        out[n] = blast + params.crack * front + params.boom * thump + 1.5 * shock;
    }
    SoftClip(out, params.drive);
    Normalize(out);
    return out;
}

// Steel parts sliding and locking: a noisy click through a few metallic modes. Peak 1.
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
    Signal out = RenderModes(steel, excitation, seconds);
    Normalize(out);
    return out;
}

// Air pushed aside by a fast movement: band-passed noise whose centre follows `hz` and whose
// level follows `level` (its shape only: the result has peak 1).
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
    Normalize(out);
    return out;
}

// A body hitting something soft: a falling low thump and a slap of flesh or cloth. Peak 1.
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
    Normalize(out);
    return out;
}

// Far walls and tree lines throwing a report fired at `at` back: a few late, darkened, smeared
// repeats.
void AddOutdoorTail(Signal& out, const Signal& report, double at, Random& random) {
    const int walls = 4;
    for (int k = 0; k < walls; ++k) {
        const double delay = random.Uniform(0.25, 0.4) + 0.28 * k;
        const double db = -13.0 - 4.0 * k + random.Uniform(-1.5, 1.5);
        Signal echo = report;
        Darken(echo, 2200.0 - 350.0 * k);
        Darken(echo, 3000.0);
        AddReverb(echo, Room{.size = 0.6, .damping = 0.6, .wet = 0.6, .dry = 0.5, .predelay = 0.0});
        MixDb(out, echo, at + delay, db + GainToDb(1.0 / std::max(Peak(echo), 1e-9)));
    }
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
        MixDb(out, Shot(params, r), t, GainToDb(level));
        MixDb(out, Clack(1.0, r), t + 0.035, -4.7);
        // Casings land well after and all over.
        const double land = t + r.Uniform(0.3, 0.6);
        const double f = r.Uniform(3500.0, 6000.0);
        const std::vector<Mode> casing = {{f, 0.12, 1.0}, {f * 2.3, 0.07, 0.5}};
        Signal tink = Strike(casing, 0.0002, 0.2);
        Normalize(tink);
        MixDb(out, tink, land, -21.0);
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
    params.blastT60 = 0.2;
    params.boomHz = 120.0;
    params.boomT60 = 0.22;
    params.boom = 0.7;
    params.crack = 0.8;
    params.nwave = 0.0012;
    params.drive = 3.0;
    MixDb(out, Shot(params, random), 0.002, 0.0);
    MixDb(out, Clack(0.8, random), 0.06, -8.0);
    AddEcho(out, 0.19, 0.3, 0.3, 2500.0);
    AddReverb(out, Room{.size = 0.8, .damping = 0.45, .wet = 0.2, .dry = 1.0, .predelay = 0.03});
    return out;
}

Signal Shotgun(Random& random) {
    // Pump-action: "chk-chk" well under the blast, a moment of aim, then the report: the shock
    // front's N-wave, a saturated blast of wide noise, a sub boom, and the hills and tree lines
    // answering one after another.
    const double seconds = 2.8;
    const double fire = 0.7;
    Signal out = Silence(seconds);
    Random pump = random.Fork("pump");
    MixDb(out, Clack(1.3, pump), 0.002, -19.0);
    MixDb(out, Clack(1.1, pump), 0.16, -17.0);

    ShotParams params;
    params.blastT60 = 0.3;
    params.boomHz = 90.0;
    params.boomT60 = 0.2;
    params.boom = 0.5;
    params.crack = 0.7;
    params.brightness = 0.85;
    params.nwave = 0.0025;
    params.drive = 3.5;
    Random blastRandom = random.Fork("blast");
    const Signal blast = Shot(params, blastRandom);
    MixDb(out, blast, fire, 0.0);

    // The sub boom: the pressure of the whole charge, felt more than heard.
    Signal sub = Silence(0.6);
    Oscillator low(Wave::Sine);
    for (std::size_t n = 0; n < sub.size(); ++n) {
        const double t = Seconds(n);
        sub[n] = low.Next(42.0 + 30.0 * std::exp(-t / 0.05)) * Strike(t, 0.003, 0.45);
    }
    MixDb(out, sub, fire, -9.0);

    Random tail = random.Fork("tail");
    AddOutdoorTail(out, blast, fire, tail);
    AddReverb(out, Room{.size = 0.9, .damping = 0.65, .wet = 0.12, .dry = 1.0, .predelay = 0.05});
    return out;
}

Signal Punch(Random& random) {
    // The swing cutting the air, the fist landing: the smack of skin and a chest-deep thwack.
    const double seconds = 0.8;
    Signal out = Whoosh(0.16, Contour{{0.0, 400.0}, {0.15, 1500.0}},
                        Contour{{0.0, 0.0}, {0.13, 0.8}, {0.16, 0.0}}, 1.2, random);
    Scale(out, DbToGain(-22.0));
    out.resize(Samples(seconds), 0.0);
    // The fist landing: a thump and the smack of skin, the body's hollow knock under them, all
    // of it crushed together as a close microphone hears it.
    Signal hit = Silence(0.5);
    MixDb(hit, Thud(200.0, 0.25, 4.0, random), 0.0, -2.0);
    const std::vector<Mode> chest = {{310.0, 0.2, 1.0}, {520.0, 0.14, 0.6}, {840.0, 0.09, 0.4}};
    Signal knock = StrikeDispersed(chest, 0.004, 0.4, 0.004);
    Normalize(knock);
    MixDb(hit, knock, 0.001, 0.0);
    SoftClip(hit, 3.0);
    Normalize(hit);
    MixDb(out, hit, 0.15, 0.0);
    AddReverb(out, Room{.size = 0.25, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.004});
    return out;
}

Signal WhipCrack(Random& random) {
    // The lash speeding up with a rising whoosh, then the tip breaking the sound barrier: a
    // cluster of shocks over a few milliseconds, 20 to 25 dB over the whoosh, the torn air
    // hissing after them and the walls slapping the crack back.
    const double seconds = 1.2;
    const double snap = 0.395;
    Signal out = Whoosh(0.4, Contour{{0.0, 300.0}, {0.38, 3000.0}},
                        Contour{{0.0, 0.15}, {0.3, 0.4}, {0.38, 1.0}, {0.4, 0.0}}, 1.5, random);
    // Mastering limits the crack by a few dB and leaves the whoosh alone: mixed this far under,
    // the whoosh ends up 20 to 25 dB under the crack in the file.
    Scale(out, DbToGain(-25.0));
    out.resize(Samples(seconds), 0.0);

    Signal crack = Silence(0.12);
    Random shocks = random.Fork("shocks");
    // The main shock and the smaller ones of the loop's last turns unrolling.
    double at = 0.0;
    for (int k = 0; k < 5; ++k) {
        const double width = k == 0 ? 0.0009 : shocks.Uniform(0.0003, 0.0006);
        const double level = k == 0 ? 1.0 : shocks.Uniform(0.25, 0.55);
        const std::size_t first = Samples(at);
        const std::size_t count = Samples(width);
        for (std::size_t i = 0; i < count && first + i < crack.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(count);
            crack[first + i] +=
                level * (1.0 - 2.0 * u) * SmoothStep(u * 12.0) * SmoothStep((1.0 - u) * 12.0);
        }
        const double gap = shocks.Uniform(0.0007, 0.0018);
        at += width + gap;
    }
    Noise noise(random.Fork("crack"));
    Biquad bright;
    bright.Highpass(1200.0, 0.7);
    Biquad air;
    air.Lowpass(11000.0, 0.7);
    for (std::size_t n = 0; n < crack.size(); ++n) {
        const double t = Seconds(n);
        const double torn = bright.Process(noise.White()) * Strike(t, 0.0004, 0.1);
        crack[n] = air.Process(crack[n] + 0.6 * torn);
    }
    SoftClip(crack, 2.0);
    Normalize(crack);
    MixDb(out, crack, snap, 0.0);
    // Slaps off the walls of a yard.
    MixDb(out, crack, snap + 0.017, -5.0);
    MixDb(out, crack, snap + 0.041, -8.0);
    MixDb(out, crack, snap + 0.073, -13.0);
    AddReverb(out, Room{.size = 0.55, .damping = 0.4, .wet = 0.3, .dry = 1.0, .predelay = 0.015});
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
    MixDb(out, Thud(80.0, 0.3, 0.5, random), 0.68, 0.5);
    MixDb(out, Thud(95.0, 0.18, 0.35, random), 0.92, -6.6);
    AddReverb(out, Room{.size = 0.3, .damping = 0.5, .wet = 0.1, .dry = 1.0, .predelay = 0.005});
    return out;
}

}  // namespace sfx
