// The program on a Wayland desktop through XWayland (QT_QPA_PLATFORM=xcb): the X11 key grabs as
// on an X11 session; X11 clients' presses reach them.
#include "wayland/WaylandDesktop.h"

namespace qv7::wayland {
namespace {

TEST(XWaylandE2eTest, X11GrabsFireThroughXWayland) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString dataHome = home.path() + QStringLiteral("/share");
    WriteSettings(dataHome, {{3600, 0x61}, {3601, (6u << 16) | 0x78}});
    const QString display = qEnvironmentVariable("XWAYLAND_DISPLAY");
    ASSERT_FALSE(display.isEmpty());
    Program program(dataHome, QStringLiteral("xcb"), {}, display);
    ASSERT_TRUE(program.WaitForLog(QStringLiteral("global hotkeys through X11 key grabs")))
        << program.Log().toStdString();
    Board board;
    ASSERT_TRUE(WaitFor([&] { return board.Up(); }));
    EXPECT_EQ(board.Label(3600), QStringLiteral("Num 1"));
    EXPECT_EQ(board.Label(3601), QStringLiteral("Ctrl+Shift+F9"));
    const QString x = QStringLiteral("DISPLAY=%1 ").arg(display);
    Shell(x + QStringLiteral("xdotool key ctrl+shift+F9"));
    EXPECT_TRUE(WaitFor([&] { return board.Playing() == 3601; })) << program.Log().toStdString();
    board.Stop();
    ASSERT_TRUE(WaitFor([&] { return board.Playing() == -1; }));
    // Keycode 87 is the keypad's 1 (KP_End without Num Lock).
    Shell(x + QStringLiteral("numlockx on; ") + x + QStringLiteral("xdotool key 87"));
    EXPECT_TRUE(WaitFor([&] { return board.Playing() == 3600; }));
    EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace qv7::wayland

int main(int argc, char** argv) {
    return qv7::wayland::RunDesktopTests(argc, argv, {"--xwayland"});
}
