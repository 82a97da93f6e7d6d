// The real program on the end-to-end desktop (common/TestEnvironment.h with a tray host): starting
// it with its own data folder, finding its windows with xdotool, clicking, keys, screenshots kept
// in the build folder.
#pragma once

#include "common/DesktopTestMain.h"
#include "common/TestEnvironment.h"

#include <vector>

#include <string>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

#include <csignal>
#include <functional>

namespace qv7::e2e {

// Runs a command line through the shell; its standard output, trimmed. `status` gets the exit
// status when given.
inline QString Shell(const QString& command, int* status = nullptr) {
    QProcess process;
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    process.waitForFinished(30000);
    if (status) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Waits (at most `ms`) until `done` holds; true when it did.
inline bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) {
            return true;
        }
        QThread::msleep(50);
    }
    return done();
}

// The visible windows of a process (X window ids).
inline QStringList VisibleWindows(qint64 pid, const QString& nameRegex = QString()) {
    QString command = QStringLiteral("xdotool search --all --onlyvisible --pid %1").arg(pid);
    command += nameRegex.isEmpty() ? QStringLiteral(" --class qv7")
                                   : QStringLiteral(" --name '%1'").arg(nameRegex);
    return Shell(command + QStringLiteral(" 2>/dev/null")).split(u'\n', Qt::SkipEmptyParts);
}

inline QRect Geometry(const QString& window) {
    const QStringList lines =
        Shell(QStringLiteral("xdotool getwindowgeometry --shell %1").arg(window)).split(u'\n');
    QRect r;
    for (const QString& line : lines) {
        const int value = line.section(u'=', 1).toInt();
        if (line.startsWith(u"X=")) {
            r.moveLeft(value);
        } else if (line.startsWith(u"Y=")) {
            r.moveTop(value);
        } else if (line.startsWith(u"WIDTH=")) {
            r.setWidth(value);
        } else if (line.startsWith(u"HEIGHT=")) {
            r.setHeight(value);
        }
    }
    return r;
}

// The visible windows of the program `pid` other than its main window: menus, dialogs, boxes.
inline QStringList OtherWindowsOf(qint64 pid, const QString& mainWindow) {
    QStringList others = VisibleWindows(pid);
    others.removeAll(mainWindow);
    return others;
}

// The first of those windows whose size `accept` takes, once one shows within `ms`; else empty.
inline QString WaitForWindowOf(qint64 pid, const QString& mainWindow,
                               const std::function<bool(QSize)>& accept, int ms = 15000) {
    QString found;
    WaitFor(
        [&] {
            for (const QString& w : OtherWindowsOf(pid, mainWindow)) {
                if (accept(Geometry(w).size())) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

// Clicks `button` at (x, y) inside `window`.
inline void Click(const QString& window, QPoint at, int button = 1) {
    Shell(QStringLiteral("xdotool mousemove --window %1 %2 %3 click %4")
              .arg(window)
              .arg(at.x())
              .arg(at.y())
              .arg(button));
}

// Position in the stacking order of the root's children, 0 the top-most; -1 when not there.
inline int StackPosition(const QString& window) {
    const QString hex = QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
    const QStringList lines =
        Shell(QStringLiteral("xwininfo -root -children | grep -E '^ +0x'")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(hex + u' ')) {
            return i;
        }
    }
    return -1;
}

// A picture of the whole screen, kept as a test artefact; returns its path.
inline QString Screenshot(const QString& name) {
    const QString dir =
        QString::fromStdString(qv7test::BinaryDir()) + QStringLiteral("/artifacts/mainwnd");
    QDir().mkpath(dir);
    const QString file = dir + u'/' + name + QStringLiteral(".png");
    Shell(QStringLiteral("/usr/bin/import -window root '%1'").arg(file));
    return file;
}

// What `window` shows now (a picture of that window alone); a null image when it cannot be had.
inline QImage WindowImage(const QString& window) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/qv7-window-XXXXXX.png"));
    if (!file.open()) {
        return {};
    }
    Shell(QStringLiteral("/usr/bin/import -window %1 '%2'").arg(window, file.fileName()));
    return QImage(file.fileName());
}

// The program's accent red (playing mark, progress bar, switch) as against its greys.
inline bool Reddish(QRgb pixel) {
    return qRed(pixel) > qGreen(pixel) + 80;
}

// Whether some pixel of the row `y` from `x0` to `x1` is reddish.
inline bool AnyReddish(const QImage& image, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        if (image.valid(x, y) && Reddish(image.pixel(x, y))) {
            return true;
        }
    }
    return false;
}

// Another program's window (xmessage) that holds the keyboard focus while keys are pressed, so
// that only global hotkeys reach the program under test. Ends with the object.
class OtherProgram {
public:
    OtherProgram() {
        process_.start(QStringLiteral("xmessage"),
                       {QStringLiteral("-geometry"), QStringLiteral("300x100+20+20"),
                        QStringLiteral("another program")});
        WaitFor([&] {
            window_ = Shell(QStringLiteral("xdotool search --onlyvisible --class Xmessage"))
                          .section(u'\n', 0, 0);
            return !window_.isEmpty();
        });
    }
    ~OtherProgram() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    // Empty when it did not show.
    const QString& Window() const { return window_; }
    // Focuses it and presses `key` (an xdotool key name or keycode).
    void Press(const QString& key) const {
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key %2").arg(window_, key));
    }

private:
    QProcess process_;
    QString window_;
};

// The program qv7 of the build, with its own data folder.
class Program {
public:
    Program(const QString& dataHome, const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process_.setProcessEnvironment(env);
        process_.setProgram(QString::fromStdString(qv7test::BinaryDir()) +
                            QStringLiteral("/bin/qv7"));
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted();
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Exit code after a normal end within `ms`, else -1000.
    int Finish(int ms = 15000) {
        if (!process_.waitForFinished(ms) || process_.exitStatus() != QProcess::NormalExit) {
            return -1000;
        }
        return process_.exitCode();
    }
    void Terminate() { ::kill(static_cast<pid_t>(process_.processId()), SIGTERM); }

    // The main window once it is visible, else empty.
    QString WaitForMainWindow(int ms = 15000) {
        QString id;
        WaitFor(
            [&] {
                const QStringList w = VisibleWindows(Pid(), QStringLiteral("^BRIVELO QV7$"));
                id = w.isEmpty() ? QString() : w.first();
                return !id.isEmpty();
            },
            ms);
        return id;
    }
    bool MainWindowVisible() {
        return !VisibleWindows(Pid(), QStringLiteral("^BRIVELO QV7$")).isEmpty();
    }
    // The tray icon (a small visible window of the program) once it is there, else empty.
    QString WaitForTrayIcon(int ms = 15000) {
        QString id;
        WaitFor(
            [&] {
                for (const QString& w : VisibleWindows(Pid())) {
                    const QRect r = Geometry(w);
                    if (r.width() > 1 && r.width() < 64 && r.height() > 1 && r.height() < 64) {
                        id = w;
                        return true;
                    }
                }
                return false;
            },
            ms);
        return id;
    }

private:
    QProcess process_;
};

using qv7test::RunDesktopTests;

}  // namespace qv7::e2e
