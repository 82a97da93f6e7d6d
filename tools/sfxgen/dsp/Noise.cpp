/*
 * White noise comes from one uniform draw per sample; the pink and brown colours filter draws from
 * that same stream, so mixing calls on one object changes what each returns.
 */
#include "dsp/Noise.h"

namespace sfx {

// Uniform in [-sqrt 3, sqrt 3): unit variance at a single draw per sample.
double Noise::White() {
    return (random_.Uniform() * 2.0 - 1.0) * 1.7320508075688772;
}

double Noise::Pink() {
    const double w = White();
    pink_[0] = 0.99886 * pink_[0] + w * 0.0555179;
    pink_[1] = 0.99332 * pink_[1] + w * 0.0750759;
    pink_[2] = 0.96900 * pink_[2] + w * 0.1538520;
    pink_[3] = 0.86650 * pink_[3] + w * 0.3104856;
    pink_[4] = 0.55000 * pink_[4] + w * 0.5329522;
    pink_[5] = -0.7616 * pink_[5] - w * 0.0168980;
    const double out =
        pink_[0] + pink_[1] + pink_[2] + pink_[3] + pink_[4] + pink_[5] + pink_[6] + w * 0.5362;
    // Stored after the sum, so this draw contributes again one sample later.
    pink_[6] = w * 0.115926;
    return out * 0.3;
}

double Noise::Brown() {
    brown_ = 0.995 * brown_ + 0.1 * White();
    return brown_ * 1.0;
}

}  // namespace sfx
