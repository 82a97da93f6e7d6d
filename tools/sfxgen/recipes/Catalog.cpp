#include "recipes/Catalog.h"

#include <cctype>

#include "recipes/Recipes.h"

namespace sfx {
namespace {

using enum Family;
constexpr Level kHeld = Level::Sustained;
constexpr Level kHit = Level::Impulsive;

}  // namespace

const std::vector<Effect>& Catalog() {
    static const std::vector<Effect> effects = {
        // Host
        {"zcr_ccyx", Music, kHeld, EntranceFanfare},
        {"zcr_gg1", Animal, kHeld, Crickets},
        {"zcr_gg2", Music, kHeld, SadTrombone},
        {"zcr_hhjj", Crowd, kHeld, CheersAndScreams},
        {"zcr_hhzs", Crowd, kHeld, CheeringApplause},
        {"zcr_mmd", Vocal, kHeld, SweetKiss},
        {"zcr_xhx", Crowd, kHeld, LittleLaughter},
        {"zcr_xedx", Vocal, kHeld, EvilLaugh},
        {"zcr_qwzs", Crowd, kHeld, SlightApplause},
        // MC
        {"mc_fq", Music, kHit, Rimshot},
        {"mc_hkyy", Music, kHeld, CheerfulBed},
        {"mc_jqss", Impact, kHit, MachineGun},
        {"mc_jhc", Alarm, kHeld, Ambulance},
        {"mc_jzqf", Music, kHeld, TenseBed},
        {"mc_jchx", Alarm, kHeld, PoliceCar},
        {"mc_md", Household, kHit, LightOff},
        {"mc_ld", Household, kHit, LightOn},
        {"mc_qzyx", Music, kHeld, IntroStinger},
        {"mc_yxjs", Music, kHeld, GameOver},
        // Funny
        {"gx_bxs", Crowd, kHeld, BurstingLaughter},
        {"gx_dlam", Music, kHeld, CartoonJingle},
        {"gx_ggs", Animal, kHeld, Crows},
        {"gx_gx1", Music, kHeld, SpringBoing},
        {"gx_gx2", Music, kHeld, ClownHorn},
        {"gx_gxgj", Animal, kHeld, FunnyDogBarks},
        {"gx_hj", Impact, kHit, CartoonSlip},
        {"gx_jx", Vocal, kHeld, SinisterSnicker},
        {"gx_jd", Alarm, kHeld, Siren},
        {"gx_js", Crowd, kHeld, DisappointedAww},
        {"gx_ljs", Animal, kHeld, WolfHowl},
        {"gx_mjxd", Animal, kHeld, HenClucking},
        {"gx_njs", Animal, kHeld, BirdChirps},
        {"gx_niujs", Animal, kHeld, CowMoo},
        {"gx_syc", Household, kHeld, TeethBrushing},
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
        {"rl_nqz", Vocal, kHit, Kisses},
        {"rl_nrks", Vocal, kHeld, WomanCrying},
        {"rl_yrks", Vocal, kHeld, BabyCrying},
        {"rl_yexs", Vocal, kHeld, BabyLaughter},
        {"gx_bbxf", Vocal, kHeld, HappyBaby},
        {"gx_sxs", Vocal, kHeld, SillyGiggle},
        // Life
        {"sh_dhls", Alarm, kHeld, PhoneRing},
        {"sh_fdjy", Engine, kHeld, CarEngine},
        {"sh_fdq", Alarm, kHeld, BurglarAlarm},
        {"sh_gs", Music, kHeld, DrumRoll},
        {"sh_lds", Weather, kHeld, Thunder},
        {"sh_mtc", Engine, kHeld, Motorcycle},
        {"sh_qjp", Household, kHit, Typing},
        {"sh_qms", Household, kHit, DoorKnock},
        {"sh_sdq", Impact, kHit, Shotgun},
        {"sh_sqs", Impact, kHit, Pistol},
    };
    return effects;
}

const Effect* FindEffect(std::string_view name) {
    for (const Effect& effect : Catalog()) {
        const std::string_view own = effect.name;
        if (own.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < own.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(own[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) {
            return &effect;
        }
    }
    return nullptr;
}

std::vector<std::int16_t> RenderEffect(const Effect& effect) {
    Random random(effect.name);
    return Master(effect.recipe(random), effect.level);
}

std::string FileStem(const Effect& effect) {
    std::string stem = effect.name;
    for (char& c : stem) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return stem;
}

}  // namespace sfx
