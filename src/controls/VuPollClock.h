// When a level-meter group asks its level source for levels.
//
// The group is ticked every few milliseconds; this clock says when a poll is due and, from what
// the poll found, when the next one is: 100 ms while the source is active, 2000 ms while it is
// idle (or missing).
#pragma once

namespace qv7 {

class VuPollClock {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kActiveIntervalMs = 100;
    static constexpr int kIdleIntervalMs = 2000;

    enum class Action {
        Retry,       // active source but no meters to fill: ask again on the next tick
        CopyLevels,  // ask the source for levels and set them
        ZeroMeters,  // no source, or an idle one: set every meter to 0
    };

    // Counts `elapsedMs` off; true when a poll is due.
    bool Advance(int elapsedMs = kTickMs);

    // What a due poll does, given whether there is an active source and whether the group has
    // meters; sets the time until the next poll accordingly.
    Action Poll(bool sourceActive, bool hasMeters);

    // Milliseconds left until the next poll (0 or less: the next tick polls).
    int Countdown() const { return m_countdown; }

private:
    int m_countdown = 0;
};

}  // namespace qv7
