// The loading gain of qv7ctl without --volume: the volume of the user's settings file times the
// system volume of a real sound server (times the effect's own volume of the settings), as the
// load dialog forms it. The settings file is only
// read: never made where there is none, never rewritten.
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "common/TestEnvironment.h"
#include "library/AppConfig.h"
#include "library/EffectSettings.h"
#include "loading/AudioFixtures.h"
#include "qv7ctl/Qv7ctlRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace qv7 {
namespace {

// The system volume the tests set (50 % of the default sink) and how the program reads it.
constexpr int kSystemPercent = 51;

class GainE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        env_ = new qv7test::TestEnvironment({"--no-x"});
        if (env_->ok()) {
            systemVolumeSet_ = env_->shell("pactl set-sink-volume @DEFAULT_SINK@ 50%") == 0;
        }
    }
    static void TearDownTestSuite() { delete env_; }

    void SetUp() override {
        ASSERT_TRUE(env_->ok() && systemVolumeSet_) << "no sound server in " << env_->dir();
        card_ = root_.filePath("card");
        QDir().mkpath(card_);
        QFile(CVirtualCard::PresentFile(card_)).open(QIODevice::WriteOnly);
    }

    // The user's data folder under a fresh XDG_DATA_HOME, with a settings file at `volume`
    // written by the program's own settings store, or none for a volume below 0.
    QString DataHome(const QString& name, int volume) {
        const QString home = root_.filePath(name);
        if (volume >= 0) {
            const QString folder = home + "/BriveloQv7";
            QDir().mkpath(folder);
            CAppConfig settings;
            settings.LoadSettings(folder, nullptr);
            settings.SetVolume(volume);
        }
        return home;
    }

    test::ToolRun Run(const QString& dataHome, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        return test::RunQv7ctl(QStringList{"--virtual-card", card_} + args, environment);
    }

    static inline qv7test::TestEnvironment* env_ = nullptr;
    static inline bool systemVolumeSet_ = false;
    QTemporaryDir root_;
    QString card_;
};

TEST_F(GainE2eTest, BuiltInEffectAtTheSettingsVolumeTimesTheSystemVolume) {
    const QByteArray resource = test::EffectResource("zcr_ccyx");
    ASSERT_GT(resource.size(), 44);
    const struct {
        const char* what;
        int settingsVolume;  // below 0: no settings file
        int expectedVolume;
    } cases[] = {
        {"no settings file: the first-run volume", -1, 76},
        {"settings at 30", 30, 30},
        {"settings at full volume", 100, 100},
    };
    for (const auto& c : cases) {
        const QString home = DataHome(c.what, c.settingsVolume);
        const QString settingsFile = home + "/BriveloQv7/qv2enconfig.ini";
        const QByteArray settingsBefore = test::FileBytes(settingsFile);
        const QDateTime modifiedBefore = QFileInfo(settingsFile).lastModified();

        const test::ToolRun run = Run(home, {"load", "A", "zcr_ccyx"});
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err.constData();
        const double factor = c.expectedVolume * kSystemPercent / 100.0 / 100.0;
        EXPECT_TRUE(test::FileBytes(CVirtualCard::KeyFile(card_, 1)) ==
                    test::ScaledEffect(resource, factor))
            << c.what;
        EXPECT_TRUE(run.out.contains(QStringLiteral("(volume %1 x system %2 %)")
                                         .arg(c.expectedVolume)
                                         .arg(kSystemPercent)
                                         .toUtf8()))
            << c.what << ": " << run.out.constData();

        if (c.settingsVolume < 0) {
            EXPECT_FALSE(QFileInfo::exists(home)) << c.what << ": the data folder was made";
        } else {
            EXPECT_EQ(test::FileBytes(settingsFile), settingsBefore) << c.what;
            EXPECT_EQ(QFileInfo(settingsFile).lastModified(), modifiedBefore) << c.what;
            EXPECT_EQ(QDir(home + "/BriveloQv7").entryList(QDir::Files),
                      QStringList{"qv2enconfig.ini"})
                << c.what;
        }
    }
}

TEST_F(GainE2eTest, Mp3IsDecodedAtTheSettingsGain) {
    const QString mp3 = test::MakeMp3(QDir(root_.path()), "tone5.mp3", MakePcmFormat(1, 44100, 16),
                                      5, {"-m", "m", "-b", "64"});
    ASSERT_FALSE(mp3.isEmpty()) << "lame did not encode the fixture";
    const QString home = DataHome("settings", 30);
    const QString out = root_.filePath("given.wav");

    const test::ToolRun loaded = Run(home, {"load", "C", mp3});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.constData();
    // 30 x 51 / 100, given directly.
    const test::ToolRun prepared = Run(home, {"prepare", "C", mp3, "-o", out, "--volume", "15.3"});
    ASSERT_EQ(prepared.exitCode, 0) << prepared.err.constData();
    const QByteArray stored = test::FileBytes(CVirtualCard::KeyFile(card_, 3));
    EXPECT_GT(stored.size(), 44 + 4 * 96000);
    EXPECT_TRUE(stored == test::FileBytes(out));

    // prepare without --volume forms the same gain.
    const test::ToolRun same = Run(home, {"prepare", "C", mp3, "-o", out});
    ASSERT_EQ(same.exitCode, 0) << same.err.constData();
    EXPECT_TRUE(stored == test::FileBytes(out));
}

// The effect's own volume of the settings goes into the gain, for a custom effect (by its file)
// and for a built-in one (by its name), as the program's load of that effect has it.
TEST_F(GainE2eTest, EffectsOwnVolumeOfTheSettingsIsPartOfTheGain) {
    const QString flac =
        test::MakeAudioFile(QDir(root_.path()), "drum.flac", MakePcmFormat(2, 44100, 16), 2);
    ASSERT_FALSE(flac.isEmpty()) << "flac did not encode the fixture";
    const QString home = DataHome("settings", 80);
    {
        CAppConfig settings;
        settings.LoadSettings(home + "/BriveloQv7", nullptr);
        ASSERT_TRUE(settings.AddCustomEffect(MakeEffectRecord(kEffectCustom, u"Drum", flac)));
        settings.SetEffectVolume(flac, 50);
        settings.SetEffectVolume(QStringLiteral("zcr_ccyx"), 150);
    }
    const QString out = root_.filePath("given.wav");
    // 80 x 51 / 100 x 0.5.
    const test::ToolRun given = Run(home, {"prepare", "B", flac, "-o", out, "--volume", "20.4"});
    ASSERT_EQ(given.exitCode, 0) << given.err.constData();
    const QByteArray expected = test::FileBytes(out);
    const test::ToolRun loaded = Run(home, {"load", "B", flac});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.constData();
    EXPECT_TRUE(loaded.out.contains("x effect 0.5")) << loaded.out.constData();
    EXPECT_TRUE(test::FileBytes(CVirtualCard::KeyFile(card_, 2)) == expected);

    const QByteArray resource = test::EffectResource("zcr_ccyx");
    const test::ToolRun builtIn = Run(home, {"load", "A", "zcr_ccyx"});
    ASSERT_EQ(builtIn.exitCode, 0) << builtIn.err.constData();
    EXPECT_TRUE(test::FileBytes(CVirtualCard::KeyFile(card_, 1)) ==
                test::ScaledEffect(resource, 80 * kSystemPercent / 100.0 / 100.0 * 1.5));
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
