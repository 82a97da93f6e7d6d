// The values the slider's keys and wheel lead to.
#pragma once

#include <cstdint>
#include <optional>

#include <Qt>

namespace qv7 {

struct SliderRange {
    int minimum = 0;
    int maximum = 100;
    int value = 0;
};

// The value after `key`, clamped to the range, or nothing when the slider does not handle the
// key (it then goes on to the toolkit). Page Up and Page Down move by a fifth of the range; Home
// is the maximum and End the minimum (Home is the high end); the arrows move by one, Up and Right
// toward the maximum whatever the orientation. Computed in 64 bits, so that ranges near the int
// limits clamp instead of wrapping; an empty range (maximum <= minimum) gives the minimum.
std::optional<int> SliderKeyValue(int key, const SliderRange& range);

// value + delta, clamped to the range (in 64 bits: no overflow at the int limits).
int SliderOffsetValue(const SliderRange& range, std::int64_t delta);

// One wheel notch moves the slider by this much.
inline constexpr int kSliderWheelStep = 2;

// Turns wheel deltas into notches. A mouse wheel sends one full notch (120 eighths of a degree)
// per event; high-resolution wheels and touchpads send fractions of a notch, and zero deltas at
// the start and end of a scroll gesture, which must not each move the slider a whole step.
class WheelNotches {
public:
    // Adds `angleDelta` and returns how many whole notches it completed (negative: toward the
    // minimum). The remainder is kept; a change of direction drops it.
    int Add(int angleDelta);

private:
    int m_remainder = 0;
};

}  // namespace qv7
