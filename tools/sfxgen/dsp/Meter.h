// What the mastering aims at and the checks of the committed effects hold: true peak, loudness
// on small loudspeakers, the brightness of a voice, and how quietly a sound ends. The same code
// measures in the generator and in the tests, so a figure means one thing everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/Signal.h"

namespace sfx {

// The signal's peaks between its samples as well as at them: per sample n, the largest
// magnitude of the signal reconstructed over [n, n + 1) at four times the rate (a windowed-sinc
// interpolator, as ITU-R BS.1770 measures true peak).
Signal InterSamplePeaks(const Signal& signal);
// Largest of those, linear (1.0 is full scale).
double TruePeak(const Signal& signal);

struct Figures {
    double integrated = -200.0;          // LUFS
    double loudest400 = -200.0;          // LUFS, the loudest 400 ms block
    double truePeakDb = -200.0;          // dBTP
    double integratedAbove200 = -200.0;  // LUFS after a 200 Hz high-pass: small loudspeakers
    double band500Db = -200.0;           // third-octave band levels, dB of mean square
    double band4000Db = -200.0;
    double last100Lufs = -200.0;  // K-weighted level of the last 100 ms
};

// 16-bit samples as a signal, full scale (32768) at 1.0.
Signal FromSamples(const std::vector<std::int16_t>& samples);

Figures Measure(const Signal& signal);
Figures Measure(const std::vector<std::int16_t>& samples);

// Level over time for the review sheet, one value every `hop` seconds: the K-weighted loudness
// of the 400 ms ending there (LUFS, as the loudest 400 ms is measured) and the plain RMS of the
// last 10 ms (dBFS), floored at -100.
struct EnvelopePoint {
    double seconds;
    double momentaryLufs;
    double rmsDb;
};
std::vector<EnvelopePoint> Envelope(const Signal& signal, double hop);

// Mean-square level, in dB, of the third-octave band around `centreHz` (a sixth of an octave
// either side), from the signal's spectrum.
double ThirdOctaveDb(const Signal& signal, double centreHz);

}  // namespace sfx
