// A built-in effect loaded into key A with the system volume read from a real sound server: the
// default sink of a private PulseAudio set with pactl, the card the virtual card.
#include "loadflow/LoadFlowSupport.h"

#include "HidDevice/DeviceTestSupport.h"
#include "common/TestEnvironment.h"
#include "loading/AudioFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace qv7 {
namespace {

qv7test::TestEnvironment* g_env = nullptr;

TEST(LoadFlowE2eTest, BuiltInEffectScaledBySettingsAndSystemVolume) {
    ASSERT_TRUE(g_env && g_env->ok());
    const struct {
        const char* sinkVolume;
        std::vector<int16_t> expected;  // 10000, -10000, 32767 after the gain at volume 76
    } cases[] = {
        {"100%", {7600, -7600, 24902}},  // 76 x 100 / 10000
        {"50%", {3876, -3876, 12700}},   // the system reads 51 %: 76 x 51 / 10000
        {"29%", {2204, -2204, 7221}},    // 76 x 29 / 10000
        {"0%", {0, 0, 0}},
    };
    const std::vector<uint8_t> effect = test::CardWav({10000, -10000, 32767});
    for (const auto& c : cases) {
        ASSERT_EQ(g_env->shell(std::string("pactl set-sink-volume @DEFAULT_SINK@ ") + c.sinkVolume),
                  0);
        test::ConnectedCard link;
        LoadRequest request;
        request.key = 1;
        request.builtIn = true;
        request.resource = effect;
        request.volume = 76;
        const test::LoadOutcome outcome = test::RunLoad(link.manager, request, {});
        EXPECT_EQ(outcome.message, LoadMessage::None) << c.sinkVolume;
        const QByteArray stored = test::ReadBytes(CVirtualCard::KeyFile(link.Dir(), 1));
        EXPECT_EQ(stored.left(44), QByteArray(reinterpret_cast<const char*>(effect.data()), 44));
        EXPECT_EQ(test::SamplesOf(stored), c.expected) << c.sinkVolume;
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // The sound server comes first: the volume is read from it.
    auto env = std::make_unique<qv7test::TestEnvironment>(std::vector<std::string>{"--no-x"});
    qv7::g_env = env.get();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
