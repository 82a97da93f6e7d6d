// The layer helpers the recipes mix in dB return what they promise: drums at a peak equal to
// their velocity, the others at peak 1, whatever their own make-up.
#include <gtest/gtest.h>

#include <functional>

#include "dsp/Random.h"
#include "dsp/Signal.h"
#include "recipes/MusicKit.h"
#include "recipes/VocalKit.h"

namespace {

TEST(SfxKit, LayersComeAtTheirDocumentedPeak) {
    struct Case {
        const char* what;
        std::function<sfx::Signal(sfx::Random&)> make;
        double peak;
    };
    const Case cases[] = {
        {"kick", [](sfx::Random& r) { return sfx::Kick(0.7, r); }, 0.7},
        {"soft snare", [](sfx::Random& r) { return sfx::Snare(0.4, r); }, 0.4},
        {"rimshot", [](sfx::Random& r) { return sfx::Snare(1.0, r, 0.6); }, 1.0},
        {"closed hi-hat", [](sfx::Random& r) { return sfx::HiHat(0.5, false, r); }, 0.5},
        {"crash", [](sfx::Random& r) { return sfx::Crash(0.9, r); }, 0.9},
        {"tom", [](sfx::Random& r) { return sfx::Tom(130.0, 0.8, r); }, 0.8},
        {"shaker", [](sfx::Random& r) { return sfx::Shaker(0.3, r); }, 0.3},
        {"hand clap", [](sfx::Random& r) { return sfx::HandClap(0.6, r); }, 0.6},
        {"lip smack", [](sfx::Random& r) { return sfx::LipSmack(0.7, r); }, 1.0},
    };
    for (const Case& c : cases) {
        sfx::Random random(c.what);
        EXPECT_NEAR(sfx::Peak(c.make(random)), c.peak, 1e-9) << c.what;
    }
}

}  // namespace
