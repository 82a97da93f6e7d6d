// The program on a virtual display with a tray host: the first start's window, the tray icon's
// clicks and menu, the hidden start and the hand-over to the running instance. Screenshots go to
// the build folder's artifacts/mainwnd.
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

// Longer than the desktop's double-click time (400 ms by default).
constexpr int kPastDoubleClickMs = 700;

class MainWindowE2eTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    QString DataHome() const { return home_.path() + QStringLiteral("/share"); }

    // A popup of the program other than these windows, once one shows.
    QString WaitForPopup(qint64 pid, const QStringList& known) {
        QString popup;
        WaitFor([&] {
            for (const QString& w : VisibleWindows(pid)) {
                if (!known.contains(w)) {
                    popup = w;
                    return true;
                }
            }
            return false;
        });
        return popup;
    }

    QTemporaryDir home_;
};

TEST_F(MainWindowE2eTest, FirstStartShowsTheWindowAndTheTrayIcon) {
    Program program(DataHome());
    const QString window = program.WaitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    const QRect frame = Geometry(window);
    EXPECT_EQ(frame.size(), QSize(427, 446));
    EXPECT_EQ(frame.center(), QRect(0, 0, 1280, 800).center()) << "centred on the screen";
    EXPECT_FALSE(program.WaitForTrayIcon().isEmpty());
    QThread::msleep(300);  // let the first paint land before the picture
    Screenshot(QStringLiteral("first-start"));
    program.Terminate();
    EXPECT_EQ(program.Finish(), 0);
}

TEST_F(MainWindowE2eTest, TrayLeftClickTogglesAndTheMenuExitEndsTheProgram) {
    Program program(DataHome());
    ASSERT_FALSE(program.WaitForMainWindow().isEmpty());
    const QString tray = program.WaitForTrayIcon();
    ASSERT_FALSE(tray.isEmpty());
    const QPoint middle = QRect(QPoint(), Geometry(tray).size()).center();

    Click(tray, middle);
    EXPECT_TRUE(WaitFor([&] { return !program.MainWindowVisible(); })) << "hidden by a click";
    // A second press within the double-click time is a double click, which toggles nothing.
    QThread::msleep(kPastDoubleClickMs);
    Click(tray, middle);
    // Qt may give the shown window a new native window.
    const QString window = program.WaitForMainWindow();
    EXPECT_FALSE(window.isEmpty()) << "shown again";

    QThread::msleep(kPastDoubleClickMs);
    Click(tray, middle, 3);
    const QString menu = WaitForPopup(program.Pid(), {window, tray});
    ASSERT_FALSE(menu.isEmpty()) << "the tray menu did not show";
    QThread::msleep(300);
    Screenshot(QStringLiteral("tray-menu"));
    const QRect items = Geometry(menu);
    EXPECT_EQ(items.height(), 5 + 26 + 26 + 5) << "two items of 26 inside a margin of 5";
    // The last item is "退出" (Exit).
    Click(menu, QPoint(items.width() / 2, items.height() - 5 - 13));
    EXPECT_EQ(program.Finish(), 0);
}

TEST_F(MainWindowE2eTest, HiddenStartShowsOnlyTheTrayIconUntilItIsClickedAndItsHotkeysWork) {
    Program program(DataHome(), {QStringLiteral("-hide")});
    const QString tray = program.WaitForTrayIcon();
    ASSERT_FALSE(tray.isEmpty());
    EXPECT_FALSE(program.MainWindowVisible());
    // A window that never shows paints no first frame: its start is complete all the same. The
    // first effect's hotkey is Num 1 (keycode 87, the keypad's 1 with Num Lock on); the first
    // effect says where it plays: on the card's device, or why not there.
    Shell(QStringLiteral("numlockx on; xdotool key 87"));
    const QString log = DataHome() + QStringLiteral("/BriveloQv7/qv7.log");
    EXPECT_TRUE(WaitFor([&] {
        QFile file(log);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return text.contains("playing on \"") || text.contains("playback device (an output named");
    })) << "the hotkey of a hidden start played nothing";
    Click(tray, QRect(QPoint(), Geometry(tray).size()).center());
    EXPECT_FALSE(program.WaitForMainWindow().isEmpty());
    program.Terminate();
    EXPECT_EQ(program.Finish(), 0);
}

TEST_F(MainWindowE2eTest, SecondStartShowsAndRaisesTheFirstInstance) {
    Program first(DataHome(), {QStringLiteral("-hide")});
    ASSERT_FALSE(first.WaitForTrayIcon().isEmpty());
    {
        Program second(DataHome());
        EXPECT_EQ(second.Finish(), 0);
    }
    const QString window = first.WaitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the hidden window was not shown";

    // Another window over it; the next start brings the main window above it.
    QProcess cover;
    cover.start(
        QStringLiteral("xmessage"),
        {QStringLiteral("-geometry"), QStringLiteral("700x600+300+100"), QStringLiteral("cover")});
    QString coverWindow;
    ASSERT_TRUE(WaitFor([&] {
        // xmessage does not say its process id on its window.
        coverWindow = Shell(QStringLiteral("xdotool search --onlyvisible --class Xmessage"))
                          .section(u'\n', 0, 0);
        return !coverWindow.isEmpty() && StackPosition(coverWindow) < StackPosition(window);
    }));
    {
        Program second(DataHome());
        EXPECT_EQ(second.Finish(), 0);
    }
    EXPECT_TRUE(WaitFor([&] { return StackPosition(window) < StackPosition(coverWindow); }))
        << "the main window is not above the other window";
    QThread::msleep(300);
    Screenshot(QStringLiteral("raised-by-second-start"));
    cover.terminate();
    cover.waitForFinished(5000);
    first.Terminate();
    EXPECT_EQ(first.Finish(), 0);
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv, {"--tray"});
}
