// The program started on a desktop without a notification area: the window works without its
// tray icon, and the icon appears once a tray host starts; a start hidden in the tray shows the
// window instead.
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

TEST(LateTrayE2eTest, HiddenStartWithoutAnyTrayShowsTheWindow) {
    QTemporaryDir home;
    // The autostart entry's start: with no notification area to hide in, the window shows.
    Program program(home.path(), {QStringLiteral("-hide")});
    EXPECT_FALSE(program.WaitForMainWindow().isEmpty()) << "the program stays unseen";
    program.Terminate();
    EXPECT_EQ(program.Finish(), 0);
}

TEST(LateTrayE2eTest, TrayIconAppearsWhenATrayHostStartsLater) {
    QTemporaryDir home;
    Program program(home.path());
    const QString window = program.WaitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the window shows without a notification area";
    EXPECT_EQ(Geometry(window).size(), QSize(427, 446));

    // The tray host of scripts/testenv, started by hand now.
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
                  "--height", "32", "--SetDockType", "false", "--SetPartialStrut", "false"});
    ASSERT_TRUE(trayer.waitForStarted());
    const QString tray = program.WaitForTrayIcon(20000);
    EXPECT_FALSE(tray.isEmpty()) << "the tray icon did not appear";
    if (!tray.isEmpty()) {
        Click(tray, QRect(QPoint(), Geometry(tray).size()).center());
        EXPECT_TRUE(WaitFor([&] { return !program.MainWindowVisible(); }))
            << "the late icon does not toggle the window";
    }
    Screenshot(QStringLiteral("late-tray"));
    program.Terminate();
    EXPECT_EQ(program.Finish(), 0);
    trayer.terminate();
    trayer.waitForFinished(5000);
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv, {"--no-pulse"});
}
