/*
 * Holds the built-in effects in one flat table and the tab groups that cut it into runs, and
 * resolves an effect id to its table row. An effect's id is not stored anywhere: it follows from
 * the row's position, as the group's firstId plus the offset within the group. Moving, adding or
 * removing a row therefore changes which effect an id names, and with it the hotkeys kept under
 * that id.
 */
#include "library/EffectCatalog.h"

namespace qv7 {

// clang-format off
const BuiltinEffect kBuiltinEffects[kBuiltinEffectCount] = {
    // host, 3600..3608
    {u"出场音效", "zcr_ccyx"},
    {u"尴尬1", "zcr_gg1"},
    {u"尴尬2", "zcr_gg2"},
    {u"欢呼尖叫", "zcr_hhjj"},
    {u"欢呼掌声", "zcr_hhzs"},
    {u"么么哒", "zcr_mmd"},
    {u"小哄笑", "zcr_xhx"},
    {u"邪恶的笑", "zcr_xedx"},
    {u"轻微掌声", "zcr_qwzs"},
    // MC, 3800..3809
    {u"风趣", "mc_fq"},
    {u"欢快音乐", "mc_hkyy"},
    {u"机枪扫射", "mc_jqss"},
    {u"救护车", "mc_jhc"},
    {u"紧张气氛", "mc_jzqf"},
    {u"警车呼啸", "mc_jchx"},
    {u"灭灯", "mc_md"},
    {u"亮灯", "mc_ld"},
    {u"前奏音效", "mc_qzyx"},
    {u"游戏结束", "mc_yxjs"},
    // funny, 4000..4015
    {u"暴笑声", "gx_bxs"},
    {u"哆啦A梦", "gx_dlam"},
    {u"尴尬声", "gx_ggs"},
    {u"搞笑1", "gx_gx1"},
    {u"搞笑2", "gx_gx2"},
    {u"搞笑狗叫", "gx_gxgj"},
    {u"滑跤", "gx_hj"},
    {u"奸笑", "gx_jx"},
    {u"警笛", "gx_jd"},
    {u"沮丧", "gx_js"},
    {u"狼叫声", "gx_ljs"},
    {u"母鸡下蛋", "gx_mjxd"},
    {u"鸟叫声", "gx_njs"},
    {u"牛叫声", "gx_niujs"},
    {u"刷牙齿", "gx_syc"},
    {u"猪叫声", "gx_zjs"},
    // human, 4200..4215; the last two carry the funny group's prefix
    {u"打饱嗝", "rl_dbg"},
    {u"鞭打", "rl_deg"},
    {u"打呼噜", "rl_dhl"},
    {u"打人拳声", "rl_drqs"},
    {u"哆嗦声音", "rl_dssy"},
    {u"咳嗽声", "rl_kss"},
    {u"男飞吻", "rl_nfw"},
    {u"男孩哭声", "rl_bhks"},
    {u"女飞吻", "rl_gfw"},
    {u"女孩哭声", "rl_nhks"},
    {u"女亲嘴", "rl_nqz"},
    {u"女人哭声", "rl_nrks"},
    {u"婴儿哭声", "rl_yrks"},
    {u"婴儿笑声", "rl_yexs"},
    {u"宝宝兴奋", "gx_bbxf"},
    {u"傻笑声", "gx_sxs"},
    // life, 4400..4409
    {u"电话铃声", "sh_dhls"},
    {u"发动机音", "sh_fdjy"},
    {u"防盗器", "sh_fdq"},
    {u"鼓声", "sh_gs"},
    {u"雷电声", "sh_lds"},
    {u"摩托车", "sh_mtc"},
    {u"敲键盘", "sh_qjp"},
    {u"敲门声", "sh_qms"},
    {u"散弹枪", "sh_sdq"},
    {u"手枪声", "sh_sqs"},
};

// The runs must touch and cover the table: each `first` is the sum of the counts before it (0, 9,
// 19, 35, 51), and 51 + 10 gives the 61 rows.
const EffectGroup kBuiltinGroups[kBuiltinGroupCount] = {
    {kHostFirstId,   0, 9,  u"主持专用", "mood_hotkey"},
    {kMcFirstId,     9, 10, u"喊麦专用", "mood_favorite"},
    {kFunnyFirstId, 19, 16, u"搞笑类",   "mood_zonghe"},
    {kHumanFirstId, 35, 16, u"人物类",   "mood_human"},
    {kLifeFirstId,  51, 10, u"生活类",   "mood_animal"},
};
// clang-format on

const BuiltinEffect* FindBuiltinEffect(int effectId) {
    for (const EffectGroup& group : kBuiltinGroups) {
        if (effectId >= group.firstId && effectId < group.firstId + kGroupIdWindow) {
            const int index = effectId - group.firstId;
            // Id 4003 is offset 3 in the funny group, so row 19 + 3 = 22. Id 3812 lies in the MC
            // window, but offset 12 is past its 10 effects and gives null.
            return index < group.count ? &kBuiltinEffects[group.first + index] : nullptr;
        }
    }
    // Custom ids end up here, being outside all five windows.
    return nullptr;
}

}  // namespace qv7
