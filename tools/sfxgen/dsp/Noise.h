// Noise colours. White has unit variance; pink and brown are scaled to roughly the same level.
#pragma once

#include "dsp/Random.h"

namespace sfx {

class Noise {
public:
    explicit Noise(Random random) : random_(random) {}

    double White();
    // -3 dB per octave (Paul Kellet's filter on white noise).
    double Pink();
    // -6 dB per octave (leaky integration of white noise).
    double Brown();

private:
    Random random_;
    double pink_[7] = {};
    double brown_ = 0.0;
};

}  // namespace sfx
