// An audience: clapping hands, cheering and screaming voices, whistles, laughers and the murmur
// of a room full of people. Each layer is built from many independent people and returned at
// peak 1, so that recipes mix layers in dB.
#pragma once

#include "dsp/Envelope.h"
#include "dsp/Random.h"
#include "dsp/Signal.h"
#include "dsp/Space.h"

namespace sfx {

// One clap: a noise burst through the resonance of the cupped hands. Peak 1.
Signal Clap(double centerHz, double q, double t60, double brightness, Random& random);

struct ApplauseParams {
    int clappers = 30;
    double seconds = 5.0;
    // 0..1 over time: a clapper claps while the activity is above its own threshold, so a
    // rising activity brings people in one by one and a falling one lets them stop.
    Contour activity{1.0};
    double rate = 4.5;     // claps per second of a typical clapper
    double spread = 0.25;  // relative spread of the clappers' rates
    double nearest = 0.0;  // 0 a clapper may sit right at the microphone ... 1 all far away
};

Signal Applause(const ApplauseParams& params, Random& random);

struct CheerParams {
    int voices = 20;
    int screamers = 0;
    int whistlers = 0;
    double seconds = 5.0;
    Contour activity{1.0};  // when calls start: calls begin while it is high
};

// Shouts ("woo", "yeah", "hey"), screams and whistles of an excited audience.
Signal Cheer(const CheerParams& params, Random& random);

// Indistinct talk of `people`, each a run of random syllables.
Signal Murmur(int people, double seconds, Random& random);

struct LaughingCrowdParams {
    int laughers = 10;
    double seconds = 4.0;
    double onsetSpread = 0.4;  // seconds over which people join in
    double intensity = 1.0;    // 0.3 chuckles ... 1 roaring
};

Signal LaughingCrowd(const LaughingCrowdParams& params, Random& random);

}  // namespace sfx
