// qv7ctl autostart [on|off]: whether the session starts the program, hidden in the tray, at log-in.
// The state is the presence of the user's XDG autostart entry, nothing else: desktop sessions
// read that file, so it is the one truth about autostart and needs no settings key of its own.
#include <QDir>
#include "common/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

#include "Subcommand.h"

namespace qv7ctl {

extern const Subcommand kAutostartCommand;

namespace {

const char kEntryName[] = "qv7.desktop";
const char kProgramName[] = "qv7";

// The user's configuration folder by the XDG base directory rules. A relative XDG_CONFIG_HOME
// is invalid there and ignored, as the session that reads autostart entries ignores it.
QString ConfigFolder(QString* problem) {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return QDir::cleanPath(xdg);
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) {
        return QDir::cleanPath(home + QStringLiteral("/.config"));
    }
    *problem = QStringLiteral(
        "no folder for the autostart entry: neither XDG_CONFIG_HOME nor HOME is an absolute path");
    return {};
}

QString EntryPath(QString* problem) {
    const QString config = ConfigFolder(problem);
    return config.isEmpty() ? QString()
                            : config + QStringLiteral("/autostart/") + QLatin1String(kEntryName);
}

// The program the entry starts: the qv7 installed beside this qv7ctl, so that the entry starts
// the same installation; else the name, looked up on the session's PATH at log-in.
QString ProgramToStart() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty()) {
        const QFileInfo sibling(QFileInfo(self).absolutePath() + QLatin1Char('/') +
                                QLatin1String(kProgramName));
        if (sibling.isFile() && sibling.isExecutable()) {
            return sibling.absoluteFilePath();
        }
    }
    return QLatin1String(kProgramName);
}

// A string value of a desktop entry: a backslash is written as two.
QString EscapeValue(QString text) {
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// One argument of an Exec line: quoted when it holds a reserved character, with the characters
// that stay special inside quotes escaped, and a literal percent sign doubled so that it is not
// taken for a field code. The result is then escaped as any string value.
QString ExecArgument(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    static const QString kEscapedInQuotes = QStringLiteral("\"`$\\");
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        quote = quote || kReserved.contains(c);
    }
    QString out;
    if (quote) {
        out += QLatin1Char('"');
        for (const QChar c : argument) {
            if (kEscapedInQuotes.contains(c)) {
                out += QLatin1Char('\\');
            }
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = argument;
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeValue(out);
}

// A line break or another control character cannot be written into a desktop entry's value.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

QByteArray EntryText(const QString& program) {
    const QString text =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=BRIVELO QV7\n"
            "Comment=Starts the BRIVELO QV7 sound effect board in the tray at log-in\n"
            "Icon=com.brivelo.qv7\n"
            // A session skips the entry once the program is gone, instead of failing each log-in.
            "TryExec=%1\n"
            "Exec=%2 -hide\n"
            "Terminal=false\n")
            .arg(EscapeValue(program), ExecArgument(program));
    return text.toUtf8();
}

int PrintState(const CommandContext& context, const QString& path) {
    if (QFileInfo::exists(path)) {
        std::fprintf(context.out, "autostart: on (%s)\n", path.toLocal8Bit().constData());
    } else {
        std::fprintf(context.out, "autostart: off\n");
    }
    return kExitOk;
}

int SwitchOn(const CommandContext& context, const QString& path) {
    const QString program = ProgramToStart();
    if (HasControlCharacter(program)) {
        return Fail(context,
                    QStringLiteral("the path of qv7 holds a control character: %1").arg(program));
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return Fail(context, QStringLiteral("cannot create the folder %1").arg(folder));
    }
    // A save renames its new file over the old one: never over a FIFO, a device or a folder.
    if (QString why; !qv7::IsReplaceableFile(path, &why)) {
        return Fail(context, QStringLiteral("cannot write %1: %2").arg(path, why));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(EntryText(program)) < 0 || !file.commit()) {
        return Fail(context, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    std::fprintf(context.out, "autostart: on, the session starts \"%s -hide\" at log-in (%s)\n",
                 program.toLocal8Bit().constData(), path.toLocal8Bit().constData());
    if (!QFileInfo(program).isAbsolute() && QStandardPaths::findExecutable(program).isEmpty()) {
        std::fprintf(context.out,
                     "note: qv7 is not on the PATH now; the session starts it once it is "
                     "installed there\n");
    }
    return kExitOk;
}

int SwitchOff(const CommandContext& context, const QString& path) {
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink()) {
        std::fprintf(context.out, "autostart: off (it was off)\n");
        return kExitOk;
    }
    if (entry.isDir() && !entry.isSymLink()) {
        return Fail(context, QStringLiteral("cannot remove %1: it is a folder").arg(path));
    }
    QFile file(path);
    if (!file.remove()) {
        return Fail(context, QStringLiteral("cannot remove %1: %2").arg(path, file.errorString()));
    }
    std::fprintf(context.out, "autostart: off\n");
    return kExitOk;
}

int Run(const CommandContext& context) {
    const QString state = context.args.value(0);
    if (context.args.size() > 1 || (context.args.size() == 1 && state != QLatin1String("on") &&
                                    state != QLatin1String("off"))) {
        return UsageError(context, kAutostartCommand, QStringLiteral("say on, off or nothing"));
    }
    QString problem;
    const QString path = EntryPath(&problem);
    if (path.isEmpty()) {
        return Fail(context, problem);
    }
    if (context.args.isEmpty()) {
        return PrintState(context, path);
    }
    return state == QLatin1String("on") ? SwitchOn(context, path) : SwitchOff(context, path);
}

}  // namespace

const Subcommand kAutostartCommand = {
    "autostart",
    nullptr,
    "[on|off]",
    "start the program hidden in the tray at log-in, or not",
    "on writes the XDG autostart entry $XDG_CONFIG_HOME/autostart/qv7.desktop (by default\n"
    "~/.config/autostart/qv7.desktop) that starts \"qv7 -hide\" when the desktop session starts;\n"
    "off removes it. Without an argument, shows whether the entry is there. Autostart is off\n"
    "until it is switched on. The entry starts the qv7 installed beside this qv7ctl.\n",
    Run};

}  // namespace qv7ctl
