/*
 * Checks how a key press becomes a new slider value and how raw wheel deltas become whole notches.
 * Keys are worked out from the range alone, while the wheel counter carries a remainder from one
 * call to the next, so its deltas have to be fed in order.
 */
#include "controls/SliderKeys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct KeyCase {
    const char* name;
    int key;
    qv7::SliderRange range;
    std::optional<int> expected;
};

// A page is a fifth of the span in whole numbers: 100 / 5 = 20, but 4 / 5 = 0. A handled key that
// cannot move the value still returns it; only keys the slider does not handle give nullopt.
TEST(SliderKeysTest, KeysMoveTheValue) {
    const KeyCase cases[] = {
        {"page up by a fifth", Qt::Key_PageUp, {0, 100, 50}, 70},
        {"page down by a fifth", Qt::Key_PageDown, {0, 100, 50}, 30},
        {"home is the maximum", Qt::Key_Home, {0, 100, 50}, 100},
        {"end is the minimum", Qt::Key_End, {0, 100, 50}, 0},
        {"left", Qt::Key_Left, {0, 100, 50}, 49},
        {"down", Qt::Key_Down, {0, 100, 50}, 49},
        {"up", Qt::Key_Up, {0, 100, 50}, 51},
        {"right", Qt::Key_Right, {0, 100, 50}, 51},
        {"page up clamps", Qt::Key_PageUp, {0, 100, 95}, 100},
        {"down at the minimum stays", Qt::Key_Down, {0, 100, 0}, 0},
        {"a fifth of a small range is 0", Qt::Key_PageUp, {0, 4, 2}, 2},
        {"offset range", Qt::Key_End, {-10, 10, 3}, -10},
        {"other keys are not handled", Qt::Key_A, {0, 100, 50}, std::nullopt},
        {"space is not handled", Qt::Key_Space, {0, 100, 50}, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(qv7::SliderKeyValue(c.key, c.range), c.expected) << c.name;
    }
}

struct WheelCase {
    const char* name;
    std::initializer_list<int> deltas;
    std::initializer_list<int> notches;
};

// A notch is 120. For 100, 100, 100 the sums are 100, 200 and 180, leaving 100, 80 and 60 over.
TEST(SliderKeysTest, WheelDeltasBecomeWholeNotches) {
    const WheelCase cases[] = {
        {"one notch up", {120}, {1}},
        {"one notch down", {-120}, {-1}},
        {"a fast spin", {360}, {3}},
        {"halves add up", {60, 60, 60, 60}, {0, 1, 0, 1}},
        {"remainder carries over", {100, 100, 100}, {0, 1, 1}},
        {"turning back drops the remainder", {60, -60, -60}, {0, 0, -1}},
        {"zero deltas of a gesture do nothing", {0, 120, 0}, {0, 1, 0}},
    };
    for (const WheelCase& c : cases) {
        // Each case needs a new counter, or the last one's remainder would leak in.
        qv7::WheelNotches wheel;
        auto expected = c.notches.begin();
        for (int delta : c.deltas) {
            EXPECT_EQ(wheel.Add(delta), *expected++) << c.name << ", delta " << delta;
        }
    }
}

}  // namespace
