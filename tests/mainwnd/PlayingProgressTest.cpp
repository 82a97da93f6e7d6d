// The steps of the playing-progress timer: the bar follows the effect, is full for one tick after
// the end (or a stop), then empties and the timer ends.
#include "app/PlayingProgress.h"
#include "library/AppConfig.h"
#include "toolkit/Progress.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace qv7 {
namespace {

// Runs the progress step with times supplied by hand, so no clock or timer takes part. The
// table-driven test loads a bar and a config with the state before a tick, calls the step once and
// compares the return value, the bar and the config's two playing fields. The last test keeps one
// bar and one config through repeated ticks, so each tick starts from what the one before left
// behind.
struct StepCase {
    const char* name;
    // Before the tick.
    uint32_t length, start, now;
    int rangeMax, value;
    // After it.
    bool goesOn;
    int expectMax, expectValue;
    uint32_t expectLength, expectStart;
};

// Elapsed time is the unsigned difference now - start, so it survives the wrap of the counter:
// 0x100 - 0xFFFFFF00 is 0x200, or 512 of 2000. The end is inclusive: 6000 - 5000 reaches the
// length 1000 and fills the bar. Length 0 means no effect, and the bar then keeps the range it
// had.
const StepCase kSteps[] = {
    {"PlayingFollowsTheElapsedTime", 1000, 5000, 5300, 100, 0, true, 1000, 300, 1000, 5000},
    {"ElapsedAcrossTheTickWrap", 2000, 0xFFFFFF00u, 0x100, 100, 0, true, 2000, 512, 2000,
     0xFFFFFF00u},
    {"EndDrawsTheBarFullAndForgetsTheEffect", 1000, 5000, 6000, 1000, 900, true, 1000, 1000, 0, 0},
    {"EndWithTheBarFullAlreadyEmptiesIt", 1000, 5000, 7000, 1000, 1000, false, 1000, 0, 1000, 5000},
    {"StoppedDrawsTheBarFull", 0, 0, 9000, 1000, 400, true, 1000, 1000, 0, 0},
    {"StoppedWithTheBarFullEmptiesItAndEnds", 0, 0, 9300, 1000, 1000, false, 1000, 0, 0, 0},
    {"NeverPlayedEndsAtOnceAfterOneFullTick", 0, 0, 1, 100, 0, true, 100, 100, 0, 0},
};

class StepPlayingProgressTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepPlayingProgressTest, OneTick) {
    const StepCase& c = GetParam();
    SProgress progress;
    progress.SetRange(0, c.rangeMax);
    progress.SetValue(c.value);
    CAppConfig config;
    config.playingLength = c.length;
    config.playingStart = c.start;

    EXPECT_EQ(StepPlayingProgress(progress, config, c.now), c.goesOn);
    EXPECT_EQ(progress.GetMin(), 0);
    EXPECT_EQ(progress.GetMax(), c.expectMax);
    EXPECT_EQ(progress.GetValue(), c.expectValue);
    EXPECT_EQ(config.playingLength, c.expectLength);
    EXPECT_EQ(config.playingStart, c.expectStart);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepPlayingProgressTest, ::testing::ValuesIn(kSteps),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StepPlayingProgress, AnEffectRunsItsCourseAndTheTimerEnds) {
    // Ticks come at 400, 700, 1000 and 1300, so the elapsed times are 300, 600 and 900. The third
    // is past 700 and shows the full bar; the fourth empties it and returns false, which ends the
    // loop before a value is stored.
    SProgress progress;
    CAppConfig config;
    config.playingLength = 700;
    config.playingStart = 100;
    std::vector<int> values;
    uint32_t now = 100;
    while (StepPlayingProgress(progress, config, now += 300)) {
        values.push_back(progress.GetValue());
        // Stops the test if the step keeps returning true, which would otherwise loop forever.
        ASSERT_LT(values.size(), 10u);
    }
    EXPECT_EQ(values, (std::vector<int>{300, 600, 700}));
    EXPECT_EQ(progress.GetValue(), 0);
    EXPECT_EQ(config.playingLength, 0u);
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
