// The fixed catalog of built-in effects and the numbering of every effect.
//
// An effect id is also the id of the effect's button, the key of the hotkey map and the id of its
// global hotkey. Each built-in group owns a window of 200 ids of which only the first `count` are
// used; custom effects are numbered by their position in the custom list (CAppConfig), from 6000.
// The lookup from an id to a record and the custom-list operations are CAppConfig's, because the
// custom list lives there.
#pragma once

#include <cstdint>

namespace qv7 {

struct BuiltinEffect {
    const char16_t* name;  // the Chinese display name; the English one comes from the translator
    const char* resource;  // name of the WAVE resource, lower case (lookup ignores case)
};

struct EffectGroup {
    int firstId;            // id of the group's first effect
    int first;              // index of its first effect in kBuiltinEffects
    int count;              // number of effects in the group
    const char16_t* title;  // tab title as the program stores it (Chinese)
    const char* view;       // name of the panel's scroll view for the tab
};

inline constexpr int kBuiltinEffectCount = 61;
inline constexpr int kBuiltinGroupCount = 5;
inline constexpr int kGroupIdWindow = 200;

inline constexpr int kHostFirstId = 3600;
inline constexpr int kMcFirstId = 3800;
inline constexpr int kFunnyFirstId = 4000;
inline constexpr int kHumanFirstId = 4200;
inline constexpr int kLifeFirstId = 4400;
inline constexpr int kCustomFirstId = 6000;
inline constexpr int kCustomLastId = 6999;  // so at most the first 1000 custom effects have an id
inline constexpr int kAddEffectButtonId = 10000;  // the custom tab's "+" button; no effect

inline constexpr const char16_t* kCustomTabTitle = u"自定义";
inline constexpr const char* kCustomTabView = "mood_custom";

// The 61 built-in effects, the groups one after another: host, MC, funny, human, life.
extern const BuiltinEffect kBuiltinEffects[kBuiltinEffectCount];
// The five built-in groups in tab order.
extern const EffectGroup kBuiltinGroups[kBuiltinGroupCount];

// The built-in effect with this id, or null when the id names none.
const BuiltinEffect* FindBuiltinEffect(int effectId);

}  // namespace qv7
