// Mastering of one effect: DC and rumble removed, leading silence trimmed, loudness set, peaks
// limited, both ends faded, then rounded to 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/Signal.h"

namespace sfx {

enum class Level {
    // Held sounds (crowds, music, sirens, engines): -16 LUFS integrated.
    Sustained,
    // Hits and shots: by their loudest 400 ms, so that a short bang is not pushed to a roar.
    Impulsive,
};

inline constexpr double kSustainedLufs = -16.0;
inline constexpr double kImpulsiveMomentaryLufs = -13.0;
// Every sample stays at or below -1 dBFS; the limiter aims a little lower for rounding.
inline constexpr double kCeilingDb = -1.0;

std::vector<std::int16_t> Master(Signal signal, Level level);

// Gain that keeps every sample of `signal` within `ceiling`, reaching each peak gradually over
// the look-ahead and recovering over the release; applied in place.
void LimitPeaks(Signal& signal, double ceiling, double lookahead, double release);

}  // namespace sfx
