// Shapes over time: breakpoint contours (pitch, loudness, formant paths) and envelope helpers.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace sfx {

// Piecewise-linear function of time through (seconds, value) points, constant before the first
// and after the last point. Points must be added in time order.
class Contour {
public:
    Contour() = default;
    explicit Contour(double constant) { Add(0.0, constant); }
    Contour(std::initializer_list<std::pair<double, double>> points);

    Contour& Add(double seconds, double value);
    double At(double seconds) const;
    bool Empty() const { return points_.empty(); }
    double End() const { return points_.empty() ? 0.0 : points_.back().first; }

private:
    std::vector<std::pair<double, double>> points_;
};

// Attack-decay-sustain-release over a note of `length` seconds (release starts at `length`).
double Adsr(double t, double attack, double decay, double sustain, double release, double length);
// exp decay reaching -60 dB at `t60`, 1 at t = 0, 0 before.
double Decay(double t, double t60);
// Fast linear attack of `attack` seconds, then an exponential decay to -60 dB at `t60`.
double Strike(double t, double attack, double t60);
// Raised-cosine bump from `start`, `length` seconds long (0 outside).
double Bump(double t, double start, double length);

}  // namespace sfx
