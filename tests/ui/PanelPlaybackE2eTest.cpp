// The panel with real playback through a private PulseAudio server: a click plays and marks the
// effect, the space key stops it while hotkeys are on (and not while they are off), deleting
// the custom effect that plays stops it, deleting another does not.
#include "common/TestEnvironment.h"
#include "ui/PanelFixture.h"

#include "controls/CQv2Button.h"
#include "library/EffectCatalog.h"
#include "library/playback/EffectPlayback.h"
#include "library/playback/Tick.h"
#include "loading/LoadFlow.h"
#include "loading/WaveFormat.h"
#include "playback/MonitorRecorder.h"
#include "toolkit/Window.h"

#include <ebur128.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cmath>
#include <cstring>

namespace qv7::test {
namespace {

// A WAV file of a tone, `seconds` long, 48 kHz mono 16-bit.
void WriteTone(const QString& path, int seconds) {
    const int rate = 48000;
    const int samples = rate * seconds;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 440 * i / rate));
        std::memcpy(data.data() + 2 * i, &v, 2);
    }
    auto le32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) +
                     data;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
}

class PanelPlaybackE2eTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_context->settings.player.reset();  // the real player, made on the first effect
        for (const char* name : {"Long tone", "Other tone"}) {
            const QString path =
                m_dir.path() + u'/' + QString::fromLatin1(name) + QStringLiteral(".wav");
            WriteTone(path, 20);
            ASSERT_TRUE(m_context->settings.AddCustomEffect(
                MakeEffectRecord(kEffectCustom, QString::fromLatin1(name), path)));
        }
        Open();
        ShowTab(kCustomTab);
    }
    bool Playing() const { return m_context->settings.playingLength != 0; }
    void RebuildOnCustomTab() {
        m_handler->RebuildTab(kCustomTab);
        ShowTab(kCustomTab);
    }
    // Space with nothing focused (a focused stop button would take it as a click).
    void PressSpace() {
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        QTest::keyClick(m_host->Widget(), Qt::Key_Space);
    }
};

TEST_F(PanelPlaybackE2eTest, ClickPlaysAndSpaceStopsWhileHotKeysAreOn) {
    Click(Control(6000));
    EXPECT_TRUE(m_ui.messages.empty()) << m_ui.messages[0].text.toStdString();
    EXPECT_NEAR(m_context->settings.playingLength, 20000, 100);
    EXPECT_TRUE(m_host->HasTimer(kProgressTimerId));
    EXPECT_EQ(qobject_cast<CQv2Button*>(Control(6000))->m_bPlaying, 1);
    PressSpace();
    EXPECT_FALSE(Playing());

    Click(m_host->FindChildByName(QStringLiteral("chk_enable_hotkey")));
    ASSERT_FALSE(m_hotkeys->HotKeysEnabled());
    Click(Control(6000));
    ASSERT_TRUE(Playing());
    PressSpace();
    EXPECT_TRUE(Playing()) << "space is an ordinary key while hotkeys are off";
    Click(m_host->FindChildByName(QStringLiteral("btn_mood_stop")));
    EXPECT_FALSE(Playing());
}

TEST_F(PanelPlaybackE2eTest, DeletingThePlayingCustomEffectStopsIt) {
    Click(Control(6000));
    ASSERT_TRUE(Playing());
    m_ui.menuChoices.push_back(kCmdDeleteCustom);
    RightClick(Control(6001));
    EXPECT_TRUE(Playing()) << "another effect was deleted";
    m_ui.menuChoices.push_back(kCmdDeleteCustom);
    RightClick(Control(6000));
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(m_context->settings.CustomList().empty());
}

TEST_F(PanelPlaybackE2eTest, RenamedPlayingEffectStillStopsWhenDeleted) {
    Click(Control(6000));
    ASSERT_TRUE(Playing());
    m_ui.textAnswers.push_back(QStringLiteral("Renamed"));
    m_ui.menuChoices.push_back(kCmdRenameCustom);
    RightClick(Control(6000));
    m_ui.menuChoices.push_back(kCmdDeleteCustom);
    RightClick(Control(6000));
    EXPECT_FALSE(Playing());
}

// The effect's volume, set through its menu and dialog (whose try button plays at the slider's
// volume without storing it), is heard, kept over a restart and given to the load.
TEST_F(PanelPlaybackE2eTest, EffectVolumeIsHeardKeptAndLoaded) {
    const QString path = m_dir.path() + QStringLiteral("/short.wav");
    WriteTone(path, 1);
    ASSERT_TRUE(m_context->settings.AddCustomEffect(
        MakeEffectRecord(kEffectCustom, QStringLiteral("Short"), path)));
    RebuildOnCustomTab();
    const int id = kCustomFirstId + 2;
    m_context->settings.SetVolume(100);
    const auto heard = [&](const std::function<void()>& play) -> double {
        MonitorRecorder recorder(QStringLiteral("brivelo_qv7"), m_dir.path() + "/card.raw");
        EXPECT_TRUE(recorder.WaitUntilRecording());
        play();
        EXPECT_TRUE(Playing());
        QDeadlineTimer deadline(5000);
        while (UpdatePlayingProgress(m_context->settings, TickCount()).playing &&
               !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        QTest::qWait(400);  // the device's latency
        return SoundingRms(recorder.Stop(), 100);
    };
    const double full = heard([&] { Click(Control(id)); });

    double tried = 0;
    m_ui.whileVolumeDialog = [&](const std::function<void(int)>& tryIt) {
        tried = heard([&] { tryIt(150); });
    };
    m_ui.volumeAnswers.push_back(50);
    m_ui.menuChoices.push_back(kCmdEffectVolume);
    RightClick(Control(id));
    ASSERT_EQ(m_ui.volumeDialogs.size(), 1u);
    EXPECT_EQ(m_ui.volumeDialogs[0], std::make_pair(QStringLiteral("Short"), 100));
    const double half = heard([&] { Click(Control(id)); });
    ASSERT_GT(full, 0);
    EXPECT_NEAR(20 * std::log10(tried / full), 20 * std::log10(1.5), 0.5);
    EXPECT_NEAR(20 * std::log10(half / full), 20 * std::log10(0.5), 0.5);

    const std::unique_ptr<CAppConfig> restarted = Reload();
    EXPECT_EQ(restarted->SettingsOf(path).volume, 50);
    m_card.connected = true;
    LoadRequest request;
    ASSERT_EQ(PrepareLoad(&m_card, *restarted, id, 1, &request), LoadMessage::None);
    EXPECT_DOUBLE_EQ(request.effectGain, 0.5);
}

// EBU R128 integrated loudness of mono 16-bit samples at 48 kHz.
double MonoLoudness(const std::vector<int16_t>& samples) {
    ebur128_state* state = ebur128_init(1, 48000, EBUR128_MODE_I);
    ebur128_add_frames_short(state, samples.data(), samples.size());
    double lufs = 0;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

// A 3-second mono WAV of a 997 Hz tone whose integrated loudness is `lufs`.
void WriteToneAt(const QString& path, double lufs) {
    const auto tone = [](double amplitude) {
        std::vector<int16_t> samples(3 * 48000);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(
                std::lrint(amplitude * 32767 * std::sin(2 * M_PI * 997 * i / 48000.0)));
        }
        return samples;
    };
    const double measured = MonoLoudness(tone(0.1));
    const std::vector<int16_t> samples = tone(0.1 * std::pow(10, (lufs - measured) / 20));
    ASSERT_NEAR(MonoLoudness(samples), lufs, 0.05);
    const std::vector<uint8_t> image =
        BuildWavImage(MakePcmFormat(1, 48000, 16), reinterpret_cast<const uint8_t*>(samples.data()),
                      samples.size() * 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
}

// A quiet and a loud effect, measured in the background when they are dropped, both come out
// at the built-in effects' loudness with "Even loudness" on, and as they are with it off.
TEST_F(PanelPlaybackE2eTest, EvenLoudnessBringsQuietAndLoudEffectsToTheSameLevel) {
    const QString quiet = m_dir.path() + QStringLiteral("/quiet.wav");
    const QString loud = m_dir.path() + QStringLiteral("/loud.wav");
    WriteToneAt(quiet, -30);
    WriteToneAt(loud, -8);
    const DropReport report = m_handler->AddDroppedFiles({quiet, loud});
    ASSERT_EQ(report.added, 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_context->settings.SettingsOf(quiet).loudness &&
                                 m_context->settings.SettingsOf(loud).loudness,
                             30000);
    EXPECT_NEAR(m_context->settings.SettingsOf(quiet).loudness->integratedLufs, -30, 0.1);
    EXPECT_NEAR(m_context->settings.SettingsOf(loud).loudness->integratedLufs, -8, 0.1);
    m_context->settings.SetVolume(100);

    const auto heard = [&](int id) -> double {
        MonitorRecorder recorder(QStringLiteral("brivelo_qv7"), m_dir.path() + "/card.raw");
        EXPECT_TRUE(recorder.WaitUntilRecording());
        Click(Control(id));
        EXPECT_TRUE(Playing());
        QDeadlineTimer deadline(10000);
        while (UpdatePlayingProgress(m_context->settings, TickCount()).playing &&
               !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        QTest::qWait(400);  // the device's latency
        return MonoLoudness(recorder.Stop());
    };
    const int quietId = kCustomFirstId + 2;
    const int loudId = kCustomFirstId + 3;
    EXPECT_NEAR(heard(quietId), -30, 1.0) << "the switch is off";
    m_ui.menuChoices.push_back(kCmdEvenLoudness);
    RightClick(Control(quietId));
    ASSERT_TRUE(m_context->settings.EvenLoudness());
    EXPECT_NEAR(heard(quietId), -16, 1.0);
    EXPECT_NEAR(heard(loudId), -16, 1.0);
    EXPECT_TRUE(Reload()->EvenLoudness()) << "the switch is kept";
}

}  // namespace
}  // namespace qv7::test

int main(int argc, char** argv) {
    // The sound server comes first: the player connects only to a server that runs already.
    qv7test::TestEnvironment environment({"--no-x"});
    if (!environment.ok()) {
        std::fprintf(stderr, "no test environment\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
