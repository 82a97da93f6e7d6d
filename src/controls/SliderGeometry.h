// Where the parts of a slider or progress bar lie, which part a point hits, and which value a
// click or a drag stands for.
//
// Rectangles follow the half-open convention: a part covers [x, x + width) by [y, y + height).
// Every division truncates toward zero, as the pixel positions users see depend on it. A range
// with maximum <= minimum, or a rail of no length, yields the minimum instead of dividing by zero.
#pragma once

#include <cstdint>

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qv7 {

enum class SliderPart {
    None = -1,
    Rail = 0,
    Filled = 1,
    Thumb = 2,
    RailBackground = 3,
};

struct SliderRange {
    int minimum = 0;
    int maximum = 100;
    int value = 0;
};

struct SliderLayout {
    QRect client;
    SliderRange range;
    bool vertical = false;
    // Rail and filled part run to the control's ends instead of stopping half a thumb short.
    bool thumbInRail = false;
    QSize thumbSkin;
    QSize backgroundSkin;
};

// The rectangle of `part` (not None). The filled part ends at the thumb's centre; it is empty at
// the minimum unless the thumb runs inside the rail.
QRect SliderPartRect(const SliderLayout& layout, SliderPart part);

// Thumb first, then the filled part, then the rail.
SliderPart SliderHitTest(const SliderLayout& layout, QPoint point);

// The value a click at `point` on the rail stands for, clamped to the range: the rail is cut into
// (maximum - minimum + 1) equal steps, so its far end reaches the maximum.
int SliderValueAtPoint(const SliderLayout& layout, QPoint point);

// The value after the pointer moved from `origin` to `point` while dragging from `startValue`,
// clamped to the range; moves toward the maximum (right, or up when vertical) raise it.
int SliderDragValue(const SliderLayout& layout, QPoint origin, QPoint point, int startValue);

// The filled part of a plain progress bar (no thumb): from the left (or bottom) edge in
// proportion to the value; empty at the minimum. Values outside the range fill nothing or all.
QRect ProgressFillRect(const QRect& client, const SliderRange& range, bool vertical);

// Values are computed in 64 bits, so that ranges near the int limits clamp instead of wrapping.
// An empty range (maximum <= minimum) gives the minimum.
int ClampToRange(std::int64_t value, const SliderRange& range);

}  // namespace qv7
