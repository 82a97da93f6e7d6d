// The system tick: milliseconds since an arbitrary start, 32 bits, wrapping after about 49.7
// days. Differences of two ticks taken as unsigned 32-bit values stay right across the wrap.
#pragma once

#include <cstdint>

namespace qv7 {

uint32_t TickCount();

}  // namespace qv7
