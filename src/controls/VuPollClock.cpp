#include "controls/VuPollClock.h"

namespace qv7 {

bool VuPollClock::Advance(int elapsedMs) {
    m_countdown -= elapsedMs;
    return m_countdown <= 0;
}

VuPollClock::Action VuPollClock::Poll(bool sourceActive, bool hasMeters) {
    if (!sourceActive) {
        m_countdown = kIdleIntervalMs;
        return Action::ZeroMeters;
    }
    if (!hasMeters) {
        // Still due; held at 0 so that a long wait never counts down past the int range.
        m_countdown = 0;
        return Action::Retry;
    }
    m_countdown = kActiveIntervalMs;
    return Action::CopyLevels;
}

}  // namespace qv7
