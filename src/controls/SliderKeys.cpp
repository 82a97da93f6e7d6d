#include "controls/SliderKeys.h"

#include <algorithm>
#include <cstdint>

namespace qv7 {

namespace {

constexpr int kDeltaPerNotch = 120;

}  // namespace

std::optional<int> SliderKeyValue(int key, const SliderRange& range) {
    const std::int64_t page = (std::int64_t{range.maximum} - range.minimum) / 5;
    std::int64_t value = range.value;
    switch (key) {
        case Qt::Key_PageUp:
            value += page;
            break;
        case Qt::Key_PageDown:
            value -= page;
            break;
        case Qt::Key_End:
            value = range.minimum;
            break;
        case Qt::Key_Home:
            value = range.maximum;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            value -= 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Right:
            value += 1;
            break;
        default:
            return std::nullopt;
    }
    if (range.maximum <= range.minimum) {
        return range.minimum;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, range.minimum, range.maximum));
}

int WheelNotches::Add(int angleDelta) {
    if ((angleDelta > 0 && m_remainder < 0) || (angleDelta < 0 && m_remainder > 0)) {
        m_remainder = 0;
    }
    m_remainder += angleDelta;
    const int notches = m_remainder / kDeltaPerNotch;
    m_remainder -= notches * kDeltaPerNotch;
    return notches;
}

}  // namespace qv7
