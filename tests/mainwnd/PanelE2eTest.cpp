// The effect board in the real program, on a virtual display and a private sound server: a click
// plays the effect on the card's playback device, marks its button and moves the progress; the
// stop button and the space key stop it; keypad 1 plays the first host effect while another
// program has the focus, until the hotkey switch is turned off. Screenshots of the board, the
// effect menu and the playing state go to the build folder's artifacts/mainwnd.
#include "mainwnd/Desktop.h"
#include "playback/MonitorRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

// Places in the English main window (window coordinates), as its layout puts them.
const QPoint kFirstHostButton(123, 120);  // "Come to the stage" (3600, keypad 1)
constexpr int kFirstButtonLeftEdge = 37;  // its outline, where the playing mark shows
const QPoint kStopButton(39, 412);
const QPoint kHotKeySwitch(347, 413);
constexpr int kProgressRow = 392;  // the 3-pixel bar above the stop button
constexpr int kProgressStart = 26;
constexpr uint16_t kKeypad1Keycode = 87;  // KP_1 / KP_End

// The first host effect lasts 4.6 s: anything silent within that time was stopped.
constexpr int kSilentTailSamples = 48000 * 4 / 10;

bool TailIsSilent(const std::vector<int16_t>& samples) {
    if (samples.size() < static_cast<std::size_t>(kSilentTailSamples)) {
        return false;
    }
    for (std::size_t i = samples.size() - kSilentTailSamples; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 300) {
            return false;
        }
    }
    return true;
}

class PanelE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        program_ = std::make_unique<Program>(DataHome(), Arguments());
        window_ = program_->WaitForMainWindow();
        ASSERT_FALSE(window_.isEmpty());
        // The hotkeys of a first start (keypad 1..8) need Num Lock on.
        ASSERT_EQ(Shell(QStringLiteral("numlockx on; echo $?")), QStringLiteral("0"));
    }
    void TearDown() override {
        if (program_) {
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
        }
    }
    virtual QStringList Arguments() { return {}; }
    QString DataHome() const { return home_.path() + QStringLiteral("/share"); }
    QString SettingsText() const {
        QFile file(DataHome() + QStringLiteral("/BriveloQv7/qv2enconfig.ini"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }
    // A visible window of the program besides the main window (a menu, a dialog), once one
    // shows; empty if none does within `ms`.
    QString WaitForOtherWindow(int ms = 15000) {
        QString other;
        WaitFor(
            [&] {
                for (const QString& w : VisibleWindows(program_->Pid())) {
                    if (w != window_ && Geometry(w).width() > 64) {
                        other = w;
                        return true;
                    }
                }
                return false;
            },
            ms);
        return other;
    }
    // Moves the pointer off the window, so that no hover picture hides what the test looks for.
    void PointerAway() { Shell(QStringLiteral("xdotool mousemove 5 790")); }

    std::unique_ptr<test::MonitorRecorder> RecordCard(const QString& name) {
        return test::RecordCardSink(home_.path() + u'/' + name + QStringLiteral(".raw"));
    }

    QTemporaryDir home_;
    std::unique_ptr<Program> program_;
    QString window_;
};

TEST_F(PanelE2eTest, ClickPlaysMarksAndMovesTheProgressUntilTheStopButton) {
    PointerAway();
    QThread::msleep(300);
    Screenshot(QStringLiteral("board-host"));
    const QImage before = WindowImage(window_);
    ASSERT_FALSE(before.isNull());
    EXPECT_FALSE(AnyReddish(before, kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                            kFirstButtonLeftEdge + 2));
    EXPECT_FALSE(AnyReddish(before, kProgressRow, kProgressStart, kProgressStart + 8));

    auto recorder = RecordCard(QStringLiteral("click"));
    Click(window_, kFirstHostButton);
    PointerAway();
    QThread::msleep(1000);
    const QImage playing = WindowImage(window_);
    Screenshot(QStringLiteral("effect-playing"));
    EXPECT_TRUE(AnyReddish(playing, kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                           kFirstButtonLeftEdge + 2))
        << "the button carries no playing mark";
    EXPECT_TRUE(AnyReddish(playing, kProgressRow, kProgressStart, kProgressStart + 8))
        << "the progress did not move";

    Click(window_, kStopButton);
    PointerAway();
    QThread::msleep(1000);
    const std::vector<int16_t> heard = recorder->Stop();
    EXPECT_GT(test::SoundingRms(heard), 1000) << "nothing reached the card's playback device";
    EXPECT_TRUE(TailIsSilent(heard)) << "the stop button did not stop the effect";
    // Stopped: the bar was full for a tick, then emptied, and the mark went with it.
    EXPECT_TRUE(WaitFor([&] {
        const QImage after = WindowImage(window_);
        return !AnyReddish(after, kProgressRow, kProgressStart, kProgressStart + 8) &&
               !AnyReddish(after, kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                           kFirstButtonLeftEdge + 2);
    }));
}

TEST_F(PanelE2eTest, SpaceStopsWhileHotKeysAreOn) {
    auto recorder = RecordCard(QStringLiteral("space"));
    Click(window_, kFirstHostButton);
    QThread::msleep(800);
    Shell(QStringLiteral("xdotool key --window %1 space").arg(window_));
    QThread::msleep(1000);
    const std::vector<int16_t> heard = recorder->Stop();
    EXPECT_GT(test::SoundingRms(heard), 1000);
    EXPECT_TRUE(TailIsSilent(heard)) << "space did not stop the effect";
}

TEST_F(PanelE2eTest, EffectMenuShowsOnARightClick) {
    Click(window_, kFirstHostButton, 3);
    const QString menu = WaitForOtherWindow();
    ASSERT_FALSE(menu.isEmpty());
    QThread::msleep(300);
    Screenshot(QStringLiteral("effect-menu"));
    Shell(QStringLiteral("xdotool key Escape"));
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(program_->Pid()).contains(menu); }));
}

TEST_F(PanelE2eTest, KeypadOnePlaysUnderAnotherWindowUntilTheSwitchIsOff) {
    const OtherProgram other;
    ASSERT_FALSE(other.Window().isEmpty());
    const auto pressKeypad1 = [&] { other.Press(QString::number(kKeypad1Keycode)); };

    {
        auto recorder = RecordCard(QStringLiteral("keypad"));
        pressKeypad1();
        QThread::msleep(1200);
        PointerAway();
        Screenshot(QStringLiteral("hotkey-playing"));
        const QImage playing = WindowImage(window_);
        EXPECT_TRUE(AnyReddish(playing, kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                               kFirstButtonLeftEdge + 2))
            << "the hotkey's effect has no playing mark";
        EXPECT_GT(test::SoundingRms(recorder->Stop()), 1000) << "keypad 1 played nothing";
    }
    Click(window_, kStopButton);

    ASSERT_TRUE(SettingsText().contains(QStringLiteral("EnableHotKey=1")));
    Click(window_, kHotKeySwitch);
    EXPECT_TRUE(WaitFor([&] { return SettingsText().contains(QStringLiteral("EnableHotKey=0")); }))
        << qPrintable(SettingsText());
    QThread::msleep(1000);  // what the stop button left in the sink has drained
    {
        auto recorder = RecordCard(QStringLiteral("keypad-off"));
        pressKeypad1();
        QThread::msleep(1500);
        EXPECT_EQ(test::SoundingRms(recorder->Stop()), 0)
            << "the key still plays with the switch off";
    }
}

// The program with the virtual card in a folder of the test (plugged when the test says so).
class LoadE2eTest : public PanelE2eTest {
protected:
    QString CardDir() const { return home_.path() + QStringLiteral("/card"); }
    QStringList Arguments() override {
        QDir().mkpath(CardDir());
        if (Plugged()) {
            QFile(CardDir() + QStringLiteral("/present")).open(QIODevice::WriteOnly);
        }
        return {QStringLiteral("--virtual-card"), CardDir()};
    }
    virtual bool Plugged() const { return true; }

    // The first host effect's menu, "Save to device", then the key's item.
    void ChooseLoadInto(int key) {
        Click(window_, kFirstHostButton, 3);
        ASSERT_FALSE(WaitForOtherWindow().isEmpty()) << "the effect menu did not show";
        QString keys = QStringLiteral("Down Right");
        for (int i = 1; i < key; ++i) {
            keys += QStringLiteral(" Down");
        }
        Shell(QStringLiteral("xdotool key --delay 150 %1 Return").arg(keys));
    }
};

class UnpluggedLoadE2eTest : public LoadE2eTest {
protected:
    bool Plugged() const override { return false; }
};

TEST_F(LoadE2eTest, KeyBTakesTheEffectFromItsMenu) {
    ChooseLoadInto(2);
    const QString stored = CardDir() + QStringLiteral("/key2.wav");
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(stored).size() > 400000; }, 60000))
        << "key B did not get the effect";
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("RIFF"));
    for (const char* other : {"key1.wav", "key3.wav", "key4.wav"}) {
        EXPECT_FALSE(QFileInfo::exists(CardDir() + u'/' + QLatin1String(other))) << other;
    }
}

TEST_F(UnpluggedLoadE2eTest, WithoutTheCardTheUserIsToldSo) {
    ChooseLoadInto(1);
    QString box;
    ASSERT_TRUE(WaitFor([&] {
        box = WaitForOtherWindow(500);
        return !box.isEmpty() && Geometry(box).width() > 200;  // not the menu
    })) << "no message came";
    QThread::msleep(300);
    Screenshot(QStringLiteral("not-connected"));
    Shell(QStringLiteral("xdotool key Return"));
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(program_->Pid()).contains(box); }));
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key1.wav")));
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}
