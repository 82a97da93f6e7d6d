// Loads with the system volume read from a real sound server (the default sink of a private
// PulseAudio, set with pactl) on a real display (Xvfb): first the flow alone, then the load
// command of an effect's menu with its dialog and message boxes. The card is the virtual card.
#include "loadflow/DialogWatcher.h"
#include "loadflow/LoadFlowSupport.h"

#include "HidDevice/DeviceTestSupport.h"
#include "common/TestEnvironment.h"
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "loading/AudioFixtures.h"
#include "loading/SendWindow.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace qv7 {
namespace {

qv7test::TestEnvironment* g_env = nullptr;

bool SetSinkVolume(const char* volume) {
    return g_env->shell(std::string("pactl set-sink-volume @DEFAULT_SINK@ ") + volume) == 0;
}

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
        ASSERT_TRUE(SetSinkVolume(c.sinkVolume));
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

TEST(LoadFlowE2eTest, LoadIntoKeyFromTheMenu) {
    ASSERT_TRUE(g_env && g_env->ok());
    ASSERT_TRUE(SetSinkVolume("50%"));
    QTemporaryDir data;
    const QDir dir(data.path());
    const QString notes = dir.filePath(QStringLiteral("notes.mp3"));
    ASSERT_TRUE(test::WriteBytes(notes, {'h', 'e', 'l', 'l', 'o', '\n'}));
    const QString long20 = test::MakeMp3(dir, QStringLiteral("long.mp3"),
                                         MakePcmFormat(2, 44100, 16), 20, {"-b", "128"});
    ASSERT_FALSE(long20.isEmpty()) << "lame failed";

    // The first built-in effect is the fixture of fixtures/wave: 1000 samples of 10000.
    const ModuleInstance module{QStringLiteral("/usr/bin/qv7"), {}};
    CAppConfig settings;  // volume 76 on a first run
    settings.LoadSettings(data.path(), &module);
    ASSERT_TRUE(settings.AddCustomEffect(MakeEffectRecord(kEffectCustom, u"notes", notes)));
    ASSERT_TRUE(settings.AddCustomEffect(MakeEffectRecord(kEffectCustom, u"long", long20)));
    CDeviceManager unconnected;
    QWidget mainWindow;
    mainWindow.resize(427, 446);
    mainWindow.show();

    const struct {
        const char* what;
        bool connected;
        int effectId;
        int key;
        const char* caption;  // null: no box
        const char* message;
        bool dialog;       // false: refused before the dialog
        qsizetype stored;  // bytes in the key afterwards; -1: just over 10 s
    } cases[] = {
        {"no card", false, kHostFirstId, 1, "提示", "未连接设备", false, 0},
        {"no resource", true, kHostFirstId + 1, 1, "错误", "未找到声音资源", false, 0},
        {"built-in into A", true, kHostFirstId, 1, nullptr, nullptr, true, 2044},
        {"text named .mp3", true, kCustomFirstId, 3, "提示", "特效解码失败", true, 0},
        {"20 s into B", true, kCustomFirstId + 1, 2, "提示",
         "由于声卡容量限制，加载到声卡里的音频文件只保留了前15秒钟的内容！", true, 1400000},
        {"20 s into A", true, kCustomFirstId + 1, 1, "提示",
         "由于声卡容量限制，加载到声卡里的音频文件只保留了前10秒钟的内容！", true, -1},
    };
    for (const auto& c : cases) {
        test::ConnectedCard link;
        test::DialogWatcher watcher(false);
        LoadIntoKey(c.connected ? &link.manager : &unconnected, settings, c.effectId,
                    c.key, &mainWindow);
        if (!c.dialog) {
            EXPECT_FALSE(watcher.dialog.shown) << c.what;  // refused before any dialog
        }
        if (c.caption) {
            ASSERT_EQ(watcher.boxes.size(), 1u) << c.what;
            EXPECT_EQ(watcher.boxes[0].caption, QString::fromUtf8(c.caption)) << c.what;
            EXPECT_EQ(watcher.boxes[0].text, QString::fromUtf8(c.message)) << c.what;
        } else {
            EXPECT_TRUE(watcher.boxes.empty()) << c.what;
        }
        const QByteArray stored = test::ReadBytes(CVirtualCard::KeyFile(link.Dir(), c.key));
        if (c.stored >= 0) {
            EXPECT_EQ(stored.size(), c.stored) << c.what;
        } else {
            EXPECT_GE(stored.size(), 44 + 960000) << c.what;
            EXPECT_LE(stored.size(), 44 + 960000 + 2508) << c.what;
        }
        if (c.effectId == kHostFirstId && c.dialog) {
            EXPECT_EQ(test::SamplesOf(stored).front(), 3876) << c.what;
        }
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // The display and the sound server come first: Qt and the volume reading use them.
    auto env = std::make_unique<qv7test::TestEnvironment>();
    qv7::g_env = env.get();
    QApplication app(argc, argv);
    const std::unique_ptr<qv7::SApplication> toolkit = qv7::test::MakeToolkit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
