// The layer helpers the recipes mix in dB return what they promise: drums and instrument notes
// at a peak equal to their velocity, every other layer at peak 1, whatever its own make-up.
#include <gtest/gtest.h>

#include <functional>

#include "dsp/Random.h"
#include "dsp/Signal.h"
#include "recipes/CrowdKit.h"
#include "recipes/MusicKit.h"
#include "recipes/VocalKit.h"

namespace {

// Renders one sound from each listed layer helper and requires its peak to match the expected
// figure to within 1e-9, so a roughly normalised layer fails. Wrapping every call in a lambda lets
// helpers with different arguments share one table and one loop. Drum and note cases expect the
// velocity they pass in, while laughs, claps, murmurs and the other vocal layers expect 1 whatever
// their arguments.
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
        {"brass note", [](sfx::Random& r) { return sfx::Brass(262.0, 0.4, 0.8, r); }, 0.8},
        {"chip lead note", [](sfx::Random& r) { return sfx::ChipLead(523.0, 0.3, 0.5, r); }, 0.5},
        {"marimba note", [](sfx::Random& r) { return sfx::Marimba(440.0, 0.3, 0.6, r); }, 0.6},
        {"string pad", [](sfx::Random& r) { return sfx::StringPad(110.0, 1.0, 0.9, r); }, 0.9},
        {"laugh bout", [](sfx::Random& r) { return sfx::Laugh(sfx::LaughParams{}, r); }, 1.0},
        {"snorted laugh",
         [](sfx::Random& r) {
             // Only the kind of bout differs from the defaults, so this case and the one before it
             // compare two kinds of laugh under the same promise.
             sfx::LaughParams p;
             p.bout = sfx::Bout::Snort;
             return sfx::Laugh(p, r);
         },
         1.0},
        {"blown kiss", [](sfx::Random& r) { return sfx::BlownKiss(250.0, 1.18, 0.8, r); }, 1.0},
        {"clap", [](sfx::Random& r) { return sfx::Clap(1200.0, 1.4, 0.05, 0.8, r); }, 1.0},
        {"murmur", [](sfx::Random& r) { return sfx::Murmur(3, 1.0, r); }, 1.0},
        {"lip smack", [](sfx::Random& r) { return sfx::LipSmack(0.7, r); }, 1.0},
    };
    for (const Case& c : cases) {
        // A fresh generator named after the case keeps each result independent of the order of the
        // table. Renaming a case changes its random draws.
        sfx::Random random(c.what);
        EXPECT_NEAR(sfx::Peak(c.make(random)), c.peak, 1e-9) << c.what;
    }
}

}  // namespace
