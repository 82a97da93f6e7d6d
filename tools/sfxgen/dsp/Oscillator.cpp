/*
 * Produces one waveform sample per call and then advances the phase, so the frequency may change
 * between calls. Saw and square jumps are smoothed by a polynomial correction within one sample of
 * each edge.
 */
#include "dsp/Oscillator.h"

#include <cmath>

#include "dsp/Signal.h"

namespace sfx {

double PolyBlep(double t, double dt) {
    if (dt <= 0.0) {
        return 0.0;
    }
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::Next(double hz) {
    const double dt = std::fabs(hz) / kRate;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(kTwoPi * phase_);
            break;
        case Wave::Saw:
            // The correction nears 1 before the wrap and is -1 at phase 0, so the saw meets at 0
            // on both sides.
            value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
            break;
        case Wave::Square: {
            value = phase_ < width_ ? 1.0 : -1.0;
            value += PolyBlep(phase_, dt);
            // Phase since the falling edge, wrapped: width 0.25 at phase 0.1 gives 0.85.
            double fall = phase_ - width_;
            if (fall < 0.0) {
                fall += 1.0;
            }
            value -= PolyBlep(fall, dt);
            break;
        }
        case Wave::Triangle:
            // Only its slope jumps, so its aliasing falls off fast enough uncorrected.
            value = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= std::floor(phase_);
    }
    return value;
}

}  // namespace sfx
