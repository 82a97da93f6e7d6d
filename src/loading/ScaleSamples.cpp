#include "loading/ScaleSamples.h"

namespace qv7 {

void ScaleSamples16(const uint8_t* source, uint8_t* destination, std::size_t byteCount,
                    double factor) {
    std::size_t i = 0;
    for (; i + 1 < byteCount; i += 2) {
        const auto s = static_cast<int16_t>(source[i] | (source[i + 1] << 8));
        double v = s * factor;
        if (v < -32768.0) {
            v = -32768.0;
        }
        if (v > 32767.0) {
            v = 32767.0;
        }
        // A NaN factor (never from the volume settings) must not become an arbitrary value.
        const auto out = static_cast<int16_t>(v == v ? static_cast<int>(v) : 0);
        destination[i] = static_cast<uint8_t>(out);
        destination[i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(out) >> 8);
    }
    if (i < byteCount) {
        destination[i] = source[i];
    }
}

}  // namespace qv7
