/*
 * Checks how window states and slider flags become skin state numbers, and which layers an effect
 * button draws while it plays or fades. Two of the tests run a table of named rows through the
 * functions and add the row's name to a failure; the slider test states its four results directly.
 * The rows share no state, so their order does not matter.
 */
#include "controls/SkinState.h"

#include <gtest/gtest.h>

namespace {

using qv7::WindowStates;

struct StateCase {
    const char* name;
    WindowStates states;
    int button;
    int toggle;
};

// Disabled wins over pushed, and pushed over hover. A checked toggle keeps that order and adds 4,
// so hover 1 becomes 5. A button has no checked states of its own: checked gives 2, the pushed
// state, unless disabled gives 3.
TEST(SkinStateTest, StateIndexFollowsPrecedence) {
    const StateCase cases[] = {
        {"normal", {}, 0, 0},
        {"hover", {.hover = true}, 1, 1},
        {"pushed", {.pushed = true}, 2, 2},
        {"pushed beats hover", {.hover = true, .pushed = true}, 2, 2},
        {"disabled beats pushed", {.hover = true, .pushed = true, .disabled = true}, 3, 3},
        {"checked", {.checked = true}, 2, 4},
        {"checked hover", {.hover = true, .checked = true}, 2, 5},
        {"checked pushed", {.pushed = true, .checked = true}, 2, 6},
        {"checked disabled", {.pushed = true, .checked = true, .disabled = true}, 3, 7},
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(qv7::ButtonSkinState(c.states), c.button) << c.name;
        EXPECT_EQ(qv7::ToggleSkinState(c.states), c.toggle) << c.name;
    }
}

TEST(SkinStateTest, SliderStateComesFromDisabledDraggingAndThumbHover) {
    EXPECT_EQ(qv7::SliderSkinState(false, false, false), 0);
    EXPECT_EQ(qv7::SliderSkinState(false, false, true), 1);
    EXPECT_EQ(qv7::SliderSkinState(false, true, true), 2);
    EXPECT_EQ(qv7::SliderSkinState(true, true, true), 3);
}

struct LayerCase {
    const char* name;
    bool playing;
    int fade;
    WindowStates states;
    int count;
    qv7::SkinLayer first;
    qv7::SkinLayer second;
};

// In the playing rows one layer of state 1 at full alpha replaces the fade and the window states.
// Otherwise a fade below 255 lays state 1 over state 0, with F while hovered and the remainder
// when not: 192 gives F = 150, so 200 - 150 = 50.
TEST(SkinStateTest, EffectButtonOwnLayer) {
    // Skin alpha 200: a running fade at 128 gives F = 200 * 128 / 256 = 100.
    const LayerCase cases[] = {
        {"rest", false, 255, {}, 1, {0, 200}, {}},
        {"hover", false, 255, {.hover = true}, 1, {1, 200}, {}},
        {"pushed", false, 255, {.hover = true, .pushed = true}, 1, {2, 200}, {}},
        {"disabled", false, 255, {.disabled = true}, 1, {3, 200}, {}},
        {"playing at rest", true, 255, {}, 1, {1, 200}, {}},
        {"playing pushed", true, 255, {.pushed = true}, 1, {1, 200}, {}},
        {"playing disabled", true, 255, {.disabled = true}, 1, {1, 200}, {}},
        {"playing during fade", true, 128, {.hover = true}, 1, {1, 200}, {}},
        {"fading in", false, 128, {.hover = true}, 2, {0, 200}, {1, 100}},
        {"fading out", false, 192, {}, 2, {0, 200}, {1, 50}},
        {"fade start", false, 0, {.hover = true}, 2, {0, 200}, {1, 0}},
    };
    for (const LayerCase& c : cases) {
        const qv7::Qv2ButtonLayers got =
            qv7::EffectButtonOwnLayers(c.playing, c.fade, 200, c.states);
        // A wrong count ends the test here, because the count decides which layers are worth
        // comparing.
        ASSERT_EQ(got.count, c.count) << c.name;
        EXPECT_EQ(got.layers[0].state, c.first.state) << c.name;
        EXPECT_EQ(got.layers[0].alpha, c.first.alpha) << c.name;
        if (c.count == 2) {
            EXPECT_EQ(got.layers[1].state, c.second.state) << c.name;
            EXPECT_EQ(got.layers[1].alpha, c.second.alpha) << c.name;
        }
    }
}

}  // namespace
