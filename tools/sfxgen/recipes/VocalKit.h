// Building blocks the vocal, crowd and animal recipes share: an utterance made of syllables on
// one voice, a laugh bout, and lip sounds.
#pragma once

#include "dsp/Random.h"
#include "dsp/Signal.h"
#include "dsp/Voice.h"

namespace sfx {

struct Syllable {
    double start = 0.0;
    double length = 0.2;
    double pitch = 150.0;  // at the start, in Hz
    double peak = 160.0;   // reached at `peakAt` of the length
    double end = 140.0;
    double peakAt = 0.3;
    double level = 1.0;
    char onset = 'x';  // vowel the mouth starts from
    char vowel = 'a';
    double aspirate = 0.0;  // seconds of breath ("h") before the voicing
    double breath = 0.08;   // breathiness while voiced, relative to the level
    double attack = 0.02;
    double release = 0.05;
};

// A run of syllables and breaths on one voice. Add them in time order.
class Utterance {
public:
    explicit Utterance(const VoiceParams& base);
    Utterance& Add(const Syllable& s);
    // Unvoiced breath (an in-breath, a sigh, a hiss) shaped by `vowel`.
    Utterance& Breath(double start, double length, double level, char vowel);
    Signal Render(double seconds, Random& random) const;

private:
    VoiceParams params_;
};

// How a laugh bout sounds: voiced "ha-ha", breathed "hh-hh" with hardly any voice, or snorts
// through the nose.
enum class Bout { Voiced, Unvoiced, Snort };

struct LaughParams {
    Bout bout = Bout::Voiced;
    double pitch = 200.0;  // first syllable
    double fall = 0.8;     // pitch of the last syllable relative to the first
    double tract = 1.0;
    char vowel = 'a';
    int syllables = 6;
    double rate = 5.0;       // syllables per second at the start
    double speedup = 1.0;    // rate at the end relative to the start
    double aspirate = 0.35;  // share of a syllable given to the "h"
    double voiced = 0.5;     // share of a syllable that is voiced
    double decay = 0.6;      // level of the last syllable relative to the first
    double jitter = 0.02;
    double roughness = 0.0;
    double inflection = 0.22;  // rise and fall within a syllable, relative
    double spread = 0.12;      // syllable-to-syllable pitch variation, relative
    double breathiness = 0.15;
    double openQuotient = 0.55;
    bool inhale = true;          // ends with an audible in-breath
    double breathBetween = 0.2;  // air still flowing between syllables, relative to their level
};

// One laugh bout, peak 1; its length follows from the syllables (about syllables / rate +
// inhale).
Signal Laugh(const LaughParams& params, Random& random);

// Lips parting with a smack: a wet click of a few milliseconds, `brightness` 0..1. Peak 1.
Signal LipSmack(double brightness, Random& random);

// A blown kiss "mwah" on a voice of `pitch` and `tract`, `seconds` long. Peak 1.
Signal BlownKiss(double pitch, double tract, double seconds, Random& random);

}  // namespace sfx
