// Hotkeys set through the effect menu of the real program ("Modify hotkey", the hotkey dialog, a
// key combination, OK): the label under the button shows the new key, and a restart reads it back
// from the settings file; a key another effect holds changes nothing in that file. Screenshots go
// to the build folder's artifacts/mainwnd (e2e-*).
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

// Places in the English main window (window coordinates), as its layout puts them.
const QPoint kFirstHostButton(123, 120);   // "Come to the stage" (3600, keypad 1)
const QPoint kSecondHostButton(300, 120);  // 3601, keypad 2
constexpr int kFirstButtonLeftEdge = 37;   // its outline, where the playing mark shows
const QPoint kStopButton(39, 412);
// The label under the first host button ("Num 1" on a first start).
const QRect kFirstLabel(40, 140, 170, 18);
// OK of the hotkey dialog, in the dialog's coordinates.
const QPoint kHotKeyDialogOk(271, 105);

class HotKeyMenuE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The keypad hotkeys of a first start need Num Lock on to be the keypad digits.
        ASSERT_EQ(Shell(QStringLiteral("numlockx on; echo $?")), QStringLiteral("0"));
        Start();
    }
    void TearDown() override { Stop(); }

    void Start() {
        program_ = std::make_unique<Program>(DataHome());
        window_ = program_->WaitForMainWindow();
        ASSERT_FALSE(window_.isEmpty());
        QThread::msleep(300);  // the first paint
    }
    void Stop() {
        if (program_) {
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
            program_.reset();
        }
    }
    QString DataHome() const { return home_.path() + QStringLiteral("/share"); }
    QByteArray SettingsBytes() const {
        QFile file(DataHome() + QStringLiteral("/BriveloQv7/qv2enconfig.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A visible window of the program besides the main window wider than `minWidth`, once one
    // shows; empty if none does within `ms`.
    QString WaitForOtherWindow(int minWidth = 64, int ms = 15000) {
        QString other;
        WaitFor(
            [&] {
                for (const QString& w : VisibleWindows(program_->Pid())) {
                    if (w != window_ && Geometry(w).width() > minWidth) {
                        other = w;
                        return true;
                    }
                }
                return false;
            },
            ms);
        return other;
    }
    void PointerAway() { Shell(QStringLiteral("xdotool mousemove 5 790")); }
    QImage Label() {
        PointerAway();
        QThread::msleep(300);
        return WindowImage(window_).copy(kFirstLabel);
    }

    // The playing mark on the first host button's outline.
    bool FirstButtonPlaying() {
        PointerAway();
        return AnyReddish(WindowImage(window_), kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                          kFirstButtonLeftEdge + 2);
    }

    // The effect menu of the button at `at`, its hotkey item, the dialog; `keys` typed into the
    // dialog's capture field, then OK. False when a window did not show.
    bool SetHotKeyThroughTheMenu(QPoint at, const QString& keys, const QString& shotName) {
        Click(window_, at, 3);
        const QString menu = WaitForOtherWindow();
        if (menu.isEmpty()) {
            ADD_FAILURE() << "the effect menu did not show";
            return false;
        }
        // "Save to device", then "Set hotkey" / "Modify hotkey".
        Shell(QStringLiteral("xdotool key --delay 150 Down Down Return"));
        QString dialog;
        if (!WaitFor([&] {
                dialog = WaitForOtherWindow(300, 500);
                return !dialog.isEmpty() && Geometry(dialog).size() == QSize(340, 146);
            })) {
            ADD_FAILURE() << "the hotkey dialog did not show";
            return false;
        }
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key --delay 100 %2").arg(dialog, keys));
        QThread::msleep(300);
        Screenshot(shotName);
        Click(dialog, kHotKeyDialogOk);
        if (!WaitFor([&] { return !VisibleWindows(program_->Pid()).contains(dialog); })) {
            ADD_FAILURE() << "the hotkey dialog did not close";
            return false;
        }
        return true;
    }

    QTemporaryDir home_;
    std::unique_ptr<Program> program_;
    QString window_;
};

TEST_F(HotKeyMenuE2eTest, ModifiedHotKeyShowsUnderTheButtonAndSurvivesARestart) {
    const QImage numOne = Label();
    ASSERT_FALSE(numOne.isNull());
    const QByteArray firstSettings = SettingsBytes();

    ASSERT_TRUE(SetHotKeyThroughTheMenu(kFirstHostButton, QStringLiteral("ctrl+shift+F5"),
                                        QStringLiteral("e2e-hotkey-dialog")));
    QImage changed;
    EXPECT_TRUE(WaitFor([&] {
        changed = Label();
        return changed != numOne;
    })) << "the label under the button did not change";
    Screenshot(QStringLiteral("e2e-hotkey-set"));
    EXPECT_TRUE(WaitFor([&] { return SettingsBytes() != firstSettings; }))
        << "the new hotkey was not saved";

    Stop();
    Start();
    EXPECT_EQ(Label(), changed) << "the restarted program shows another label";
    Screenshot(QStringLiteral("e2e-hotkey-after-restart"));

    // The restarted program holds the new key system-wide and no longer the old one.
    const OtherProgram other;
    ASSERT_FALSE(other.Window().isEmpty());
    const auto press = [&](const char* key) { other.Press(QLatin1String(key)); };
    press("ctrl+shift+F5");
    EXPECT_TRUE(WaitFor([&] { return FirstButtonPlaying(); })) << "the new key played nothing";
    Click(window_, kStopButton);
    ASSERT_TRUE(WaitFor([&] { return !FirstButtonPlaying(); })) << "the stop button did not stop";
    press("KP_1");
    EXPECT_FALSE(WaitFor([&] { return FirstButtonPlaying(); }, 1500))
        << "the old key still plays the effect";
}

TEST_F(HotKeyMenuE2eTest, HotKeyOfAnotherEffectShowsTheTipAndChangesNothing) {
    // The settings file of the first start, once written.
    ASSERT_TRUE(WaitFor([&] { return !SettingsBytes().isEmpty(); }));
    const QByteArray before = SettingsBytes();
    const QImage numOne = Label();

    // Keypad 1 belongs to the first host effect.
    ASSERT_TRUE(SetHotKeyThroughTheMenu(kSecondHostButton, QStringLiteral("KP_1"),
                                        QStringLiteral("e2e-hotkey-taken-dialog")));
    const QString tip = WaitForOtherWindow(10);
    EXPECT_FALSE(tip.isEmpty()) << "no tip showed";
    QThread::msleep(300);
    Screenshot(QStringLiteral("e2e-hotkey-taken-tip"));
    QThread::msleep(1000);
    EXPECT_EQ(SettingsBytes(), before) << "the settings file changed";
    EXPECT_EQ(Label(), numOne);
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}
