// Engine family: a car engine started, idling and revved; a motorcycle idling, blipping and
// riding off through the gears. Each firing of a cylinder is a pressure pulse through the
// exhaust's resonances, so the harmonics follow the revolutions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"

namespace sfx {
namespace {

struct EngineParams {
    std::vector<double> firings;  // firing points within one engine cycle (0..1)
    double cyclesPerRev = 0.5;    // four-stroke: one cycle every two revolutions
    Contour rpm{800.0};
    Contour throttle{0.2};                           // 0 closed ... 1 wide open
    std::vector<std::pair<double, double>> exhaust;  // resonances: Hz, bandwidth
    double roughness = 0.15;   // cylinder-to-cylinder and firing-to-firing unevenness
    double mechanical = 0.05;  // valve-train and chain noise
    double openTone = 3000.0;  // how far the sound opens up at full throttle, Hz
};

Signal RenderEngine(const EngineParams& params, double seconds, Random& random) {
    Signal out = Silence(seconds);
    Random firingRandom = random.Fork("firings");
    Noise noise(random.Fork("mechanics"));
    std::vector<double> cylinderGain;
    for (std::size_t c = 0; c < params.firings.size(); ++c) {
        cylinderGain.push_back(1.0 + params.roughness * firingRandom.Uniform(-1.0, 1.0));
    }
    std::vector<Formant> pipes(params.exhaust.size());
    for (std::size_t k = 0; k < pipes.size(); ++k) {
        pipes[k].Set(params.exhaust[k].first, params.exhaust[k].second);
    }
    Biquad tone;
    Biquad clatter;
    clatter.Bandpass(2800.0, 1.0);

    double cycle = 0.0;
    double pulseLeft = 0.0;
    double pulseLength = 1.0;
    double pulseGain = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double rpm = params.rpm.At(t);
        const double throttle = params.throttle.At(t);
        if (n % 16 == 0) {
            tone.Lowpass(700.0 + params.openTone * throttle + 0.4 * rpm, 0.9);
        }
        const double cycleHz = rpm / 60.0 * params.cyclesPerRev;
        const double before = cycle;
        cycle += cycleHz / kRate;
        for (std::size_t k = 0; k < params.firings.size(); ++k) {
            const double f = params.firings[k];
            const bool crossed = (before < f && cycle >= f) || (cycle >= 1.0 && f <= cycle - 1.0);
            if (!crossed) {
                continue;
            }
            const double uneven = firingRandom.Normal(1.0, 0.5 * params.roughness);
            pulseGain = cylinderGain[k] * std::max(0.2, uneven) * (0.35 + 0.65 * throttle);
            const double firingHz = cycleHz * static_cast<double>(params.firings.size());
            pulseLength = std::clamp(0.1 / firingHz, 0.0005, 0.0018);
            pulseLeft = pulseLength;
        }
        if (cycle >= 1.0) {
            cycle -= 1.0;
        }
        double pulse = 0.0;
        if (pulseLeft > 0.0) {
            pulse = pulseGain * std::sin(kPi * (1.0 - pulseLeft / pulseLength));
            pulseLeft -= 1.0 / kRate;
        }
        double y = 0.0;
        for (auto& p : pipes) {
            y += p.Process(pulse);
        }
        y = tone.Process(y);
        const double mech =
            params.mechanical * clatter.Process(noise.White()) * (0.5 + std::fabs(pulse));
        out[n] = y + mech * (0.3 + rpm / 4000.0);
    }
    SoftClip(out, 1.2);
    return out;
}

}  // namespace

Signal CarEngine(Random& random) {
    // Starter cranking, the engine catching, idling, two revs, back to idle.
    const double seconds = 7.0;
    EngineParams engine;
    engine.firings = {0.0, 0.25, 0.5, 0.75};
    engine.rpm = Contour{{0.0, 0.0},    {1.1, 0.0},    {1.15, 600.0}, {1.4, 1500.0}, {2.1, 820.0},
                         {3.0, 800.0},  {3.6, 3400.0}, {3.8, 3500.0}, {4.5, 850.0},  {5.0, 820.0},
                         {5.6, 4400.0}, {5.8, 4500.0}, {6.5, 900.0},  {7.0, 800.0}};
    engine.throttle =
        Contour{{0.0, 0.2},  {1.15, 0.6}, {1.5, 0.15}, {3.0, 0.15}, {3.15, 1.0}, {3.7, 1.0},
                {3.85, 0.1}, {5.0, 0.15}, {5.15, 1.0}, {5.75, 1.0}, {5.9, 0.1},  {7.0, 0.15}};
    engine.exhaust = {{95.0, 60.0}, {310.0, 160.0}, {880.0, 400.0}};
    engine.roughness = 0.12;
    Signal out = RenderEngine(engine, seconds, random);

    // The starter motor: a whining gear drive, slowed every compression stroke.
    Oscillator whine(Wave::Saw);
    Biquad gear;
    gear.Bandpass(900.0, 1.5);
    const double crank = random.Uniform(7.5, 8.5);
    for (std::size_t n = 0; n < Samples(1.25); ++n) {
        const double t = Seconds(n);
        const double compression = 0.5 + 0.5 * std::cos(kTwoPi * crank * t);
        const double hz = 190.0 * (0.85 + 0.15 * compression);
        const double env = SmoothStep(t / 0.05) * SmoothStep((1.2 - t) / 0.08);
        const double x = gear.Process(whine.Next(hz)) * env * (0.5 + 0.5 * compression);
        out[n] += 0.4 * x;
    }
    AddReverb(out, Room{.size = 0.4, .damping = 0.6, .wet = 0.1, .dry = 1.0, .predelay = 0.01});
    return out;
}

Signal Motorcycle(Random& random) {
    // A V-twin: the uneven "potato" idle, two blips of the throttle, then away through the
    // gears, fading as it goes.
    const double seconds = 7.5;
    EngineParams bike;
    bike.firings = {0.0, 315.0 / 720.0};
    bike.rpm = Contour{{0.0, 1000.0},  {1.4, 1000.0}, {1.6, 4200.0},  {1.9, 1100.0}, {2.4, 1000.0},
                       {2.6, 5000.0},  {2.9, 1100.0}, {3.5, 1000.0},  {3.7, 3000.0}, {4.6, 7800.0},
                       {4.75, 5200.0}, {5.7, 8600.0}, {5.85, 6300.0}, {7.5, 9000.0}};
    bike.throttle =
        Contour{{0.0, 0.15}, {1.4, 0.15}, {1.45, 1.0}, {1.65, 0.1}, {2.4, 0.15}, {2.45, 1.0},
                {2.65, 0.1}, {3.5, 0.2},  {3.6, 1.0},  {4.6, 1.0},  {4.65, 0.2}, {4.75, 1.0},
                {5.7, 1.0},  {5.75, 0.2}, {5.85, 1.0}, {7.5, 1.0}};
    bike.exhaust = {{130.0, 70.0}, {420.0, 200.0}, {1300.0, 600.0}};
    bike.roughness = 0.2;
    bike.mechanical = 0.08;
    bike.openTone = 4500.0;
    Signal out = RenderEngine(bike, seconds, random);
    // Riding away: level falling, air taking the top off.
    OnePole air(12000.0);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = Seconds(n);
        const double away = t < 4.0 ? 1.0 : 1.0 / (1.0 + 1.2 * (t - 4.0));
        air.SetCorner(t < 4.0 ? 12000.0 : 12000.0 / (1.0 + 2.0 * (t - 4.0)));
        out[n] = air.Process(out[n]) * away;
    }
    AddEcho(out, 0.2, 0.2, 0.15, 3000.0);
    AddReverb(out, Room{.size = 0.7, .damping = 0.5, .wet = 0.12, .dry = 1.0, .predelay = 0.02});
    return out;
}

}  // namespace sfx
