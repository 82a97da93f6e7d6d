// The gain applied to built-in effects before they are loaded into a key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7 {

// Scales `byteCount` bytes of 16-bit little-endian signed samples from `source` into
// `destination` (which may be `source`): each value times `factor`, clipped to -32768..32767 and
// truncated toward zero. An odd last byte is copied unchanged.
void ScaleSamples16(const uint8_t* source, uint8_t* destination, std::size_t byteCount,
                    double factor);

}  // namespace qv7
