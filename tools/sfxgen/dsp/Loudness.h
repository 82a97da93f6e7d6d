// Loudness of a mono signal at 48 kHz as ITU-R BS.1770 measures it: K-weighting, 400 ms blocks
// every 100 ms, absolute gate at -70 LUFS and relative gate 10 LU under the ungated mean.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/Signal.h"

namespace sfx {

struct LoudnessReading {
    double integrated = -200.0;    // LUFS, gated; -200 when nothing passes the gates
    double maxMomentary = -200.0;  // LUFS, loudest 400 ms block
};

LoudnessReading MeasureLoudness(const Signal& signal);
// The signal through the recommendation's K-weighting (the two stages the meter measures).
Signal KWeighted(const Signal& signal);
LoudnessReading MeasureLoudness(const std::vector<std::int16_t>& samples);

}  // namespace sfx
