/*
 * Computes control values, such as a level or a pitch, for a given time in seconds. Contour keeps
 * a list of points sorted by time, which Add maintains and At relies on for its search. The other
 * functions keep no state: each call works out the value from its arguments alone, so times may be
 * asked for in any order.
 */
#include "dsp/Envelope.h"

#include <algorithm>
#include <cmath>

#include "dsp/Signal.h"

namespace sfx {

Contour::Contour(std::initializer_list<std::pair<double, double>> points) {
    for (const auto& p : points) {
        Add(p.first, p.second);
    }
}

Contour& Contour::Add(double seconds, double value) {
    // A point earlier than the last one is moved up to the last one's time, which keeps the list
    // sorted for At: 0.5 added after 1.0 is stored at 1.0, making a step there.
    if (!points_.empty() && seconds < points_.back().first) {
        seconds = points_.back().first;
    }
    points_.emplace_back(seconds, value);
    return *this;
}

double Contour::At(double t) const {
    if (points_.empty()) {
        return 0.0;
    }
    if (t <= points_.front().first) {
        return points_.front().second;
    }
    if (t >= points_.back().first) {
        return points_.back().second;
    }
    // The early returns guarantee a point on both sides of t, so next - 1 is valid. With points
    // (0, 0) and (2, 10), t = 0.5 gives f = 0.25 and the value 2.5.
    const auto next = std::upper_bound(points_.begin(), points_.end(), t,
                                       [](double v, const auto& p) { return v < p.first; });
    const auto prev = next - 1;
    const double span = next->first - prev->first;
    if (span <= 0.0) {
        return next->second;
    }
    const double f = (t - prev->first) / span;
    return prev->second + f * (next->second - prev->second);
}

// The release starts from the level reached at `length`, not from sustain, so a short note does
// not jump: with attack 0.1 and length 0.05 it falls from 0.5. Zero attack, decay or release skips
// its branch and never divides.
double Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0.0) {
        return 0.0;
    }
    auto held = [&](double u) {
        if (u < attack) {
            return u / attack;
        }
        if (u < attack + decay) {
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        }
        return sustain;
    };
    if (t < length) {
        return held(t);
    }
    const double r = t - length;
    if (r >= release) {
        return 0.0;
    }
    return held(length) * (1.0 - r / release);
}

double Decay(double t, double t60) {
    if (t < 0.0) {
        return 0.0;
    }
    // The constant is ln(1000), so t = t60 gives 0.001, which is -60 dB. t60 must be above zero.
    return std::exp(-6.907755278982137 * t / t60);
}

// The t60 is counted from the end of the attack, where the level is 1.
double Strike(double t, double attack, double t60) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return Decay(t - attack, t60);
}

// The peak of 1 lies halfway: start 1 and length 2 give u = 0.5 at t = 2.
double Bump(double t, double start, double length) {
    const double u = (t - start) / length;
    if (u <= 0.0 || u >= 1.0) {
        return 0.0;
    }
    return 0.5 - 0.5 * std::cos(kTwoPi * u);
}

}  // namespace sfx
