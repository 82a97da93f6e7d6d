// Cheap measurements of an effect that stand in for listening: clicks, pitch tracks, onsets,
// syllable rate, and a fingerprint for telling effects apart. Samples are 48 kHz mono, full
// scale at +-1.
#pragma once

#include <cstddef>
#include <vector>

namespace sfxtest {

inline constexpr double kRate = 48000.0;

std::vector<double> ToUnit(const std::vector<short>& samples);

// Worst click: how far the signal's own recent past (a 16th-order linear prediction fitted on
// the surrounding 20 ms) fails to predict some millisecond, relative to how it fails in the
// milliseconds around it. A discontinuity (a spike, a tone that starts or stops mid-cycle)
// stands far above its surroundings; the attack of a hit, noise, and the pulses of a low voice
// have errors of the same size nearby.
double WorstClickRatio(const std::vector<double>& x);

// Frequency of the strongest spectral peak between `lowHz` and `highHz`, one value per frame
// of `frame` samples (hop frame / 4) whose level is within 30 dB of the loudest frame.
std::vector<double> PeakTrack(const std::vector<double>& x, double lowHz, double highHz,
                              std::size_t frame);

// Fundamental frequency per 100 ms frame (hop 50 ms) from the autocorrelation of the signal
// below 600 Hz, searched between `lowHz` and `highHz`; frames within 30 dB of the loudest and
// clearly periodic (normalised autocorrelation over 0.5) only. For engines, whose strongest
// harmonic sits at an exhaust resonance whatever the revolutions.
std::vector<double> FundamentalTrack(const std::vector<double>& x, double lowHz, double highHz);

// Value below which `fraction` of `values` lie (values copied and sorted).
double Percentile(std::vector<double> values, double fraction);

// Sharp rises of the high-passed level: one per hit, stroke or shot.
int CountOnsets(const std::vector<double>& x);

// Syllables: peaks of the level (20 ms windows) that stand 8 dB or more above the dips on
// either side of them, and within 30 dB of the loudest.
int CountSyllables(const std::vector<double>& x);

// The dominant rate, in Hz, at which the level rises and falls between `lowHz` and `highHz`
// (syllables of a laugh), and how strongly (0..1 autocorrelation); 0 when none is found.
double ModulationRate(const std::vector<double>& x, double lowHz, double highHz, double& strength);

// How far the peak of `x` (its main event: a crack, a blast, a slam) stands over the largest
// peak between `fromSeconds` and `toSeconds` relative to it (negative: before it), in dB; the
// span may reach past either end of the signal.
double MainEventOver(const std::vector<double>& x, double fromSeconds, double toSeconds);

// Log-spectrum plus level envelope, and the distance between two such fingerprints: similar
// sounds are close, different ones far apart.
std::vector<double> Fingerprint(const std::vector<double>& x);
double FingerprintDistance(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace sfxtest
