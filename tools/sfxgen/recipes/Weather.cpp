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
    const double seconds = 8.5;
    Signal out = Silence(seconds);

    // The strike: the air tearing along the channel, a dense crackle thinning out.
    Random crackle = random.Fork("crackle");
    Signal tear = Silence(0.5);
    double t = 0.0;
    while (t < 0.35) {
        const double level = crackle.Uniform(0.3, 1.0) * (1.0 - t / 0.4);
        const std::size_t at = Samples(t);
        const std::size_t width = Samples(crackle.Uniform(0.0002, 0.0008));
        for (std::size_t k = 0; k < width && at + k < tear.size(); ++k) {
            tear[at + k] += level * std::sin(kTwoPi * static_cast<double>(k) / width);
        }
        const double gap = crackle.Uniform(0.0005, 0.002) * (1.0 + 6.0 * t);
        t += gap;
    }
    Noise noise(random.Fork("noise"));
    Biquad crackTone;
    crackTone.Highpass(800.0, 0.7);
    for (std::size_t n = 0; n < tear.size(); ++n) {
        const double burst = noise.White() * Decay(Seconds(n), 0.25);
        tear[n] = crackTone.Process(tear[n] + 0.5 * burst);
    }
    MixInto(out, tear, 0.003, 0.6);

    // The rumble: low noise in swells that come later and longer as the sound arrives from
    // further along the channel.
    Random swells = random.Fork("swells");
    Contour rumble{{0.0, 0.0}, {0.05, 1.0}, {0.6, 0.7}};
    double at = 0.8;
    while (at < seconds - 1.5) {
        const double peak = swells.Uniform(0.4, 0.9) * std::exp(-at / 4.0);
        const double dip = swells.Uniform(0.15, 0.4) * std::exp(-at / 4.0);
        rumble.Add(at, peak).Add(at + swells.Uniform(0.35, 0.8), dip);
        const double step = swells.Uniform(0.5, 1.1);
        at = rumble.End() + step * 0.3;
    }
    rumble.Add(seconds - 0.3, 0.0);
    Biquad low1;
    low1.Lowpass(180.0, 0.7);
    Biquad low2;
    low2.Lowpass(220.0, 0.7);
    Biquad body;
    body.Lowpass(700.0, 0.6);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double deep = low2.Process(low1.Process(noise.Brown()));
        const double grain = body.Process(noise.White());
        // The deep roll carries the weight; the grain is what small loudspeakers can play.
        out[n] += rumble.At(Seconds(n)) * (1.6 * deep + 0.25 * grain);
    }

    // Rain on a roof throughout: a hiss and single drops.
    Biquad hiss;
    hiss.Bandpass(3500.0, 0.5);
    Random drops = random.Fork("drops");
    Signal rain = Silence(seconds);
    for (std::size_t n = 0; n < rain.size(); ++n) {
        rain[n] = 0.02 * hiss.Process(noise.Pink());
    }
    for (double d = drops.Uniform(0.0, 0.02); d < seconds; d += drops.Uniform(0.005, 0.03)) {
        const double hz = drops.Uniform(1500.0, 5000.0);
        const double level = drops.Uniform(0.005, 0.03);
        MixInto(rain, Strike({{hz, 0.01, 1.0}}, 0.0003, 0.015), d, level);
    }
    MixInto(out, rain, 0.0, 1.0);
    AddReverb(out, Room{.size = 0.95, .damping = 0.6, .wet = 0.2, .dry = 1.0, .predelay = 0.04});
    return out;
}

}  // namespace sfx
