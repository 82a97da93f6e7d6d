// The 61 built-in effects: resource name, family, how it is mastered, and its recipe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/Master.h"
#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace sfx {

enum class Family { Crowd, Vocal, Animal, Alarm, Impact, Engine, Weather, Music, Household };

using Recipe = Signal (*)(Random& random);

struct Effect {
    const char* name;  // resource name, lower case as the effect table spells it
    Family family;
    Mastering mastering;
    Recipe recipe;
    // An audience of voices (laughing, sighing) rather than of hands: held to a voice's
    // brightness like the vocal family.
    bool voices = false;
};

const std::vector<Effect>& Catalog();
// By resource name, without regard to case; null when no effect has that name.
const Effect* FindEffect(std::string_view name);
// The mastered samples of `effect`. Its random stream is seeded from its own name only, so
// changing one recipe leaves every other effect's bytes alone.
// `report`, when given, receives the mastering's gain, largest reduction and figures.
std::vector<std::int16_t> RenderEffect(const Effect& effect, MasterReport* report = nullptr);
// Voices (people laughing, crying, kissing, coughing) are held to the brightness a recorded
// voice has: the vocal family and the audiences marked as voices.
bool IsVoice(const Effect& effect);
const char* LevelName(Level level);
// "ZCR_CCYX" for "zcr_ccyx": the name of the effect's file and resource.
std::string FileStem(const Effect& effect);

}  // namespace sfx
