/*
 * Maps slider values to pixels and pixels back to values. Each part is first measured along the
 * bar as a start and end, then placed in the client rectangle, where the parts that grow with the
 * value are flipped on a vertical bar. Hit tests, clicks and drags work from those same
 * rectangles, so a change to the part spans moves them too. No state is kept between calls.
 */
#include "controls/SliderGeometry.h"

#include <algorithm>
#include <cstdint>

namespace qv7 {

namespace {

struct Span {
    int start = 0;
    int end = 0;
};

int Length(const SliderLayout& layout) {
    return layout.vertical ? layout.client.height() : layout.client.width();
}

int ThumbLength(const SliderLayout& layout) {
    return layout.vertical ? layout.thumbSkin.height() : layout.thumbSkin.width();
}

int Across(const QSize& size, bool vertical) {
    return vertical ? size.width() : size.height();
}

// a * b / c in 64 bits, 0 when c is 0.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    return c == 0 ? 0 : a * b / c;
}

std::int64_t Steps(const SliderRange& range) {
    // Counts both ends, so 0..100 has 101 steps; widening before the subtraction keeps extreme int
    // ranges from overflowing.
    return std::int64_t{range.maximum} - range.minimum + 1;
}

// Distance of the thumb's start from the bar's start.
int ThumbOffset(const SliderLayout& layout) {
    const SliderRange& r = layout.range;
    const std::int64_t span = std::int64_t{r.maximum} - r.minimum;
    if (span <= 0) {
        return 0;
    }
    const std::int64_t done = std::int64_t{ClampToRange(r.value, r)} - r.minimum;
    // Only length minus thumb is travelled, so a thumb that fits stays inside the bar: 200 pixels,
    // a 20-pixel thumb and value 50 of 0..100 give 180 * 50 / 100 = 90.
    return static_cast<int>(MulDiv(Length(layout) - ThumbLength(layout), done, span));
}

Span PartSpan(const SliderLayout& layout, SliderPart part) {
    const int length = Length(layout);
    const int thumb = ThumbLength(layout);
    const int half = thumb / 2;
    const int offset = ThumbOffset(layout);
    switch (part) {
        case SliderPart::Rail:
            return {half, length - half};
        case SliderPart::Filled:
            // With the thumb at 90 and half = 10 this is 10..100, or 0..100 with thumbInRail.
            return {layout.thumbInRail ? 0 : half, offset + half};
        case SliderPart::Thumb:
            return {offset, offset + thumb};
        case SliderPart::RailBackground:
            return layout.thumbInRail ? Span{0, length} : Span{half, length - half};
        case SliderPart::None:
            break;
    }
    return {};
}

// Measured from the bar's start: left edge, or bottom edge for the parts that grow with the
// value on a vertical bar (rail and background are symmetric, so they are measured from the top).
bool MeasuredFromBottom(SliderPart part) {
    return part == SliderPart::Filled || part == SliderPart::Thumb;
}

}  // namespace

int ClampToRange(std::int64_t value, const SliderRange& range) {
    // std::clamp requires that its low bound not exceed the high one, so an inverted range must
    // leave here.
    if (range.maximum <= range.minimum) {
        return range.minimum;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, range.minimum, range.maximum));
}

QRect SliderPartRect(const SliderLayout& layout, SliderPart part) {
    if (part == SliderPart::None) {
        return {};
    }
    const QRect& c = layout.client;
    const Span along = PartSpan(layout, part);
    // A bar shorter than its thumb can end a span before its start: length 10 with a 40-pixel
    // thumb gives 20..-10 for the rail, cut to length 0.
    const int alongLength = std::max(0, along.end - along.start);

    const int clientAcross = layout.vertical ? c.width() : c.height();
    const int backgroundAcross = Across(layout.backgroundSkin, layout.vertical);
    // Thumb and background share one centre line: in a 30-pixel client, a 20-pixel thumb starts at
    // 5 and an 8-pixel background at 5 + 6 = 11.
    const int band = std::max(Across(layout.thumbSkin, layout.vertical), backgroundAcross);
    int acrossStart = (clientAcross - band) / 2;
    int acrossLength = band;
    if (part != SliderPart::Thumb) {
        acrossStart += (band - backgroundAcross) / 2;
        acrossLength = backgroundAcross;
    }

    if (!layout.vertical) {
        return QRect(c.x() + along.start, c.y() + acrossStart, alongLength, acrossLength);
    }
    const int bottom = c.y() + c.height();
    // On a 200-pixel bar at y 0, a thumb span of 45..65 gets top 200 - 65 = 135.
    const int top = MeasuredFromBottom(part) ? bottom - along.end : c.y() + along.start;
    return QRect(c.x() + acrossStart, top, acrossLength, alongLength);
}

SliderPart SliderHitTest(const SliderLayout& layout, QPoint point) {
    // The filled part reaches the thumb's centre and the rail runs beneath both, so testing in
    // another order would hide the thumb or the filled part.
    for (SliderPart part : {SliderPart::Thumb, SliderPart::Filled, SliderPart::Rail}) {
        if (SliderPartRect(layout, part).contains(point)) {
            return part;
        }
    }
    return SliderPart::None;
}

int SliderValueAtPoint(const SliderLayout& layout, QPoint point) {
    const SliderRange& r = layout.range;
    const QRect rail = SliderPartRect(layout, SliderPart::Rail);
    const std::int64_t offset =
        layout.vertical ? MulDiv(Steps(r), rail.y() + rail.height() - point.y(), rail.height())
                        : MulDiv(Steps(r), point.x() - rail.x(), rail.width());
    // On a 180-pixel rail with range 0..100, 90 pixels in gives 101 * 90 / 180 = 50; the far end
    // gives 101, which the clamp brings to 100.
    return ClampToRange(r.minimum + offset, r);
}

int SliderDragValue(const SliderLayout& layout, QPoint origin, QPoint point, int startValue) {
    const SliderRange& r = layout.range;
    const QRect rail = SliderPartRect(layout, SliderPart::Rail);
    const int moved = layout.vertical ? origin.y() - point.y() : point.x() - origin.x();
    const int railLength = layout.vertical ? rail.height() : rail.width();
    // Uses the whole distance from the origin, so truncation does not add up over a drag while
    // origin and startValue stay fixed: 9 pixels on a 180-pixel rail add 101 * 9 / 180 = 5.
    return ClampToRange(MulDiv(Steps(r), moved, railLength) + startValue, r);
}

QRect ProgressFillRect(const QRect& client, const SliderRange& range, bool vertical) {
    const std::int64_t span = std::int64_t{range.maximum} - range.minimum;
    const int value = ClampToRange(range.value, range);
    if (span <= 0 || value <= range.minimum) {
        return {};
    }
    const std::int64_t done = std::int64_t{value} - range.minimum;
    if (vertical) {
        const int height = static_cast<int>(MulDiv(done, client.height(), span));
        // Subtracting the height keeps the fill resting on the bottom edge as it grows upward.
        return QRect(client.x(), client.y() + client.height() - height, client.width(), height);
    }
    const int width = static_cast<int>(MulDiv(done, client.width(), span));
    return QRect(client.x(), client.y(), width, client.height());
}

}  // namespace qv7
