// Whether a Qt platform can start at all, asked before the application object exists: without
// a display Qt ends the process with its own abort, which tells the user nothing about what to
// do. The program says it in one line instead and ends normally.
#pragma once

#include <QString>

namespace qv7 {

// What the start of a platform depends on.
struct DisplayFacts {
    QString platform;        // QT_QPA_PLATFORM, empty when not set
    QString x11Display;      // DISPLAY
    QString waylandDisplay;  // WAYLAND_DISPLAY (a socket name or path; empty when not set)
    bool x11Answers = false;       // an X server accepted a connection on DISPLAY
    bool waylandSocket = false;    // the Wayland socket exists
    bool xcbPlugin = false;        // Qt's X11 platform plugin is installed
    bool waylandPlugin = false;    // Qt's Wayland platform plugin (qt6-wayland) is installed
};

// The facts of this process's environment (connects to the X server once, briefly).
DisplayFacts ProbeDisplay();

// The one-line message when no platform that Qt would try can start; empty when one can. A
// platform this check does not know (offscreen, vnc, ...) is left to Qt.
QString DisplayProblem(const DisplayFacts& facts);

}  // namespace qv7
