// Rooms and distances: feedback echo, a Schroeder-Moorer reverb, and soft clipping.
#pragma once

#include "dsp/Signal.h"

namespace sfx {

// Repeats of the signal every `delay` seconds, each `feedback` times the last and darkened by a
// lowpass at `toneHz`, mixed in at `wet`. The repeats stay inside the signal's length.
void AddEcho(Signal& signal, double delay, double feedback, double wet, double toneHz = 5000.0);

struct Room {
    double size = 0.5;     // 0 small room (0.3 s to die away) ... 1 great hall (3 s)
    double damping = 0.4;  // 0 bright ... 1 dark tail
    double wet = 0.25;     // level of the reverberant part
    double dry = 1.0;      // level of the direct sound
    double predelay = 0.01;
};

// Parallel damped combs into series allpasses (Freeverb's structure, mono).
void AddReverb(Signal& signal, const Room& room);

// tanh saturation normalised so that SoftClip(1, drive) == 1.
double SoftClip(double x, double drive);
void SoftClip(Signal& signal, double drive);

}  // namespace sfx
