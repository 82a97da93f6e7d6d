/*
 * Drives the poll countdown by hand, without a real timer. Advance counts one tick and tells
 * whether a poll is due; Poll then takes the state of the source, returns what to do with the
 * meters and sets the wait until the next poll.
 */
#include "controls/VuPollClock.h"

#include <gtest/gtest.h>

namespace {

using Action = qv7::VuPollClock::Action;

// Ticks until a poll is due and returns how many milliseconds that took.
int TimeToNextPoll(qv7::VuPollClock& clock) {
    // At least one tick is counted, and the due tick is used up, so Poll may follow directly. The
    // limit of 10000 ms ends the loop if no poll comes due.
    int elapsed = 0;
    do {
        elapsed += qv7::VuPollClock::kTickMs;
    } while (!clock.Advance() && elapsed < 10000);
    return elapsed;
}

TEST(VuPollClockTest, FirstTickPolls) {
    qv7::VuPollClock clock;
    EXPECT_TRUE(clock.Advance());
}

struct CadenceCase {
    const char* name;
    bool active;
    bool hasMeters;
    Action action;
    int nextPollMs;
};

TEST(VuPollClockTest, CadenceFollowsTheSource) {
    const CadenceCase cases[] = {
        {"active source: levels every 100 ms", true, true, Action::CopyLevels, 100},
        {"idle source: zeroed, checked every 2 s", false, true, Action::ZeroMeters, 2000},
        {"no meters, idle", false, false, Action::ZeroMeters, 2000},
        {"no meters, active: asked again on the next tick", true, false, Action::Retry, 10},
    };
    for (const CadenceCase& c : cases) {
        qv7::VuPollClock clock;
        ASSERT_TRUE(clock.Advance()) << c.name;
        EXPECT_EQ(clock.Poll(c.active, c.hasMeters), c.action) << c.name;
        EXPECT_EQ(TimeToNextPoll(clock), c.nextPollMs) << c.name;
    }
}

TEST(VuPollClockTest, SourceBecomingActiveIsSeenAtTheNextIdleCheck) {
    qv7::VuPollClock clock;
    clock.Advance();
    clock.Poll(false, true);
    EXPECT_EQ(TimeToNextPoll(clock), 2000);
    EXPECT_EQ(clock.Poll(true, true), Action::CopyLevels);
    EXPECT_EQ(TimeToNextPoll(clock), 100);
    EXPECT_EQ(clock.Poll(false, true), Action::ZeroMeters);
    EXPECT_EQ(TimeToNextPoll(clock), 2000);
}

TEST(VuPollClockTest, LongRetryDoesNotRunAway) {
    qv7::VuPollClock clock;
    // Each retry asks for the very next tick, so the countdown must rest at 0 after 1000 rounds
    // instead of drifting below it.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(clock.Advance());
        ASSERT_EQ(clock.Poll(true, false), Action::Retry);
    }
    EXPECT_EQ(clock.Countdown(), 0);
}

}  // namespace
