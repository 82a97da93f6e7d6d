// Struck and plucked bodies: banks of decaying modes (wood, metal, skin, bells) and a plucked
// string (Karplus-Strong with a tuned fractional delay).
#pragma once

#include <vector>

#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace sfx {

struct Mode {
    double hz;
    double t60;  // seconds to decay by 60 dB
    double gain;
};

// Runs `excitation` through the modes in parallel; the result is `seconds` long (the excitation
// is padded with silence), so the modes ring out after it ends. The last 5 ms are faded, so a
// result shorter than the ringing ends softly.
Signal RenderModes(const std::vector<Mode>& modes, const Signal& excitation, double seconds);

// A mallet or knuckle: a half-sine force pulse `contact` seconds long. A longer contact strikes
// softer and darker.
Signal StrikePulse(double contact);

// The modes of a body struck by a mallet of `contact` seconds, `seconds` long in all.
Signal Strike(const std::vector<Mode>& modes, double contact, double seconds);
// The same for a panel or plate heard from a little way off: bending waves travel faster the
// higher they are, so each mode arrives `dispersion` * sqrt(lowest / its own frequency) seconds
// late and the modes do not all crest together at the start.
Signal StrikeDispersed(const std::vector<Mode>& modes, double contact, double seconds,
                       double dispersion);

// Plucked string at `hz`: `brightness` 0..1 is the pluck's top end, `t60` the ring time.
Signal Pluck(double hz, double seconds, double brightness, double t60, Random& random);

}  // namespace sfx
