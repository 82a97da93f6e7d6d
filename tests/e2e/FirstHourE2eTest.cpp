// What a new user meets in the first hour, on the real program: no stale hover frame after a
// menu, a message box, a load or an add; the dialogs with Enter and Escape; the file dialog's
// first folder; the board with the keyboard alone; the notices of a load and of the card's
// playback device.
// Screenshots go to the build folder's artifacts/mainwnd (e2e-first-hour-*).
#include "CardProgramFixture.h"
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
const QPoint kFirstHostButton(123, 120);  // "Come to the stage" (3600)
const QRect kFirstCellArea(40, 100, 170, 40);
const QRect kSecondCellArea(230, 100, 170, 40);
const QPoint kSecondCell(313, 120);
const QPoint kCustomTab(373, 81);
const QPoint kAway(5, 790);  // a screen point off the window
const QPoint kStopButton(39, 412);
const QSize kNameDialogSize(340, 145);
const QSize kHotKeyDialogSize(340, 146);
const QSize kLoadDialogSize(352, 152);

// How far two pictures of the same place differ: the largest difference of a colour channel.
int Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 255;
    }
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// The ring of the keyboard's focus is light blue, unlike anything else on the board.
bool AnyFocusRingIn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > qRed(p) + 50 && qBlue(p) > 150) {
                return true;
            }
        }
    }
    return false;
}

bool AnyReddishIn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        if (AnyReddish(image, y, 0, image.width() - 1)) {
            return true;
        }
    }
    return false;
}

class FirstHourE2eTest : public CardProgramFixture {
protected:
    void SetUp() override {
        CardProgramFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        QDir().mkpath(Music());
        Plug();
    }

    QString Music() const { return home_.path() + QStringLiteral("/Music"); }
    static void PointerAway() {
        Shell(QStringLiteral("xdotool mousemove %1 %2").arg(kAway.x()).arg(kAway.y()));
    }
    // What the window shows in `area` now, the pointer left where it is.
    QImage Area(const QRect& area) { return WindowImage(window_).copy(area); }
    // The same once it has settled (a hover fade runs for a moment).
    QImage SettledArea(const QRect& area) {
        QImage now = Area(area);
        WaitFor([&] {
            QThread::msleep(150);
            const QImage next = Area(area);
            const bool same = next == now;
            now = next;
            return same;
        });
        return now;
    }

    // An add through the "+" in the Custom tab's first cell with `mp3` typed into the file
    // dialog, up to its name dialog, which it gives (empty, with the failure told, if none came).
    QString OpenNameDialogOfAdd(const QString& mp3) {
        Click(window_, kFirstCellArea.center());
        const QString files = WaitForWindow([](QSize s) { return s.width() > 400; });
        if (files.isEmpty()) {
            ADD_FAILURE() << "no file dialog";
            return {};
        }
        QThread::msleep(500);
        Shell(QStringLiteral("xdotool windowfocus --sync %1 type --delay 20 '%2'").arg(files, mp3));
        Shell(QStringLiteral("xdotool key Return"));
        const QString name = WaitForWindow([](QSize s) { return s == kNameDialogSize; });
        if (name.isEmpty()) {
            ADD_FAILURE() << "no name dialog";
            return {};
        }
        QThread::msleep(300);
        return name;
    }
    QString WaitForMessageBox(int ms = 15000) {
        return WaitForWindow(
            [](QSize s) {
                return s.width() > 300 && s != kLoadDialogSize && s != kNameDialogSize &&
                       s != kHotKeyDialogSize && s.width() < 600;
            },
            ms);
    }
    bool NoOtherWindow() {
        return WaitFor([&] { return OtherWindows().isEmpty(); });
    }
    // The menu of the first host effect, open.
    void OpenMenuOfFirstEffect() {
        Click(window_, kFirstHostButton, 3);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().isEmpty(); })) << "no effect menu";
        QThread::msleep(200);
    }
    QString MakeMp3(const QString& name) {
        const QString wav = home_.path() + QStringLiteral("/tone.wav");
        const QString mp3 = Music() + u'/' + name;
        int status = -1;
        Shell(QStringLiteral("sox -n -r 44100 -c 2 '%1' synth 3 sine 440 && lame --quiet '%1' "
                             "'%2'")
                  .arg(wav, mp3),
              &status);
        return status == 0 ? mp3 : QString();
    }
};

// The button the pointer left while a menu, a message box or the load dialog held it shows its
// resting picture afterwards: no hover frame, no red.
TEST_F(FirstHourE2eTest, NoStaleFrameAfterAMenuAMessageBoxOrALoad) {
    Start();
    PointerAway();
    const QImage rest = SettledArea(kFirstCellArea);
    ASSERT_FALSE(AnyReddishIn(rest));

    struct Case {
        const char* what;
        bool plugged;
        QString keys;  // typed into the first effect's menu
        bool box;      // a message box to dismiss
    };
    const Case cases[] = {
        {"menu closed with Escape", true, QStringLiteral("Escape"), false},
        {"message box", false, QStringLiteral("Down Right Return"), true},
        {"load", true, QStringLiteral("Down Right Return"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.plugged) {
            Unplug();
        }
        // The card's state reaches the program within moments.
        QThread::msleep(c.plugged ? 0 : 1500);
        OpenMenuOfFirstEffect();
        // The pointer goes while the menu holds it; then the keys choose.
        PointerAway();
        QThread::msleep(200);
        Shell(QStringLiteral("xdotool key --delay 150 %1").arg(c.keys));
        if (c.box) {
            const QString box = WaitForMessageBox();
            ASSERT_FALSE(box.isEmpty()) << "no message box";
            Shell(QStringLiteral("xdotool windowfocus --sync %1 key Return").arg(box));
        }
        if (QString(c.what) == u"load") {
            EXPECT_TRUE(WaitFor([&] { return OtherWindows().isEmpty(); }, 120000));
        }
        ASSERT_TRUE(NoOtherWindow());
        // A stale frame stays for good; anything passing (a closing window) is waited out.
        QImage after;
        EXPECT_TRUE(WaitFor(
            [&] {
                after = SettledArea(kFirstCellArea);
                return Difference(after, rest) <= 8;
            },
            5000))
            << "the button does not show its resting picture";
        Screenshot(
            QStringLiteral("e2e-first-hour-after-%1").arg(QString(c.what).replace(u' ', u'-')));
        EXPECT_FALSE(AnyReddishIn(after)) << "a red frame stayed";
        Plug();
    }
}

// After an add through the "+" button, the new "+" beside the new effect rests unframed, and the
// new effect under the resting pointer shows hover, not the playing mark.
TEST_F(FirstHourE2eTest, TheNewPlusButtonAfterAnAddIsNotFramed) {
    const QString mp3 = MakeMp3(QStringLiteral("cheer.mp3"));
    ASSERT_FALSE(mp3.isEmpty()) << "sox or lame failed";
    Start();
    Click(window_, kCustomTab);
    PointerAway();
    const QImage plusAtRest = SettledArea(kFirstCellArea);
    const QString name = OpenNameDialogOfAdd(mp3);
    ASSERT_FALSE(name.isEmpty());
    Shell(QStringLiteral("xdotool windowfocus --sync %1 key Return").arg(name));
    ASSERT_TRUE(NoOtherWindow());
    // The pointer rests where the "+" was, on the new effect now.
    Shell(QStringLiteral("xdotool mousemove --window %1 %2 %3")
              .arg(window_)
              .arg(kFirstCellArea.center().x())
              .arg(kFirstCellArea.center().y()));
    QImage plus;
    EXPECT_TRUE(WaitFor([&] {
        plus = SettledArea(kSecondCellArea);
        return Difference(plus, plusAtRest) <= 8;
    })) << "the new + does not show its resting picture";
    Screenshot(QStringLiteral("e2e-first-hour-new-plus"));
    EXPECT_FALSE(AnyReddishIn(plus));
    EXPECT_FALSE(AnyReddishIn(SettledArea(kFirstCellArea)))
        << "the effect under the pointer is red";
}

// Escape closes both dialogs and Enter accepts them, from the field they open in.
TEST_F(FirstHourE2eTest, DialogsAnswerEnterAndEscape) {
    const QString mp3 = MakeMp3(QStringLiteral("drums.mp3"));
    ASSERT_FALSE(mp3.isEmpty()) << "sox or lame failed";
    Start();
    // The first host effect has a hotkey of a first start: "Modify hotkey" is the second item.
    for (const QString& key : {QStringLiteral("Escape"), QStringLiteral("Return")}) {
        SCOPED_TRACE(key.toStdString());
        OpenMenuOfFirstEffect();
        Shell(QStringLiteral("xdotool key --delay 150 Down Down Return"));
        const QString dialog = WaitForWindow([](QSize s) { return s == kHotKeyDialogSize; });
        ASSERT_FALSE(dialog.isEmpty()) << "no hotkey dialog";
        QThread::msleep(300);
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key %2").arg(dialog, key));
        EXPECT_TRUE(NoOtherWindow()) << "the hotkey dialog stayed";
    }
    // The name dialog of an add, left with Escape: nothing is added.
    Click(window_, kCustomTab);
    PointerAway();
    const QImage before = SettledArea(kFirstCellArea);
    const QString name = OpenNameDialogOfAdd(mp3);
    ASSERT_FALSE(name.isEmpty());
    Screenshot(QStringLiteral("e2e-first-hour-name-dialog"));
    Shell(QStringLiteral("xdotool windowfocus --sync %1 key Escape").arg(name));
    EXPECT_TRUE(NoOtherWindow()) << "the name dialog stayed";
    PointerAway();
    EXPECT_LE(Difference(SettledArea(kFirstCellArea), before), 8) << "something was added";
}

// The file dialog of "+" opens in the desktop's music folder at first, then where the last file
// came from, also after a restart: a bare file name typed into it is found there.
TEST_F(FirstHourE2eTest, TheFileDialogOpensInTheMusicFolderThenInTheLastOne) {
    const QString config = home_.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    {
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_MUSIC_DIR=\"%1\"\n").arg(Music()).toUtf8());
    }
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString other = home_.path() + QStringLiteral("/other");
    QDir().mkpath(other);
    ASSERT_FALSE(MakeMp3(QStringLiteral("cheer.mp3")).isEmpty());
    ASSERT_TRUE(
        QFile::copy(Music() + QStringLiteral("/cheer.mp3"), other + QStringLiteral("/drums.mp3")));

    // Types `typed` into the file dialog of "+"; true when the name dialog followed (the file
    // was found), which is then cancelled.
    const auto addDialogFinds = [&](const QString& typed) {
        Click(window_, kCustomTab);
        Click(window_, kFirstCellArea.center());
        const QString files = WaitForWindow([](QSize s) { return s.width() > 400; });
        if (files.isEmpty()) {
            ADD_FAILURE() << "no file dialog";
            return false;
        }
        QThread::msleep(500);
        Shell(
            QStringLiteral("xdotool windowfocus --sync %1 type --delay 20 '%2'").arg(files, typed));
        Shell(QStringLiteral("xdotool key Return"));
        const QString name = WaitForWindow([](QSize s) { return s == kNameDialogSize; }, 4000);
        if (name.isEmpty()) {
            Shell(QStringLiteral("xdotool windowfocus --sync %1 key Escape").arg(files));
            NoOtherWindow();
            return false;
        }
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key Escape").arg(name));
        return NoOtherWindow();
    };
    Start();
    EXPECT_TRUE(addDialogFinds(QStringLiteral("cheer.mp3"))) << "not opened in the music folder";
    EXPECT_TRUE(addDialogFinds(other + QStringLiteral("/drums.mp3")));
    Stop();
    Start();
    EXPECT_TRUE(addDialogFinds(QStringLiteral("drums.mp3"))) << "not opened in the last folder";
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
}

// With the keyboard alone: Tab reaches the first effect, Enter plays it (its mark shows), the
// arrows go to the next one, Space plays that, and the menu key opens its menu.
TEST_F(FirstHourE2eTest, TheBoardWithTheKeyboardAlone) {
    Start();
    PointerAway();
    Shell(QStringLiteral("xdotool windowactivate --sync %1 windowfocus --sync %1").arg(window_));
    bool reached = false;
    for (int i = 0; i < 12 && !reached; ++i) {
        Shell(QStringLiteral("xdotool key Tab"));
        reached = WaitFor([&] { return AnyFocusRingIn(Area(kFirstCellArea)); }, 400);
    }
    ASSERT_TRUE(reached) << "Tab never reached the first effect";
    Screenshot(QStringLiteral("e2e-first-hour-keyboard-focus"));
    EXPECT_FALSE(AnyReddishIn(Area(kFirstCellArea)));
    Shell(QStringLiteral("xdotool key Return"));
    EXPECT_TRUE(WaitFor([&] { return AnyReddishIn(Area(kFirstCellArea)); }))
        << "Enter did not play the focused effect";

    Shell(QStringLiteral("xdotool key Right"));
    EXPECT_TRUE(WaitFor([&] { return AnyFocusRingIn(Area(kSecondCellArea)); }))
        << "Right did not move the focus";
    Shell(QStringLiteral("xdotool key space"));
    EXPECT_TRUE(WaitFor([&] {
        return AnyReddishIn(Area(kSecondCellArea)) && !AnyReddishIn(Area(kFirstCellArea));
    })) << "Space did not play the focused effect";

    Shell(QStringLiteral("xdotool key Menu"));
    const QString menu = WaitForWindow([](QSize s) { return s.width() > 50 && s.height() > 50; });
    EXPECT_FALSE(menu.isEmpty()) << "the menu key opened no menu";
    QThread::msleep(300);
    Screenshot(QStringLiteral("e2e-first-hour-keyboard-menu"));
    Shell(QStringLiteral("xdotool key Escape"));
    EXPECT_TRUE(NoOtherWindow());
}

// With the system's output muted a load asks first: No loads nothing, Yes loads; the load that
// ended well says so in the caption for a few seconds, and the menu then tells what the key holds.
TEST_F(FirstHourE2eTest, AZeroVolumeLoadAsksFirstAndAGoodLoadIsTold) {
    const QRect notice(180, 12, 200, 30);  // the caption right of the card's name
    ASSERT_EQ(Shell(QStringLiteral("pactl set-sink-mute @DEFAULT_SINK@ 1; echo $?")),
              QStringLiteral("0"));
    Start();
    PointerAway();
    const QImage quiet = SettledArea(notice);
    const QString key1 = CardDir() + QStringLiteral("/key1.wav");
    for (const QString& answer : {QStringLiteral("Escape"), QStringLiteral("Return")}) {
        SCOPED_TRACE(answer.toStdString());
        OpenMenuOfFirstEffect();
        Shell(QStringLiteral("xdotool key --delay 150 Down Right Return"));
        const QString question = WaitForMessageBox();
        ASSERT_FALSE(question.isEmpty()) << "no question before a silent load";
        QThread::msleep(300);
        Screenshot(QStringLiteral("e2e-first-hour-silent-load-question"));
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key %2").arg(question, answer));
        if (answer == u"Escape") {
            ASSERT_TRUE(NoOtherWindow());
            QThread::msleep(500);
            EXPECT_FALSE(QFileInfo::exists(key1)) << "No loaded the effect";
        }
    }
    EXPECT_TRUE(
        WaitFor([&] { return QFileInfo::exists(key1) && OtherWindows().isEmpty(); }, 120000))
        << "Yes loaded nothing";
    EXPECT_TRUE(WaitFor([&] { return Difference(Area(notice), quiet) > 60; }, 5000))
        << "the load that ended well was not told";
    Screenshot(QStringLiteral("e2e-first-hour-load-notice"));
    EXPECT_TRUE(WaitFor([&] { return Difference(Area(notice), quiet) <= 8; }, 15000))
        << "the notice stayed";
    Shell(QStringLiteral("pactl set-sink-mute @DEFAULT_SINK@ 0"));
}

// Without the card's playback device at the start effects go to the default output, which the
// caption says; the card's sink loaded afterwards receives the very next effect.
TEST_F(FirstHourE2eTest, TheCardsPlaybackDeviceComingAfterTheStartGetsTheNextEffect) {
    const QRect notice(180, 12, 200, 30);
    const QString module = Shell(QStringLiteral(
        "pactl list short modules | awk '/sink_name=brivelo_qv7/ {print $1}' | head -1"));
    ASSERT_FALSE(module.isEmpty()) << "the card's sink is not there to take away";
    ASSERT_EQ(Shell(QStringLiteral("pactl unload-module %1; echo $?").arg(module)),
              QStringLiteral("0"));
    Start();
    PointerAway();
    const QImage quiet = SettledArea(notice);
    Click(window_, kFirstHostButton);
    EXPECT_TRUE(WaitFor([&] { return Difference(Area(notice), quiet) > 60; }, 5000))
        << "nothing said that the card's device is missing";
    Screenshot(QStringLiteral("e2e-first-hour-no-card-output"));
    Click(window_, kStopButton);

    // The card's sink as the test environment makes it, the description's blanks escaped.
    ASSERT_EQ(Shell(QStringLiteral(
                  "pactl load-module module-null-sink sink_name=brivelo_qv7 rate=48000 "
                  "'sink_properties=device.description=\"BRIVELO\\ QV7\\ Audio\"' >/dev/null; "
                  "echo $?")),
              QStringLiteral("0"));
    auto recorder = test::RecordCardSink(home_.path() + QStringLiteral("/late.raw"));
    // The program hears of the sink within moments.
    QThread::msleep(1000);
    Click(window_, kFirstHostButton);
    QThread::msleep(1500);
    EXPECT_GT(test::SoundingRms(recorder->Stop()), 0) << "the next effect did not reach the card";
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}
