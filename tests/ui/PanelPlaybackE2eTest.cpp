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
#include "playback/MonitorRecorder.h"
#include "toolkit/Window.h"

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
