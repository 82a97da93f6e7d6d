/*
 * Struck sounds all pass through RenderModes, which feeds one excitation to a resonator per mode
 * and sums the results. Strike supplies a short pulse as that excitation, and the dispersed
 * variant renders each mode separately so that it can be delayed on its own. Pluck takes another
 * path, circulating filtered noise through a delay line that loses a little on each lap.
 */
#include "dsp/Modal.h"

#include <algorithm>
#include <cmath>

#include "dsp/Filter.h"
#include "dsp/Noise.h"

namespace sfx {

Signal RenderModes(const std::vector<Mode>& modes, const Signal& excitation, double seconds) {
    Signal out = Silence(seconds);
    for (const Mode& m : modes) {
        // Modes from 21.6 kHz up are dropped, as they lie too near half the sample rate.
        if (m.hz >= 0.45 * kRate) {
            continue;
        }
        Resonator r;
        r.Set(m.hz, m.t60);
        // Past the excitation the mode only rings; stop once it is 100 dB down.
        const std::size_t ring = excitation.size() + Samples(m.t60 * 100.0 / 60.0);
        const std::size_t count = std::min(out.size(), ring);
        for (std::size_t n = 0; n < count; ++n) {
            const double x = n < excitation.size() ? excitation[n] : 0.0;
            out[n] += m.gain * r.Process(x);
        }
    }
    FadeOutEnd(out);
    return out;
}

Signal StrikePulse(double contact) {
    const std::size_t length = std::max<std::size_t>(2, Samples(contact));
    Signal pulse(length);
    for (std::size_t n = 0; n < length; ++n) {
        // The half-sample offset keeps the pulse symmetric and free of zeros: at the minimum
        // length of two, both samples are 0.707.
        pulse[n] = std::sin(kPi * (static_cast<double>(n) + 0.5) / static_cast<double>(length));
    }
    return pulse;
}

Signal Strike(const std::vector<Mode>& modes, double contact, double seconds) {
    return RenderModes(modes, StrikePulse(contact), seconds);
}

Signal StrikeDispersed(const std::vector<Mode>& modes, double contact, double seconds,
                       double dispersion) {
    Signal out = Silence(seconds);
    if (modes.empty()) {
        return out;
    }
    double lowest = modes.front().hz;
    for (const Mode& m : modes) {
        lowest = std::min(lowest, m.hz);
    }
    const Signal pulse = StrikePulse(contact);
    for (const Mode& m : modes) {
        // The lowest mode waits the full dispersion; one at four times its frequency waits half as
        // long.
        const double delay = dispersion * std::sqrt(lowest / m.hz);
        MixInto(out, RenderModes({m}, pulse, seconds), delay);
    }
    FadeOutEnd(out);
    return out;
}

Signal Pluck(double hz, double seconds, double brightness, double t60, Random& random) {
    Signal out = Silence(seconds);
    // The two-point average delays by half a sample; the allpass supplies the fraction left.
    const double period = static_cast<double>(kRate) / hz - 0.5;
    // At 440 Hz the period is 108.59 samples: 108 in the line, and 0.59 from the allpass with c
    // about 0.257.
    const auto length = static_cast<std::size_t>(std::floor(period));
    const double fraction = period - static_cast<double>(length);
    const double c = (1.0 - fraction) / (1.0 + fraction);
    // Loss per round trip so that the string falls 60 dB in t60.
    const double loss = std::exp(-6.907755278982137 / (t60 * hz));

    Signal line(std::max<std::size_t>(length, 1));
    Noise noise(random.Fork("pluck"));
    const double corner = 200.0 + 12000.0 * brightness * brightness;
    OnePole tone(corner);
    OnePole tone2(corner);
    for (double& x : line) {
        x = tone2.Process(tone.Process(noise.White()));
    }
    double mean = 0.0;
    for (double x : line) {
        mean += x;
    }
    mean /= static_cast<double>(line.size());
    // The averaging passes a constant unchanged, so an offset left here would circulate and fade
    // only as slowly as the loss allows.
    for (double& x : line) {
        x -= mean;
    }

    std::size_t head = 0;
    double previous = 0.0;
    double allpassIn = 0.0;
    double allpassOut = 0.0;
    for (double& y : out) {
        const double current = line[head];
        const double averaged = 0.5 * (current + previous) * loss;
        previous = current;
        const double tuned = c * averaged + allpassIn - c * allpassOut;
        allpassIn = averaged;
        allpassOut = tuned;
        line[head] = tuned;
        head = (head + 1) % line.size();
        // The output is the value read before filtering, so the first lap plays the initial noise
        // itself.
        y = current;
    }
    return out;
}

}  // namespace sfx
