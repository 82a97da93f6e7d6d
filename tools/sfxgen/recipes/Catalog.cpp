/*
 * Holds the table that ties an effect's name to its family, its mastering settings and the recipe
 * function that synthesises it, and turns a row into finished samples. A caller looks a row up
 * with `FindEffect` or walks `Catalog`, then hands it to `RenderEffect`, which runs the recipe and
 * passes the result through `Master`. The table is the one piece of shared state; it is constant,
 * so the other functions merely read it.
 */
#include "recipes/Catalog.h"

#include <cctype>

#include "recipes/Recipes.h"

namespace sfx {
namespace {

using enum Family;

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers to its rows stay valid. A row gives name, family, mastering and recipe; the trailing
// `true` on some crowd rows marks those made of voices, which `IsVoice` reports. `Fade` and
// `Budget` adjust the shared presets for a single row.
const std::vector<Effect>& Catalog() {
    // Audiences die away over about a second; sirens, engines and beds are faded out as they
    // would be at the desk rather than cut.
    static const std::vector<Effect> effects = {
        // Host
        {"zcr_ccyx", Music, kHeld, EntranceFanfare},
        {"zcr_gg1", Animal, kHeld.Fade(1.0), Crickets},
        {"zcr_gg2", Music, kHeld, SadTrombone},
        {"zcr_hhjj", Crowd, kHeld.Fade(1.0), CheersAndScreams, true},
        {"zcr_hhzs", Crowd, kHeld.Fade(1.0), CheeringApplause},
        {"zcr_mmd", Vocal, kHeld, SweetKiss},
        {"zcr_xhx", Crowd, kHeld.Fade(1.0), LittleLaughter, true},
        {"zcr_xedx", Vocal, kHeld, EvilLaugh},
        {"zcr_qwzs", Crowd, kHeld.Fade(1.0), SlightApplause},
        // MC
        {"mc_fq", Music, kHit, Rimshot},
        {"mc_hkyy", Music, kHeld.Fade(0.8), CheerfulBed},
        {"mc_jqss", Impact, kHit, MachineGun},
        {"mc_jhc", Alarm, kHeld.Fade(0.8), Ambulance},
        {"mc_jzqf", Music, kHeld.Fade(0.8), TenseBed},
        {"mc_jchx", Alarm, kHeld.Fade(0.8), PoliceCar},
        {"mc_md", Household, kHit, LightOff},
        {"mc_ld", Household, kHit, LightOn},
        {"mc_qzyx", Music, kHeld, IntroStinger},
        {"mc_yxjs", Music, kHeld.Fade(0.8), GameOver},
        // Funny
        {"gx_bxs", Crowd, kHeld.Fade(1.0), BurstingLaughter, true},
        {"gx_dlam", Music, kHeld, CartoonJingle},
        {"gx_ggs", Animal, kHeld, Crows},
        {"gx_gx1", Music, kHeld, SpringBoing},
        {"gx_gx2", Music, kHeld, ClownHorn},
        {"gx_gxgj", Animal, kHeld, FunnyDogBarks},
        {"gx_hj", Impact, kHit, CartoonSlip},
        {"gx_jx", Vocal, kHeld, SinisterSnicker},
        {"gx_jd", Alarm, kHeld.Fade(0.8), Siren},
        {"gx_js", Crowd, kHeld.Fade(1.0), DisappointedAww, true},
        {"gx_ljs", Animal, kHeld, WolfHowl},
        {"gx_mjxd", Animal, kHeld, HenClucking},
        {"gx_njs", Animal, kHeld, BirdChirps},
        {"gx_niujs", Animal, kHeld, CowMoo},
        {"gx_syc", Household, kHeld.Fade(0.6), TeethBrushing},
        {"gx_zjs", Animal, kHeld, PigOink},
        // Human
        {"rl_dbg", Vocal, kHeld, Burp},
        {"rl_deg", Impact, kHit, WhipCrack},
        {"rl_dhl", Vocal, kHeld, Snore},
        {"rl_drqs", Impact, kHit, Punch},
        {"rl_dssy", Vocal, kHeld, Shivering},
        {"rl_kss", Vocal, kHeld, Cough},
        {"rl_nfw", Vocal, kHeld, ManBlownKiss},
        {"rl_bhks", Vocal, kHeld, BoyCrying},
        {"rl_gfw", Vocal, kHeld, WomanBlownKiss},
        {"rl_nhks", Vocal, kHeld, GirlCrying},
        {"rl_nqz", Vocal, kHit.Budget(8.0), Kisses},
        {"rl_nrks", Vocal, kHeld, WomanCrying},
        {"rl_yrks", Vocal, kHeld, BabyCrying},
        {"rl_yexs", Vocal, kHeld, BabyLaughter},
        {"gx_bbxf", Vocal, kHeld, HappyBaby},
        {"gx_sxs", Vocal, kHeld, SillyGiggle},
        // Life
        {"sh_dhls", Alarm, kHeld, PhoneRing},
        {"sh_fdjy", Engine, kHeld.Fade(0.8), CarEngine},
        {"sh_fdq", Alarm, kHeld.Fade(0.8), BurglarAlarm},
        {"sh_gs", Music, kHeld, DrumRoll},
        {"sh_lds", Weather, kHeld, Thunder},
        {"sh_mtc", Engine, kHeld.Fade(0.8), Motorcycle},
        {"sh_qjp", Household, kHit.Budget(8.0), Typing},
        {"sh_qms", Household, kHit.Budget(7.0), DoorKnock},
        {"sh_sdq", Impact, kHit, Shotgun},
        {"sh_sqs", Impact, kHit, Pistol},
    };
    return effects;
}

// Compares names without regard to case, row by row, and returns the first match or null if there
// is none. The result points into the table and must not be deleted.
const Effect* FindEffect(std::string_view name) {
    for (const Effect& effect : Catalog()) {
        const std::string_view own = effect.name;
        // Besides being quick, the length test keeps `name[i]` within range in the loop below.
        if (own.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < own.size() && same; ++i) {
            // The cast matters: `tolower` is undefined for negative values, which a plain `char`
            // beyond ASCII may have.
            same = std::tolower(static_cast<unsigned char>(own[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) {
            return &effect;
        }
    }
    return nullptr;
}

// The generator is built from the name alone, so a render does not depend on which effects were
// rendered before it. Renaming a row can therefore change how it sounds. `report` is handed on to
// `Master` untouched.
std::vector<std::int16_t> RenderEffect(const Effect& effect, MasterReport* report) {
    Random random(effect.name);
    return Master(effect.recipe(random), effect.mastering, report);
}

// The family alone is not enough: laughter and cheers belong to the crowd yet consist of voices,
// while plain applause does not.
bool IsVoice(const Effect& effect) {
    return effect.family == Family::Vocal || effect.voices;
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::Sustained:
            return "held";
        case Level::Impulsive:
            return "hit";
        case Level::Peak:
            return "peak";
    }
    // Reached just for a value outside the listed levels. With no default case above, the compiler
    // can warn when a new level is left out.
    return "?";
}

// Works on a copy, so the table keeps its lower-case name: "mc_md" gives "MC_MD". As `FindEffect`
// ignores case, a stem can be looked up again as it is.
std::string FileStem(const Effect& effect) {
    std::string stem = effect.name;
    for (char& c : stem) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return stem;
}

}  // namespace sfx
