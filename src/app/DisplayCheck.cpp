/*
 * Judges in two steps whether a window can be shown. ProbeDisplay reads the environment, tries the
 * X server and looks for the Wayland socket and the plugin files; DisplayProblem then decides from
 * those facts alone, without touching the system again. A platform counts as usable only when both
 * its plugin and its display are there.
 */
#include "app/DisplayCheck.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

namespace qv7 {
namespace {

// One of the names in one of the folders is enough. The file is only looked for, not loaded: a
// folder /opt/plugins is checked as /opt/plugins/platforms/libqxcb.so.
bool PluginInstalled(const QStringList& names) {
    QStringList folders;
    for (const QString& extra : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts)) {
        folders << extra;
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            if (QFileInfo::exists(folder + QStringLiteral("/platforms/") + name)) {
                return true;
            }
        }
    }
    return false;
}

bool X11Usable(const DisplayFacts& f) {
    return f.xcbPlugin && !f.x11Display.isEmpty() && f.x11Answers;
}

bool WaylandUsable(const DisplayFacts& f) {
    return f.waylandPlugin && f.waylandSocket;
}

}  // namespace

DisplayFacts ProbeDisplay() {
    DisplayFacts f;
    f.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    f.x11Display = qEnvironmentVariable("DISPLAY");
    f.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!f.x11Display.isEmpty()) {
        // xcb_connect reads DISPLAY itself when given null. It hands back a connection object even
        // on failure, so the error check decides, and the object has to be released in both cases.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        f.x11Answers = connection && !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
    }
    // Qt's Wayland client falls back to "wayland-0" in the runtime folder, as libwayland does.
    const QString name = f.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : f.waylandDisplay;
    // An absolute name is used as it is; otherwise "wayland-0" with a runtime folder of
    // /run/user/1000 gives /run/user/1000/wayland-0.
    const QString socket =
        name.startsWith(u'/') ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name;
    // Without a runtime folder a relative name would turn into a path at the root, such as
    // /wayland-0, so it counts as no socket.
    f.waylandSocket = !qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty() || name.startsWith(u'/')
                          ? QFileInfo::exists(socket)
                          : false;
    f.xcbPlugin = PluginInstalled({QStringLiteral("libqxcb.so")});
    f.waylandPlugin = PluginInstalled(
        {QStringLiteral("libqwayland-generic.so"), QStringLiteral("libqwayland-egl.so")});
    return f;
}

QString DisplayProblem(const DisplayFacts& f) {
    // QT_QPA_PLATFORM may list several, tried in order ("wayland;xcb").
    QStringList tried;
    for (const QString& p : f.platform.split(u';', Qt::SkipEmptyParts)) {
        // Drops the options after the colon: "xcb:opt" is compared as "xcb".
        tried << p.section(u':', 0, 0).trimmed();
    }
    if (tried.isEmpty()) {
        // Qt's own order on this system: Wayland first in a Wayland session, then X11.
        tried << QStringLiteral("wayland") << QStringLiteral("xcb");
    }
    for (const QString& p : tried) {
        if (p == u"xcb" && X11Usable(f)) {
            return {};
        }
        if (p.startsWith(u"wayland") && WaylandUsable(f)) {
            return {};
        }
        // An unknown name ends the check with no problem, but only when its turn comes:
        // "wayland;offscreen" gets here after Wayland proved unusable.
        if (p != u"xcb" && !p.startsWith(u"wayland")) {
            return {};
        }
    }
    // From here on no listed platform can start. The messages run from the most specific cause to
    // the most general, so a new one belongs before those that would also match.
    if (f.waylandSocket && !f.waylandPlugin && f.x11Display.isEmpty()) {
        return QStringLiteral(
            "qv7: this Wayland session has no XWayland, and Qt's Wayland plugin is not installed: "
            "install the package qt6-wayland (or xwayland), or log in to an X11 session");
    }
    if (!f.x11Display.isEmpty() && !f.x11Answers && !f.waylandSocket) {
        return QStringLiteral("qv7: no X server answers on DISPLAY=%1: start qv7 in a desktop "
                              "session")
            .arg(f.x11Display);
    }
    if (!f.platform.isEmpty()) {
        return QStringLiteral("qv7: QT_QPA_PLATFORM=%1 cannot start here (X11 %2, Wayland %3): "
                              "unset it or choose a platform this session has")
            .arg(f.platform, X11Usable(f) ? QStringLiteral("available") : QStringLiteral("not available"),
                 WaylandUsable(f) ? QStringLiteral("available") : QStringLiteral("not available"));
    }
    return QStringLiteral("qv7: no display to show the window on (neither DISPLAY nor "
                          "WAYLAND_DISPLAY leads to one): start qv7 in a desktop session");
}

}  // namespace qv7
