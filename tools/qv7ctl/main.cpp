// qv7ctl: the card from the command line, on the same device code as the program.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "LoadSources.h"
#include "Subcommand.h"
#include "loading/ThreadPriority.h"

namespace qv7ctl {
namespace {

// Subcommands.def is expanded a second time here, now into addresses; Subcommand.h expands the
// same list into extern declarations. A command entered there is thus declared, found by
// FindCommand and shown by PrintHelp, in the order of the list.
const Subcommand* const kSubcommands[] = {
#define QV7CTL_SUBCOMMAND(variable) &variable,
#include "Subcommands.def"
#undef QV7CTL_SUBCOMMAND
};

const char kGlobalOptions[] =
    "Options (before or after the command; the command's own options follow its name):\n"
    "  --virtual-card DIR  use the virtual card kept in DIR instead of the machine's cards\n"
    "                      (plugged while DIR/present exists; see DIR/traffic.log)\n"
    "  --verbose           show the device link's log lines\n"
    "  -h, --help          show this help, or the subcommand's\n"
    "  --version           show the version\n";

void PrintHelp(std::FILE* to) {
    std::fprintf(to,
                 "Usage: qv7ctl [OPTIONS] COMMAND [ARGS]\n"
                 "Talks to the BRIVELO QV7 sound card, and to the running program: play, stop,\n"
                 "list, volume and hotkeys reach it on the session bus, and fail when it does not\n"
                 "run (they never start it).\n\nCommands:\n");
    for (const Subcommand* command : kSubcommands) {
        const QByteArray usage =
            QStringLiteral("%1 %2").arg(command->name, command->synopsis).toUtf8();
        // A long usage takes a line of its own, the summary the next one.
        if (usage.size() > 22) {
            // The limit of 22 matches the column width in both formats. "remote [on|off]" has 15
            // characters and is padded with 7 blanks before its summary; a usage of 23 would push
            // the summary out of its column, so an empty padded field starts the next line
            // instead.
            std::fprintf(to, "  %s\n  %-22s %s\n", usage.constData(), "", command->summary);
        } else {
            std::fprintf(to, "  %-22s %s\n", usage.constData(), command->summary);
        }
    }
    std::fprintf(to, "\n%s\nExit status: 0 done, 1 failed (one line says why), 2 wrong usage.\n",
                 kGlobalOptions);
}

void PrintCommandHelp(std::FILE* to, const Subcommand& command) {
    std::fprintf(to, "Usage: qv7ctl [OPTIONS] %s %s\n%s\n\n%s\n%s", command.name, command.synopsis,
                 command.summary, command.details, kGlobalOptions);
}

// Names and aliases match exactly, in their letter case. Null means no such command, and an alias
// may itself be null, so it is tested before it is compared.
const Subcommand* FindCommand(const QString& name) {
    for (const Subcommand* command : kSubcommands) {
        if (name == QLatin1String(command->name) ||
            (command->alias && name == QLatin1String(command->alias))) {
            return command;
        }
    }
    return nullptr;
}

// Log lines of the device link go to standard error; the user sees only qv7ctl's own lines
// unless asked for more.
std::FILE* KeepMessagesApartFromLog(bool verbose) {
    if (verbose) {
        return stderr;
    }
    // The order matters: standard error is duplicated first, and only then is descriptor 2 pointed
    // at /dev/null. The duplicate keeps the way to the user open; taken afterwards, it would lead
    // to /dev/null as well.
    const int messages = ::dup(STDERR_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (messages < 0 || sink < 0) {
        return stderr;
    }
    ::fcntl(messages, F_SETFD, FD_CLOEXEC);
    ::dup2(sink, STDERR_FILENO);
    ::close(sink);
    std::FILE* file = ::fdopen(messages, "w");
    if (!file) {
        return stderr;
    }
    // A stream from fdopen may be buffered, unlike stderr. Without buffering each message appears
    // at once and keeps its place among the lines of other streams.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

}  // namespace

// One pass sorts the words into global options, the command's name (the first plain word) and its
// arguments. Help, version and usage errors are settled here; only a known command without a help
// request reaches run, whose result becomes the exit status.
int Main(int argc, char** argv) {
    CommandContext context;
    context.sources = &kProgramSources;
    bool help = false, verbose = false, optionsEnded = false;
    QString name;
    // Set as soon as the name is read, because whether a later word with a dash is an error
    // depends on that command's takesOptions. It stays null before the name and after an unknown
    // one, so unknown options are refused there too.
    const Subcommand* named = nullptr;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!optionsEnded && arg == QLatin1String("--")) {
            // From here on words with a dash are plain words, and a second "--" is one as well.
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--virtual-card")) {
            // The following word is taken as the folder whatever it looks like, even if it starts
            // with a dash.
            if (++i >= argc) {
                std::fprintf(stderr, "qv7ctl: --virtual-card needs a folder\n");
                return kExitUsage;
            }
            context.virtualCardDir = QString::fromLocal8Bit(argv[i]);
        } else if (!optionsEnded && arg.startsWith(QLatin1String("--virtual-card="))) {
            context.virtualCardDir =
                arg.mid(static_cast<qsizetype>(std::strlen("--virtual-card=")));
        } else if (!optionsEnded &&
                   (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            help = true;
        } else if (!optionsEnded && arg == QLatin1String("--verbose")) {
            verbose = true;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            std::printf("qv7ctl %s\n", QV7_VERSION);
            // A lone "-" is no option and passes as a plain word, hence the size check. Global
            // options are tested in the branches above, so they are recognised even after a
            // command that takes options of its own.
            return kExitOk;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1 &&
                   !(named && named->takesOptions)) {
            // A command that takes options reads them, with their values, from its arguments:
            // they follow its name, in any order with its words and the global options.
            std::fprintf(stderr, "qv7ctl: unknown option %s (see qv7ctl --help)\n", argv[i]);
            return kExitUsage;
        } else if (name.isEmpty()) {
            name = arg;
            named = FindCommand(name);
        } else {
            context.args.append(arg);
        }
    }
    // "qv7ctl help remote" becomes "qv7ctl remote --help". With "help" alone, value(0) is null,
    // the name becomes empty and the general help below is printed.
    if (name == QLatin1String("help")) {
        help = true;
        name = context.args.value(0);
    }
    // The same text serves two cases: asked for, it goes to stdout with status 0; with no command
    // given, it goes to stderr with status 2.
    if (name.isEmpty()) {
        PrintHelp(help ? stdout : stderr);
        return help ? kExitOk : kExitUsage;
    }
    // Looked up again rather than taken from named, since "help" may have replaced the name.
    const Subcommand* command = FindCommand(name);
    if (!command) {
        std::fprintf(stderr, "qv7ctl: unknown command \"%s\" (see qv7ctl --help)\n",
                     name.toLocal8Bit().constData());
        return kExitUsage;
    }
    if (help) {
        PrintCommandHelp(stdout, *command);
        return kExitOk;
    }
    // Done last, so that the usage errors above still reach stderr. From here on a command must
    // write its messages to context.err, because stderr itself may lead to /dev/null.
    context.err = KeepMessagesApartFromLog(verbose);
    return command->run(context);
}

}  // namespace qv7ctl

int main(int argc, char** argv) {
    // The decoder is all a prepare or load waits for: no UI to keep responsive beside it.
    qv7::KeepWorkersAtNormalPriority();
    return qv7ctl::Main(argc, argv);
}
