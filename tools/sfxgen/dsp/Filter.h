// Biquads (the audio-EQ cookbook shapes), one-pole smoothers and two-pole resonators.
// Coefficients may be changed between samples; the state carries over, so sweeps stay smooth.
#pragma once

#include <vector>

namespace sfx {

class Biquad {
public:
    void Lowpass(double hz, double q = 0.7071);
    void Highpass(double hz, double q = 0.7071);
    // Constant 0 dB peak gain at `hz`.
    void Bandpass(double hz, double q);
    void Peak(double hz, double q, double gainDb);
    void LowShelf(double hz, double gainDb);
    void HighShelf(double hz, double gainDb);
    void Notch(double hz, double q);
    void SetCoefficients(double b0, double b1, double b2, double a1, double a2);

    double Process(double x);
    void Reset() { z1_ = z2_ = 0.0; }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// y += k (x - y): a one-pole lowpass with its corner at `hz`.
class OnePole {
public:
    explicit OnePole(double hz = 1000.0) { SetCorner(hz); }
    void SetCorner(double hz);
    double Process(double x) { return y_ += k_ * (x - y_); }
    double Value() const { return y_; }
    void Set(double y) { y_ = y; }

private:
    double k_ = 1.0;
    double y_ = 0.0;
};

// A one-pole lowpass at `hz` over a whole signal: distance and air taking the top off.
void Darken(std::vector<double>& signal, double hz);

// Two-pole resonator with unit gain at DC (a formant of a cascade vocal tract).
class Formant {
public:
    void Set(double hz, double bandwidthHz);
    double Process(double x);

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0;
};

// Two-pole resonator whose impulse response is a unit sine decaying by 60 dB in `t60` seconds
// (one mode of a modal bank).
class Resonator {
public:
    void Set(double hz, double t60);
    double Process(double x);

private:
    double gain_ = 0.0, b1_ = 0.0, b2_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0;
};

}  // namespace sfx
