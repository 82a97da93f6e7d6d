// A source-filter voice: a glottal pulse train with pitch contour, jitter, shimmer, vibrato and
// aspiration, shaped by a cascade of formants that follows a vowel path. People and animals are
// all this one model with different tracts, pitches and roughness.
#pragma once

#include <initializer_list>
#include <utility>

#include "dsp/Envelope.h"
#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace sfx {

inline constexpr int kFormants = 5;

struct Vowel {
    double hz[kFormants];
    double bandwidth[kFormants];
};

// Formants of an adult male vocal tract for 'a' (father), 'e' (bed), 'i' (see), 'o' (law),
// 'u' (boot), '@' (cat), 'x' (schwa) and 'm' (the closed-mouth hum of m and n).
Vowel VowelOf(char vowel);

// Formant targets over time, blended linearly between key vowels.
class VowelPath {
public:
    VowelPath(char vowel = 'x') { Add(0.0, vowel); }
    VowelPath(std::initializer_list<std::pair<double, char>> keys);
    VowelPath& Add(double seconds, char vowel);
    Vowel At(double seconds) const;

private:
    Contour hz_[kFormants];
    Contour bandwidth_[kFormants];
};

struct VoiceParams {
    Contour pitch{120.0};  // fundamental in Hz
    Contour voicing{1.0};  // level of the glottal source
    Contour breath{0.0};   // level of the aspiration noise
    VowelPath vowel{'a'};
    double tract = 1.0;     // formant scale: 1 man, ~1.17 woman, ~1.3 child, < 1 large animal
    double jitter = 0.006;  // period-to-period pitch deviation, relative
    double shimmer = 0.04;  // period-to-period level deviation, relative
    double drift = 0.01;    // slow wander of pitch, relative
    double vibratoHz = 5.5;
    double vibratoCents = 0.0;
    double openQuotient = 0.6;  // 0.35 pressed and bright ... 0.85 soft and breathy
    double roughness = 0.0;     // every other period weakened: creak, growl, crying strain
    double nasal = 0.0;         // 0 oral ... 1 fully nasal
    // Turbulence at the glottis and between tongue and teeth: noise at 2.5 to 8 kHz (scaled by
    // the tract) beside the cascade, pulsing with the glottal flow while voiced and hissing
    // through the breath; 1 is the brightness of a recorded speaking voice, 0 none.
    double frication = 1.0;
    // Formant tuning: in a squeal the first formant rises to stay over the fundamental, as a
    // singer's does; 0 off ... 1 F1 never under 1.1 F0.
    double formantTuning = 1.0;
};

// Renders `seconds` of the voice (silence where voicing and breath are 0). The level is that
// of the cascade, unnormalised: callers normalise or balance layers by their peaks. The last
// 5 ms are faded so that a buffer shorter than the tract's ringing never ends in a cut.
Signal RenderVoice(const VoiceParams& params, double seconds, Random& random);

}  // namespace sfx
