/*
 * Checks tip geometry as plain arithmetic, with no window or application needed. Tables of named
 * cases feed a position and text size, or a thumb and text length, to the two placement functions,
 * and the results must match to the pixel. The case name is printed when one fails.
 */
#include "controls/TipPlacement.h"

#include <gtest/gtest.h>

namespace {

struct RectCase {
    const char* name;
    QPoint topLeft;
    QSize text;
    QRect expected;
};

TEST(TipPlacementTest, TipIsPaddedAndKeptOffTheRightAndBottomEdges) {
    const QRect workArea(0, 0, 1280, 770);
    // Padding adds 10 to both dimensions, so an 18x12 text gives a 28x22 tip. The largest left is
    // then 1280 - 28 = 1252 and the largest top 770 - 22 = 748; only larger values are pulled
    // back.
    const RectCase cases[] = {
        {"inside: text plus 5 on every side", {100, 200}, {18, 12}, QRect(100, 200, 28, 22)},
        {"past the right edge touches it", {1270, 200}, {18, 12}, QRect(1252, 200, 28, 22)},
        {"past the bottom edge touches it", {100, 760}, {18, 12}, QRect(100, 748, 28, 22)},
        {"past both", {1275, 765}, {18, 12}, QRect(1252, 748, 28, 22)},
        {"exactly at the edge stays", {1252, 748}, {18, 12}, QRect(1252, 748, 28, 22)},
        {"left of the work area stays", {-40, 200}, {18, 12}, QRect(-40, 200, 28, 22)},
        {"above the work area stays", {100, -30}, {18, 12}, QRect(100, -30, 28, 22)},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(qv7::TipWindowRect(c.topLeft, c.text, workArea), c.expected) << c.name;
    }
    // A work area that does not start at the origin (a second screen, a panel on the left).
    EXPECT_EQ(qv7::TipWindowRect({1900, 100}, {18, 12}, QRect(1280, 0, 640, 480)),
              QRect(1892, 100, 28, 22));
}

struct PointCase {
    const char* name;
    QRect thumb;
    int length;
    bool vertical;
    QPoint expected;
};

TEST(TipPlacementTest, ValueTipSitsBesideTheThumb) {
    // The vertical case leaves 5 between the 22 wide tip and the thumb: 0 - 5 - 22 = -27.
    const PointCase cases[] = {
        // "33" is estimated 12 wide, the tip 22: centred on the 15 wide thumb (halves truncated
        // toward
        // zero), 10 below it.
        {"below a horizontal thumb", QRect(117, 0, 15, 15), 2, false, QPoint(114, 25)},
        {"wider text moves further left", QRect(117, 0, 15, 15), 3, false, QPoint(111, 25)},
        {"left of a vertical thumb", QRect(0, 118, 15, 15), 2, true, QPoint(-27, 114)},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(qv7::ValueTipPoint(c.thumb, c.length, c.vertical), c.expected) << c.name;
    }
}

}  // namespace
