// The per-effect settings in the settings file: the effect's volume and loudness and the "Even
// loudness" switch kept over a restart in the program's own sections, beside a file of the
// Windows program that keeps every line of its own; and the gains made of them.
#include "library/AppConfig.h"
#include "library/EffectSettings.h"
#include "library/ProfileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace qv7 {
namespace {

using qv7test::ReadAll;
using qv7test::Utf16File;
using qv7test::WriteAll;

// Drops the two-byte order mark and takes the rest as UTF-16, so the file must have that mark.
QString Text(const QByteArray& file) {
    return QString(reinterpret_cast<const QChar*>(file.constData() + 2), (file.size() - 2) / 2);
}

// A fresh folder for each test with two media files, and no settings file until a load or the test
// makes one.
class EffectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.path();
        path_ = folder_ + "/qv2enconfig.ini";
        // The comma is deliberate: the fields of a stored entry are separated by commas, and a
        // path with one in it must still come back whole.
        for (const char* name : {"clap.wav", "bell,ring.flac"}) {
            ASSERT_TRUE(WriteAll(Media(name), "RIFF"));
        }
    }
    QString Media(const char* name) const { return folder_ + "/" + name; }
    // Each call builds a new object from the same folder. This is how the tests play a restart:
    // whatever the second object knows must have come from the file.
    std::unique_ptr<CAppConfig> Load() const {
        auto config = std::make_unique<CAppConfig>();
        config->LoadSettings(folder_, nullptr);
        return config;
    }
    // The file name serves as the effect's name too; the settings are found by path, so the name
    // has no part in them.
    EffectRecord Custom(const char* name) const {
        return MakeEffectRecord(kEffectCustom, QString::fromLatin1(name), Media(name));
    }

    QTemporaryDir dir_;
    QString folder_;
    QString path_;
};

TEST_F(EffectSettingsTest, VolumesLoudnessAndSwitchSurviveARestart) {
    {
        const auto config = Load();
        ASSERT_TRUE(config->AddCustomEffect(Custom("clap.wav")));
        ASSERT_TRUE(config->AddCustomEffect(Custom("bell,ring.flac")));
        // Built-in effects are keyed by resource name, custom ones by path; both kinds share one
        // set of entries.
        config->SetEffectVolume(QStringLiteral("zcr_ccyx"), 150);
        config->SetEffectVolume(Media("clap.wav"), 40);
        config->SetEffectLoudness(Media("bell,ring.flac"), Loudness{-23.456, -4.5});
        config->SetEffectLoudness(Media("clap.wav"),
                                  Loudness{-std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()});
        // The block ends right after, so nothing of the first object is left in memory when the
        // file is read again.
        config->SetEvenLoudness(true);
    }
    const auto again = Load();
    EXPECT_TRUE(again->EvenLoudness());
    EXPECT_EQ(again->SettingsOf(QStringLiteral("zcr_ccyx")), (EffectSettings{150, std::nullopt}));
    EXPECT_EQ(again->SettingsOf(Media("clap.wav")).volume, 40);
    // Silence measures as minus infinity. It has to survive as a measured value, since an empty
    // field would mean that no measurement exists.
    EXPECT_TRUE(std::isinf(again->SettingsOf(Media("clap.wav")).loudness->integratedLufs));
    // Loudness is stored with two decimals, so -23.456 comes back as -23.46. The volume was never
    // set and is the default 100.
    EXPECT_EQ(again->SettingsOf(Media("bell,ring.flac")),
              (EffectSettings{100, Loudness{-23.46, -4.5}}))
        << "a comma in the path";
    EXPECT_EQ(again->SettingsOf(QStringLiteral("mc_fq")), EffectSettings{});
}

TEST_F(EffectSettingsTest, WindowsLinesStayAndOnlyOurSectionsChange) {
    const QString windows =
        "; settings of the sound board\r\n"
        "[Config]\r\n"
        "Volume=60\r\n"
        "TopMost=0\r\n"
        "EnableHotKey=1\r\n"
        "Language=en\r\n"
        "[Window]\r\n"
        "x=10\r\n";
    ASSERT_TRUE(WriteAll(path_, Utf16File(windows)));
    const auto config = Load();
    // A volume of 0 is a setting like any other and must be stored; only the default of 100 needs
    // no entry.
    config->SetEffectVolume(QStringLiteral("zcr_gg1"), 0);
    // An entry is volume, loudness, peak and key. The two middle fields are empty while nothing is
    // measured, and the key comes last so that commas in it do no harm.
    EXPECT_EQ(Text(ReadAll(path_)), windows +
                                        "[Qv7Effects]\r\n"
                                        "count=1\r\n"
                                        "0=0,,,zcr_gg1\r\n");
    // Back to the default: our section goes, the file is the Windows program's again.
    config->SetEffectVolume(QStringLiteral("zcr_gg1"), 100);
    EXPECT_EQ(Text(ReadAll(path_)), windows);
}

TEST_F(EffectSettingsTest, FirstRunFileHoldsNothingOfOurs) {
    // Called only for its effect on the folder: with no file there, the load creates one.
    Load();
    EXPECT_FALSE(Text(ReadAll(path_)).contains("Qv7"));
}

TEST_F(EffectSettingsTest, RemovedEffectLosesItsEntryAndDamagedEntriesAreSkipped) {
    {
        const auto config = Load();
        ASSERT_TRUE(config->AddCustomEffect(Custom("clap.wav")));
        config->SetEffectVolume(Media("clap.wav"), 70);
        // Removing the effect must also remove its settings, or the file would collect entries for
        // paths no longer in the list.
        config->RemoveCustomEffect(0);
        EXPECT_FALSE(Text(ReadAll(path_)).contains("clap.wav")) << "the entry stayed";
    }
    // In order: a volume that is no number, an entry without its other fields, a volume above the
    // maximum, a peak that is no number, and an empty key. One bad entry must not stop the ones
    // after it from loading.
    const QString text = Text(ReadAll(path_)) +
                         "[Qv7Effects]\r\n"
                         "count=5\r\n"
                         "0=loud,,,zcr_gg1\r\n"
                         "1=120\r\n"
                         "2=999,,,zcr_gg2\r\n"
                         "3=80,-20.5,x,zcr_hhjj\r\n"
                         "4=90,,,\r\n";
    ASSERT_TRUE(WriteAll(path_, Utf16File(text)));
    const auto config = Load();
    EXPECT_EQ(config->SettingsOf(QStringLiteral("zcr_gg1")), EffectSettings{});
    EXPECT_EQ(config->SettingsOf(QStringLiteral("zcr_gg2")).volume, kMaxEffectVolume) << "clamped";
    // The volume of 80 is kept although the peak is unreadable. The loudness goes as a whole,
    // because one number without the other is of no use for the gain.
    EXPECT_EQ(config->SettingsOf(QStringLiteral("zcr_hhjj")), (EffectSettings{80, std::nullopt}))
        << "a damaged loudness is measured again";
}

TEST(EffectGainTest, VolumeAndEvenLoudness) {
    CAppConfig config;
    // Without a folder nothing is read or written, so the gains depend only on what this test
    // sets.
    config.LoadSettings(QString(), nullptr);
    const EffectRecord custom = MakeEffectRecord(kEffectCustom, u"q", u"/music/quiet.wav");
    const EffectRecord builtIn = MakeEffectRecord(kEffectBuiltin, u"b", u"ZCR_CCYX");
    // The key of a built-in effect is in lower case, so differently written resource names share
    // one entry.
    EXPECT_EQ(EffectKey(builtIn), QStringLiteral("zcr_ccyx"));
    EXPECT_DOUBLE_EQ(EffectGain(config, custom), 1.0);
    config.SetEffectVolume(EffectKey(builtIn), 150);
    config.SetEffectVolume(EffectKey(custom), 50);
    EXPECT_DOUBLE_EQ(EffectGain(config, builtIn), 1.5);
    // The volume passed in takes the place of the stored 150: 25 percent gives 0.25.
    EXPECT_DOUBLE_EQ(EffectGainAt(config, builtIn, 25), 0.25);
    config.SetEffectLoudness(EffectKey(custom), Loudness{-30, -20});
    EXPECT_DOUBLE_EQ(EffectGain(config, custom), 0.5) << "the switch is off";
    config.SetEvenLoudness(true);
    // Dividing by the volume's 0.5 leaves the share of the switch: from -30 up to -16 is 14 dB,
    // and the peak of -20 then reaches only -6.
    EXPECT_NEAR(20 * std::log10(EffectGain(config, custom) / 0.5), 14, 1e-9);
    EXPECT_DOUBLE_EQ(EffectGain(config, builtIn), 1.5) << "built-in effects are even already";

    // The gain is the smallest of three: the way to -16 LUFS, the room up to a peak of -1 dBTP,
    // and 24 dB. For -30 and -6 these are 14, 5 and 24, so 5. For -16 and 0.5 they are 0, -1.5 and
    // 24, so -1.5. Silence has no finite way to the target and gets 0.
    const struct {
        Loudness loudness;
        double db;
    } cases[] = {
        {{-30, -20}, 14},    // up to the target
        {{-8, -0.5}, -8},    // down to the target
        {{-30, -6}, 5},      // up only as far as -1 dBTP
        {{-55, -45}, 24},    // a nearly silent file: no more than 24 dB
        {{-16, -1}, 0},      // already there
        {{-16, 0.5}, -1.5},  // at the target but over the peak limit
        {{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}, 0},
    };
    for (const auto& c : cases) {
        // Compared in decibels with a small tolerance, because the gain is a factor and the
        // logarithm is not exact.
        EXPECT_NEAR(20 * std::log10(EvenLoudnessGain(c.loudness)), c.db, 1e-9)
            << c.loudness.integratedLufs << " LUFS, " << c.loudness.truePeakDb << " dBTP";
    }
}

}  // namespace
}  // namespace qv7
