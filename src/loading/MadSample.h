// libmad's fixed-point samples to 16-bit PCM, with a gain.
#pragma once

#include <mad.h>

#include <cstdint>

namespace qv7 {

// Rounds `v` (28 fraction bits) to 16 bits, clipping to -1.0 .. just below 1.0, then multiplies
// by `gain` and truncates toward zero. The product is kept within 16 bits, so a gain above 1
// clips instead of wrapping around.
inline int16_t MadSampleToPcm16(mad_fixed_t sample, float gain) {
    // In 64 bits: synthesis can overshoot far enough for the rounding to overflow 32 bits.
    int64_t v = static_cast<int64_t>(sample) + (1 << (MAD_F_FRACBITS - 16));
    if (v >= MAD_F_ONE) {
        v = MAD_F_ONE - 1;
    } else if (v < -MAD_F_ONE) {
        v = -MAD_F_ONE;
    }
    const auto scaled = static_cast<int>(v >> (MAD_F_FRACBITS + 1 - 16));
    float w = static_cast<float>(scaled) * gain;
    if (!(w > -32768.0f)) {
        w = w != w ? 0.0f : -32768.0f;
    } else if (w > 32767.0f) {
        w = 32767.0f;
    }
    return static_cast<int16_t>(w);
}

}  // namespace qv7
