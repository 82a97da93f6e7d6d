// Band-limited oscillators: the saw and square edges are smoothed with polynomial BLEPs so that
// sweeping tones (sirens, brass) do not alias into whistles.
#pragma once

namespace sfx {

enum class Wave { Sine, Saw, Square, Triangle };

class Oscillator {
public:
    // `phase` in cycles, [0, 1).
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}

    // The next sample at `hz` (may change every sample). Output in [-1, 1].
    double Next(double hz);
    // Pulse width of the square wave, 0.5 for a symmetric square.
    void SetPulseWidth(double width) { width_ = width; }
    double Phase() const { return phase_; }

private:
    Wave wave_;
    double phase_;
    double width_ = 0.5;
};

// Residual of a unit step at phase 0 for a phase increment `dt` (polyBLEP); add half the step
// height times this to smooth a jump of a naive waveform.
double PolyBlep(double phase, double dt);

}  // namespace sfx
