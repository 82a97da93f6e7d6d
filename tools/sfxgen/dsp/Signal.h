// Mono signals of the generator: doubles at the card's rate, full scale at +-1.
#pragma once

#include <cstddef>
#include <vector>

namespace sfx {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

// Whole samples in `seconds` (rounded to nearest; never negative).
std::size_t Samples(double seconds);
Signal Silence(double seconds);
double Seconds(std::size_t sampleIndex);

// Adds `source` times `gain` into `target` from `atSeconds` on; what would fall past the end of
// `target` is dropped.
void MixInto(Signal& target, const Signal& source, double atSeconds, double gain = 1.0);
void Scale(Signal& signal, double gain);
// Scales `signal` so that its peak is `peak` (a silent signal stays silent).
void Normalize(Signal& signal, double peak = 1.0);
// Adds `source` into `target` from `atSeconds` on, scaled so that its own peak is `peak`:
// layers are balanced by their peaks, whatever scale each was rendered at.
void MixAtPeak(Signal& target, const Signal& source, double atSeconds, double peak);
// Adds `source` at `db` decibels: layers normalised to a peak of 1 (as the layer helpers of the
// recipes return them) mix in dB relative to one another.
void MixDb(Signal& target, const Signal& source, double atSeconds, double db);
double Peak(const Signal& signal);
double Rms(const Signal& signal);

double DbToGain(double db);
double GainToDb(double gain);
// Equal-tempered pitch: 69 is A4 = 440 Hz.
double MidiHz(double midiNote);

// Fades the last `seconds` of `signal` to silence, so that a part rendered into a buffer
// shorter than its tail ends softly instead of being cut.
void FadeOutEnd(Signal& signal, double seconds = 0.005);

// Raised-cosine ramp from 0 at x <= 0 to 1 at x >= 1.
double SmoothStep(double x);

}  // namespace sfx
