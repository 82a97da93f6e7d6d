// The 61 built-in effects as the effect table names them, and how each is mastered: held sounds
// by integrated loudness, hits by their loudest 400 ms.
#pragma once

#include <array>

namespace sfxtest {

struct Expected {
    const char* name;
    bool hit;
};

inline constexpr std::array<Expected, 61> kEffects = {{
    {"zcr_ccyx", false}, {"zcr_gg1", false}, {"zcr_gg2", false}, {"zcr_hhjj", false},
    {"zcr_hhzs", false}, {"zcr_mmd", false}, {"zcr_xhx", false}, {"zcr_xedx", false},
    {"zcr_qwzs", false}, {"mc_fq", true},    {"mc_hkyy", false}, {"mc_jqss", true},
    {"mc_jhc", false},   {"mc_jzqf", false}, {"mc_jchx", false}, {"mc_md", true},
    {"mc_ld", true},     {"mc_qzyx", false}, {"mc_yxjs", false}, {"gx_bxs", false},
    {"gx_dlam", false},  {"gx_ggs", false},  {"gx_gx1", false},  {"gx_gx2", false},
    {"gx_gxgj", false},  {"gx_hj", true},    {"gx_jx", false},   {"gx_jd", false},
    {"gx_js", false},    {"gx_ljs", false},  {"gx_mjxd", false}, {"gx_njs", false},
    {"gx_niujs", false}, {"gx_syc", false},  {"gx_zjs", false},  {"rl_dbg", false},
    {"rl_deg", true},    {"rl_dhl", false},  {"rl_drqs", true},  {"rl_dssy", false},
    {"rl_kss", false},   {"rl_nfw", false},  {"rl_bhks", false}, {"rl_gfw", false},
    {"rl_nhks", false},  {"rl_nqz", true},   {"rl_nrks", false}, {"rl_yrks", false},
    {"rl_yexs", false},  {"gx_bbxf", false}, {"gx_sxs", false},  {"sh_dhls", false},
    {"sh_fdjy", false},  {"sh_fdq", false},  {"sh_gs", false},   {"sh_lds", false},
    {"sh_mtc", false},   {"sh_qjp", true},   {"sh_qms", true},   {"sh_sdq", true},
    {"sh_sqs", true},
}};

}  // namespace sfxtest
