/*
 * Works out the value a key or an offset leads to, and gathers wheel deltas into whole notches.
 * Every handled key goes through the same clamped offset, so a key at the end of the range still
 * returns a value; only an unhandled key returns nothing. The wheel remainder is the one state
 * kept between calls.
 */
#include "controls/SliderKeys.h"

#include <algorithm>
#include <cstdint>

namespace qv7 {

namespace {

constexpr int kDeltaPerNotch = 120;

}  // namespace

int SliderOffsetValue(const SliderRange& range, std::int64_t delta) {
    if (range.maximum <= range.minimum) {
        return range.minimum;
    }
    return static_cast<int>(
        std::clamp<std::int64_t>(range.value + delta, range.minimum, range.maximum));
}

std::optional<int> SliderKeyValue(int key, const SliderRange& range) {
    const std::int64_t page = (std::int64_t{range.maximum} - range.minimum) / 5;
    switch (key) {
        case Qt::Key_PageUp:
            return SliderOffsetValue(range, page);
        case Qt::Key_PageDown:
            return SliderOffsetValue(range, -page);
        case Qt::Key_End:
            // The range is passed with its value already at the target end, so a zero offset
            // returns that end.
            return SliderOffsetValue({range.minimum, range.maximum, range.minimum}, 0);
        case Qt::Key_Home:
            return SliderOffsetValue({range.minimum, range.maximum, range.maximum}, 0);
        case Qt::Key_Left:
        case Qt::Key_Down:
            return SliderOffsetValue(range, -1);
        case Qt::Key_Up:
        case Qt::Key_Right:
            return SliderOffsetValue(range, 1);
        default:
            return std::nullopt;
    }
}

int WheelNotches::Add(int angleDelta) {
    if ((angleDelta > 0 && m_remainder < 0) || (angleDelta < 0 && m_remainder > 0)) {
        m_remainder = 0;
    }
    m_remainder += angleDelta;
    // Division truncates toward zero, so both directions work alike: 50 then 80 makes 130, one
    // notch with 10 kept; -130 gives -1 and keeps -10.
    const int notches = m_remainder / kDeltaPerNotch;
    m_remainder -= notches * kDeltaPerNotch;
    return notches;
}

}  // namespace qv7
