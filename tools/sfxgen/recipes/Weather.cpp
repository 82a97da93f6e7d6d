// Weather family: a lightning strike close by, thunder rolling away, rain.
#include <algorithm>
#include <cmath>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Modal.h"
#include "dsp/Noise.h"
#include "dsp/Space.h"
#include "recipes/Recipes.h"

namespace sfx {

Signal Thunder(Random& random) {
    // A strike a little over a kilometre away. The channel is a tortuous path of short,
    // straight steps from the cloud to the ground; each step's shock reaches the listener as an
    // N-wave whose length grows with the step and with the distance it travelled, arriving when
    // the sound from that part of the channel gets here. Parts of the channel at about the same
    // distance arrive together: the claps and irregular rolls, the nearest first and sharpest,
    // the cloud's end last and darkest.
    const double seconds = 8.5;
    Signal out = Silence(seconds);
    Random channel = random.Fork("channel");
    struct Point {
        double x, y, z;
    };
    const Point listener{0.0, 0.0, 1.5};
    Point p{1100.0, 300.0, 0.0};
    // Steps heading up from the ground with the wander of a random walk.
    std::vector<std::pair<double, double>> arrivals;  // (seconds, strength)
    std::vector<double> lengths;
    double dx = 0.0;
    double dy = 0.0;
    while (p.z < 2800.0) {
        const double step = channel.Uniform(4.0, 14.0);
        const double ux = channel.Normal();
        const double uy = channel.Normal();
        // The wander persists over tens of steps: long stretches lie across the line of sight
        // or along it, and the rolls come and go with them.
        dx = 0.96 * dx + 0.35 * ux;
        dy = 0.96 * dy + 0.35 * uy;
        const double up = 0.55 + 0.45 * channel.Uniform();
        const double norm = std::sqrt(dx * dx + dy * dy + up * up);
        const Point next{p.x + step * dx / norm, p.y + step * dy / norm, p.z + step * up / norm};
        const Point mid{(p.x + next.x) / 2, (p.y + next.y) / 2, (p.z + next.z) / 2};
        const double rx = mid.x - listener.x;
        const double ry = mid.y - listener.y;
        const double rz = mid.z - listener.z;
        const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
        // A straight step radiates broadside: strongest where it lies across the line of sight.
        const double along =
            std::fabs((next.x - p.x) * rx + (next.y - p.y) * ry + (next.z - p.z) * rz) / (step * r);
        const double broadside = 0.15 + 0.85 * (1.0 - along * along);
        arrivals.emplace_back(r / 343.0, broadside * step / r);
        lengths.push_back(step);
        p = next;
    }
    double first = arrivals.front().first;
    for (const auto& a : arrivals) {
        first = std::min(first, a.first);
    }
    Signal claps = Silence(seconds);
    for (std::size_t k = 0; k < arrivals.size(); ++k) {
        const double at = arrivals[k].first - first + 0.01;
        const double distance = arrivals[k].first * 343.0;
        // About 1.5 to 6 ms: its energy lies between 150 and 800 Hz.
        const double length = 0.0009 * std::sqrt(lengths[k]) * std::sqrt(distance / 900.0);
        const std::size_t start = Samples(at);
        const std::size_t count = std::max<std::size_t>(4, Samples(length));
        for (std::size_t i = 0; i < count && start + i < claps.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(count);
            claps[start + i] += arrivals[k].second * (1.0 - 2.0 * u) * SmoothStep(u * 10.0) *
                                SmoothStep((1.0 - u) * 10.0);
        }
    }
    // The air takes the top off on the way, the more the later (further) the arrival; branches
    // off the main channel swell the roll here and there.
    Signal thunder = Silence(seconds);
    OnePole air(3000.0);
    Random branches = random.Fork("branches");
    Contour swell{{0.0, 1.0}};
    for (double at = 0.3; at < seconds; at += branches.Uniform(0.25, 0.7)) {
        const double level = branches.Uniform(0.35, 1.6);
        swell.Add(at, level);
    }
    for (std::size_t n = 0; n < claps.size(); ++n) {
        const double t = Seconds(n);
        air.SetCorner(2500.0 / (1.0 + 0.6 * t));
        thunder[n] = swell.At(t) * air.Process(claps[n]);
    }
    Normalize(thunder);
    // Ground and clouds echo every clap: the rolls smear into a rumble.
    AddReverb(thunder,
              Room{.size = 0.95, .damping = 0.55, .wet = 0.3, .dry = 1.0, .predelay = 0.05});
    Normalize(thunder);
    MixDb(out, thunder, 0.0, 0.0);

    // The strike itself, close enough to hear the air tear: a dense crackle thinning out.
    Random crackle = random.Fork("crackle");
    Signal tear = Silence(0.5);
    for (double t = 0.0; t < 0.35;) {
        const double level = crackle.Uniform(0.3, 1.0) * (1.0 - t / 0.4);
        const std::size_t at = Samples(t);
        const std::size_t width = Samples(crackle.Uniform(0.0002, 0.0008));
        for (std::size_t k = 0; k < width && at + k < tear.size(); ++k) {
            tear[at + k] += level * std::sin(kTwoPi * static_cast<double>(k) / width);
        }
        const double gap = crackle.Uniform(0.0005, 0.002) * (1.0 + 6.0 * t);
        t += gap;
    }
    Noise hissing(random.Fork("tear"));
    Biquad crackTone;
    crackTone.Highpass(800.0, 0.7);
    for (std::size_t n = 0; n < tear.size(); ++n) {
        const double burst = hissing.White() * Decay(Seconds(n), 0.25);
        tear[n] = crackTone.Process(tear[n] + 0.5 * burst);
    }
    Normalize(tear);
    MixDb(out, tear, 0.003, -3.0);

    // The deep rumble under it, felt more than heard on small speakers.
    Noise noise(random.Fork("noise"));
    Signal deep = Silence(seconds);
    Biquad low1;
    low1.Lowpass(160.0, 0.7);
    Biquad low2;
    low2.Lowpass(200.0, 0.7);
    for (std::size_t n = 0; n < deep.size(); ++n) {
        const double t = Seconds(n);
        const double fade = SmoothStep(t / 0.4) * std::exp(-t / 4.0);
        deep[n] = fade * low2.Process(low1.Process(noise.Brown()));
    }
    Normalize(deep);
    MixDb(out, deep, 0.0, -12.0);

    // Rain on a roof throughout: a hiss and single drops.
    Biquad hiss;
    hiss.Bandpass(3500.0, 0.5);
    Random drops = random.Fork("drops");
    Signal rain = Silence(seconds);
    for (std::size_t n = 0; n < rain.size(); ++n) {
        rain[n] = hiss.Process(noise.Pink());
    }
    Normalize(rain);
    for (double d = drops.Uniform(0.0, 0.02); d < seconds; d += drops.Uniform(0.005, 0.03)) {
        const double hz = drops.Uniform(1500.0, 5000.0);
        const double db = drops.Uniform(-16.0, 0.0);
        Signal drop = Strike({{hz, 0.01, 1.0}}, 0.0003, 0.015);
        Normalize(drop);
        MixDb(rain, drop, d, db);
    }
    Normalize(rain);
    MixDb(out, rain, 0.0, -26.0);
    return out;
}

}  // namespace sfx
