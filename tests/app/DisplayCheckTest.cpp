// The check before the application object: which environments leave Qt no platform to start.
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qv7::DisplayFacts;

// Fills in DisplayFacts by hand for a range of environments and checks what DisplayProblem says:
// nothing when Qt can start, otherwise one line with the reason or the remedy. The facts are built
// by copying an earlier set and changing a field or two, so neighbouring cases show which fact
// decides. The copies are independent, which makes the order of the assignments matter.
TEST(DisplayCheckTest, OnlyEnvironmentsWithoutAnyPlatformAreRefused) {
    DisplayFacts x11;  // an X11 session
    x11.x11Display = QStringLiteral(":0");
    x11.x11Answers = x11.xcbPlugin = true;
    DisplayFacts waylandOnly;  // Wayland without XWayland, Qt's Wayland plugin missing
    waylandOnly.waylandDisplay = QStringLiteral("wayland-0");
    waylandOnly.waylandSocket = waylandOnly.xcbPlugin = true;
    DisplayFacts waylandPlugin = waylandOnly;
    waylandPlugin.waylandPlugin = true;
    DisplayFacts xwayland = waylandOnly;  // XWayland gives the X11 path
    xwayland.x11Display = QStringLiteral(":1");
    xwayland.x11Answers = true;
    DisplayFacts nothing;
    // The X11 plugin alone is not enough without a display to connect to.
    nothing.xcbPlugin = true;
    DisplayFacts deadX = nothing;
    // Names a display while x11Answers stays unset, so the message can tell a dead server from a
    // missing one.
    deadX.x11Display = QStringLiteral(":99");
    DisplayFacts forcedXcb = waylandPlugin;
    // Without this line the same facts start through Wayland; asking for xcb rules that way out.
    forcedXcb.platform = QStringLiteral("xcb");
    DisplayFacts forcedWayland = x11;
    forcedWayland.platform = QStringLiteral("wayland");
    DisplayFacts fallbackList = x11;
    // One usable entry is enough: wayland cannot start with these facts, but xcb can.
    fallbackList.platform = QStringLiteral("wayland;xcb");
    DisplayFacts offscreen = nothing;
    // The same facts as the refused case without a display; the platform's name alone makes the
    // difference.
    offscreen.platform = QStringLiteral("offscreen");

    struct Case {
        const char* name;
        DisplayFacts facts;
        const char* says;  // empty: it starts
    };
    const Case cases[] = {
        {"X11 session", x11, ""},
        {"Wayland with Qt's plugin", waylandPlugin, ""},
        {"Wayland with XWayland", xwayland, ""},
        {"Wayland, no XWayland, no plugin", waylandOnly, "install the package qt6-wayland"},
        {"no display at all", nothing, "start qv7 in a desktop session"},
        {"an X server that does not answer", deadX, "no X server answers on DISPLAY=:99"},
        {"xcb asked for where only Wayland is", forcedXcb, "QT_QPA_PLATFORM=xcb cannot start"},
        {"wayland asked for on X11", forcedWayland, "QT_QPA_PLATFORM=wayland cannot start"},
        {"a list falls back", fallbackList, ""},
        {"platforms this check does not know are Qt's", offscreen, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = qv7::DisplayProblem(c.facts);
        if (c.says[0] == 0) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            // Looks for a phrase instead of the whole text, so the words around it may change.
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
            EXPECT_FALSE(problem.contains(u'\n')) << "one line";
        }
    }
}

}  // namespace
