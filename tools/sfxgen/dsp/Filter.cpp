/*
 * Turns frequencies, widths and decay times into recursive filter coefficients and runs signals
 * through them one sample at a time. A shape or Set method computes the coefficients; Process then
 * combines the input with the state left by earlier samples. Setting coefficients does not clear
 * that state, so samples must be fed in order, and one filter object serves one signal.
 * Frequencies are in Hz and are related to the common rate kRate.
 */
#include "dsp/Filter.h"

#include <algorithm>
#include <cmath>

#include "dsp/Signal.h"

namespace sfx {
namespace {

// Keeps a corner frequency inside (0, Nyquist) so that sweeps past the ends stay stable.
double ClampHz(double hz) {
    // The top is just below half the sample rate. Inside these limits sin(w) stays above zero, so
    // the alpha of the biquads does not vanish.
    return std::clamp(hz, 5.0, 0.49 * kRate);
}

}  // namespace

// Expects coefficients already divided by a0, as Process has no a0 term. The delay state is left
// as it is.
void Biquad::SetCoefficients(double b0, double b1, double b2, double a1, double a2) {
    b0_ = b0;
    b1_ = b1;
    b2_ = b2;
    a1_ = a1;
    a2_ = a2;
}

// The b terms add up to the same value as 1 + a1 + a2, so a constant signal passes at gain 1. At
// the corner the gain equals q, about -3 dB for the default; q must not be zero.
void Biquad::Lowpass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    SetCoefficients((1.0 - cw) / 2.0 / a0, (1.0 - cw) / a0, (1.0 - cw) / 2.0 / a0, -2.0 * cw / a0,
                    (1.0 - alpha) / a0);
}

// The b terms add up to zero, which removes any constant offset.
void Biquad::Highpass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    SetCoefficients((1.0 + cw) / 2.0 / a0, -(1.0 + cw) / a0, (1.0 + cw) / 2.0 / a0, -2.0 * cw / a0,
                    (1.0 - alpha) / a0);
}

// With b1 zero and b2 = -b0, both a constant signal and one at half the sample rate are cancelled.
void Biquad::Bandpass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    SetCoefficients(alpha / a0, 0.0, -alpha / a0, -2.0 * cw / a0, (1.0 - alpha) / a0);
}

// The numerator is zero exactly at `hz`, while the gain is 1 at both ends of the spectrum.
void Biquad::Notch(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    SetCoefficients(1.0 / a0, -2.0 * cw / a0, 1.0 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0);
}

// The division by 40 makes `a` the square root of the wanted gain, since boosting the numerator
// and cutting the denominator each contribute one factor: 12 dB gives a of about 2 and a gain of
// about 4 at `hz`. At 0 dB both halves are equal and the signal passes unchanged.
void Biquad::Peak(double hz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    SetCoefficients((1.0 + alpha * a) / a0, -2.0 * cw / a0, (1.0 - alpha * a) / a0, -2.0 * cw / a0,
                    (1.0 - alpha / a) / a0);
}

// The gain is a * a for a constant signal and 1 at half the sample rate. The factor sqrt(2) in
// alpha is the cookbook's shelf slope of 1.
void Biquad::LowShelf(double hz, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
    const double sa = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) + (a - 1.0) * cw + sa;
    SetCoefficients(
        a * ((a + 1.0) - (a - 1.0) * cw + sa) / a0, 2.0 * a * ((a - 1.0) - (a + 1.0) * cw) / a0,
        a * ((a + 1.0) - (a - 1.0) * cw - sa) / a0, -2.0 * ((a - 1.0) + (a + 1.0) * cw) / a0,
        ((a + 1.0) + (a - 1.0) * cw - sa) / a0);
}

// LowShelf with the sign of the cosine terms turned round, so the gain a * a applies at the top
// and 1 at the bottom.
void Biquad::HighShelf(double hz, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * ClampHz(hz) / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
    const double sa = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * cw + sa;
    SetCoefficients(
        a * ((a + 1.0) + (a - 1.0) * cw + sa) / a0, -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0,
        a * ((a + 1.0) + (a - 1.0) * cw - sa) / a0, 2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0,
        ((a + 1.0) - (a - 1.0) * cw - sa) / a0);
}

double Biquad::Process(double x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // z1_ needs the z2_ of the previous sample, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void OnePole::SetCorner(double hz) {
    // A corner of zero or below gives k_ = 0, which holds the output at its last value; a very
    // high one brings k_ close to 1 and lets the input through.
    k_ = 1.0 - std::exp(-kTwoPi * std::max(hz, 0.0) / kRate);
}

// Works in place. The filter starts at zero, so a signal that begins at a high level is eased in.
void Darken(std::vector<double>& signal, double hz) {
    OnePole air(hz);
    for (double& x : signal) {
        x = air.Process(x);
    }
}

// The bandwidth sets the pole radius r. Its floor of 1 Hz keeps r below 1, without which the
// output would not die away. Choosing a_ as 1 - b_ - c_ gives the unit gain for a constant signal.
void Formant::Set(double hz, double bandwidthHz) {
    const double r = std::exp(-kPi * std::max(bandwidthHz, 1.0) / kRate);
    const double theta = kTwoPi * ClampHz(hz) / kRate;
    b_ = 2.0 * r * std::cos(theta);
    c_ = -r * r;
    a_ = 1.0 - b_ - c_;
}

double Formant::Process(double x) {
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    // The older output must be saved before y1_ is overwritten.
    y2_ = y1_;
    y1_ = y;
    return y;
}

// r is chosen so that r to the power t60 * kRate is 0.001, or -60 dB; the floor on t60 avoids a
// division by zero. With gain_ = sin(theta), an impulse of 1 yields sin(theta), then r * sin(2 *
// theta), and so on: a decaying sine of unit amplitude.
void Resonator::Set(double hz, double t60) {
    const double r = std::exp(-6.907755278982137 / (std::max(t60, 1e-4) * kRate));
    const double theta = kTwoPi * ClampHz(hz) / kRate;
    b1_ = 2.0 * r * std::cos(theta);
    b2_ = -r * r;
    gain_ = std::sin(theta);
}

double Resonator::Process(double x) {
    const double y = gain_ * x + b1_ * y1_ + b2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace sfx
