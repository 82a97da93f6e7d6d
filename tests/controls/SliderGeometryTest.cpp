/*
 * Pins the slider's pixel arithmetic to hand-computed numbers: where each part lies, which part a
 * point hits, which value a click or a drag gives, and how much of a progress bar is filled.
 * Nearly all rows start from one 250 x 14 layout, so the same figures return throughout: a rail of
 * 236 pixels over [7, 243) and 235 pixels of thumb travel. Tests that need another client or range
 * change their own copy of that layout. No window is created; the functions get plain layouts,
 * points and ranges.
 */
#include "controls/SliderGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using qv7::SliderLayout;
using qv7::SliderPart;

// The main window's volume slider: 250 x 14, a 15 x 15 thumb, an 8 pixel high rail, 0..100.
SliderLayout VolumeSlider(int value, bool vertical = false, bool thumbInRail = false) {
    SliderLayout layout;
    layout.client = vertical ? QRect(0, 0, 14, 250) : QRect(0, 0, 250, 14);
    layout.range = {0, 100, value};
    layout.vertical = vertical;
    layout.thumbInRail = thumbInRail;
    layout.thumbSkin = QSize(15, 15);
    // The 8 is the size across the slider and sets the rail's thickness, so it changes places with
    // 20 when the slider is vertical.
    layout.backgroundSkin = vertical ? QSize(8, 20) : QSize(20, 8);
    return layout;
}

struct PartCase {
    const char* name;
    SliderLayout layout;
    SliderPart part;
    QRect expected;
};

// In the vertical rows the extent is taken from the far end: at 50 the thumb starts at 235 - 117 =
// 118, and the filled part starts at 243 - 117 = 126 and runs down to the rail's end at 243.
TEST(SliderGeometryTest, PartRectangles) {
    const PartCase cases[] = {
        // Half a thumb (7) short at both ends; across, the 15 pixel band starts at (14-15)/2 = 0
        // and the rail is narrowed to 8 in its middle.
        {"rail", VolumeSlider(0), SliderPart::Rail, QRect(7, 3, 236, 8)},
        {"background", VolumeSlider(0), SliderPart::RailBackground, QRect(7, 3, 236, 8)},
        {"thumb at minimum", VolumeSlider(0), SliderPart::Thumb, QRect(0, 0, 15, 15)},
        {"nothing filled at minimum", VolumeSlider(0), SliderPart::Filled, QRect(7, 3, 0, 8)},
        // E = 235 * 50 / 100 = 117: the filled part ends at the thumb's centre 117 + 7.
        {"thumb half way", VolumeSlider(50), SliderPart::Thumb, QRect(117, 0, 15, 15)},
        {"filled half way", VolumeSlider(50), SliderPart::Filled, QRect(7, 3, 117, 8)},
        {"thumb at maximum", VolumeSlider(100), SliderPart::Thumb, QRect(235, 0, 15, 15)},
        {"filled at maximum", VolumeSlider(100), SliderPart::Filled, QRect(7, 3, 235, 8)},
        {"thumb in rail: filled from 0", VolumeSlider(50, false, true), SliderPart::Filled,
         QRect(0, 3, 124, 8)},
        {"thumb in rail: background to the ends", VolumeSlider(50, false, true),
         SliderPart::RailBackground, QRect(0, 3, 250, 8)},
        {"thumb in rail: rail unchanged", VolumeSlider(50, false, true), SliderPart::Rail,
         QRect(7, 3, 236, 8)},
        // Vertical: the value grows from the bottom edge.
        {"vertical thumb", VolumeSlider(50, true), SliderPart::Thumb, QRect(0, 118, 15, 15)},
        {"vertical filled", VolumeSlider(50, true), SliderPart::Filled, QRect(3, 126, 8, 117)},
        {"vertical rail", VolumeSlider(50, true), SliderPart::Rail, QRect(3, 7, 8, 236)},
        {"value above the range is drawn at the maximum", VolumeSlider(250), SliderPart::Thumb,
         QRect(235, 0, 15, 15)},
    };
    for (const PartCase& c : cases) {
        EXPECT_EQ(qv7::SliderPartRect(c.layout, c.part), c.expected) << c.name;
    }
}

TEST(SliderGeometryTest, PartsFollowTheClientOrigin) {
    SliderLayout layout = VolumeSlider(50);
    // Moving the client moves every part by the same offset: 117 + 10 = 127 and 0 + 20 = 20.
    layout.client.translate(10, 20);
    EXPECT_EQ(qv7::SliderPartRect(layout, SliderPart::Thumb), QRect(127, 20, 15, 15));
    // A client thicker than the band centres it: (30 - 15) / 2 = 7.
    layout.client = QRect(0, 0, 250, 30);
    EXPECT_EQ(qv7::SliderPartRect(layout, SliderPart::Thumb), QRect(117, 7, 15, 15));
    // The rail is centred in the thumb's band, not directly in the client: 7 + (15 - 8) / 2 = 10.
    EXPECT_EQ(qv7::SliderPartRect(layout, SliderPart::Rail), QRect(7, 10, 236, 8));
}

struct HitCase {
    const char* name;
    SliderLayout layout;
    QPoint point;
    SliderPart expected;
};

// The parts overlap, so the order of the checks decides. At 50 the thumb covers [117, 132) and the
// filled part [7, 124), and x = 118 lies in both but has to give the thumb. Right edges are
// exclusive, which puts x = 243 outside the rail.
TEST(SliderGeometryTest, HitTestPrefersThumbThenFilledThenRail) {
    const HitCase cases[] = {
        {"thumb at minimum", VolumeSlider(0), QPoint(3, 7), SliderPart::Thumb},
        {"rail", VolumeSlider(0), QPoint(100, 7), SliderPart::Rail},
        {"above the rail", VolumeSlider(0), QPoint(100, 1), SliderPart::None},
        {"thumb is taller than the rail", VolumeSlider(50), QPoint(120, 1), SliderPart::Thumb},
        {"filled part", VolumeSlider(50), QPoint(50, 5), SliderPart::Filled},
        {"thumb over the filled part", VolumeSlider(50), QPoint(118, 5), SliderPart::Thumb},
        {"rail past the thumb", VolumeSlider(50), QPoint(200, 5), SliderPart::Rail},
        {"rail end is outside", VolumeSlider(0), QPoint(243, 5), SliderPart::None},
        {"left of the rail", VolumeSlider(50), QPoint(3, 5), SliderPart::None},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(qv7::SliderHitTest(c.layout, c.point), c.expected) << c.name;
    }
}

struct ValueCase {
    const char* name;
    SliderLayout layout;
    QPoint point;
    int expected;
};

// The range counts as 101 values, not 100, so that the last rail pixel can reach the maximum: 101
// * 235 / 236 = 100, where 100 * 235 / 236 would stop at 99. Points beyond the rail are clamped to
// the range.
TEST(SliderGeometryTest, ClickOnTheRailGivesValue) {
    const ValueCase cases[] = {
        {"78 pixels into a 236 pixel rail: 101 * 78 / 236", VolumeSlider(0), QPoint(85, 7), 33},
        {"rail start", VolumeSlider(0), QPoint(7, 7), 0},
        {"left of the rail clamps", VolumeSlider(0), QPoint(0, 7), 0},
        {"last pixel of the rail", VolumeSlider(0), QPoint(242, 7), 100},
        {"past the rail clamps", VolumeSlider(0), QPoint(249, 7), 100},
        {"vertical counts from the bottom", VolumeSlider(0, true), QPoint(7, 243 - 78), 33},
        {"vertical top", VolumeSlider(0, true), QPoint(7, 8), 100},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(qv7::SliderValueAtPoint(c.layout, c.point), c.expected) << c.name;
    }
    SliderLayout offset = VolumeSlider(0);
    // The step count is added to the minimum: the same click gives -50 + 33 = -17.
    offset.range = {-50, 50, 0};
    EXPECT_EQ(qv7::SliderValueAtPoint(offset, QPoint(85, 7)), -17);
}

struct DragCase {
    const char* name;
    SliderLayout layout;
    QPoint to;
    int expected;
};

// The whole distance from the press point is converted at once. Truncation toward zero matters to
// the left: -5 * 101 / 236 is -2.1 and becomes -2, giving 31, where rounding down would give 30.
TEST(SliderGeometryTest, DragMovesFromTheStartValue) {
    // From (85, 7) at 33: each pixel is 101 / 236 of a step, truncated toward zero.
    const DragCase cases[] = {
        {"ten right", VolumeSlider(33), QPoint(95, 7), 37},
        {"five left", VolumeSlider(33), QPoint(80, 7), 31},
        {"one pixel is less than a step", VolumeSlider(33), QPoint(86, 7), 33},
        {"off the vertical axis does not count", VolumeSlider(33), QPoint(85, 300), 33},
        {"far right clamps", VolumeSlider(33), QPoint(900, 7), 100},
        {"far left clamps", VolumeSlider(33), QPoint(-900, 7), 0},
        {"vertical: up raises", VolumeSlider(33, true), QPoint(85, -3), 37},
    };
    for (const DragCase& c : cases) {
        EXPECT_EQ(qv7::SliderDragValue(c.layout, QPoint(85, 7), c.to, 33), c.expected) << c.name;
    }
}

TEST(SliderGeometryTest, DegenerateRangesAndRailsGiveTheMinimum) {
    SliderLayout empty = VolumeSlider(5);
    // With minimum equal to maximum there is no span to divide by; the click gives the only value
    // and the thumb stays at the start.
    empty.range = {5, 5, 5};
    EXPECT_EQ(qv7::SliderValueAtPoint(empty, QPoint(85, 7)), 5);
    EXPECT_EQ(qv7::SliderPartRect(empty, SliderPart::Thumb), QRect(0, 0, 15, 15));

    SliderLayout noRail = VolumeSlider(50);
    // Half a thumb, 7 pixels, is taken from each end of 14, which leaves a rail of length 0.
    noRail.client = QRect(0, 0, 14, 14);  // rail [7, 7]
    EXPECT_EQ(qv7::SliderValueAtPoint(noRail, QPoint(7, 7)), 0);
    // Without a rail a distance has no meaning in steps, so a drag keeps its start value, 50, and
    // does not fall to the minimum.
    EXPECT_EQ(qv7::SliderDragValue(noRail, QPoint(7, 7), QPoint(20, 7), 50), 50);

    SliderLayout wide = VolumeSlider(0);
    // This range holds 2^32 values, more than an int can count, so the span and its product with
    // the pixels need a wider type.
    wide.range = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0};
    EXPECT_EQ(qv7::SliderValueAtPoint(wide, QPoint(249, 7)), std::numeric_limits<int>::max());
}

struct FillCase {
    const char* name;
    QRect client;
    qv7::SliderRange range;
    bool vertical;
    QRect expected;
};

// The fill is the client's length times the value's share of the range, cut to whole pixels: 7 * 1
// / 3 = 2. An empty fill is a default QRect, and a rectangle of width 0 that kept the height 10
// would not compare equal to it.
TEST(SliderGeometryTest, ProgressFillsInProportion) {
    const FillCase cases[] = {
        {"quarter", QRect(0, 0, 200, 10), {0, 100, 25}, false, QRect(0, 0, 50, 10)},
        {"vertical from the bottom",
         QRect(0, 0, 10, 200),
         {0, 100, 25},
         true,
         QRect(0, 150, 10, 50)},
        {"offset range", QRect(5, 5, 100, 10), {10, 20, 15}, false, QRect(5, 5, 50, 10)},
        {"minimum fills nothing", QRect(0, 0, 200, 10), {0, 100, 0}, false, QRect()},
        {"below the minimum fills nothing", QRect(0, 0, 200, 10), {0, 100, -5}, false, QRect()},
        {"above the maximum fills all",
         QRect(0, 0, 200, 10),
         {0, 100, 300},
         false,
         QRect(0, 0, 200, 10)},
        {"rounds down", QRect(0, 0, 7, 10), {0, 3, 1}, false, QRect(0, 0, 2, 10)},
    };
    for (const FillCase& c : cases) {
        EXPECT_EQ(qv7::ProgressFillRect(c.client, c.range, c.vertical), c.expected) << c.name;
    }
}

}  // namespace
