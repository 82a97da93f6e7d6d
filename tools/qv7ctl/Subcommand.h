// The subcommands of qv7ctl: each lives in its own Cmd*.cpp file and is listed, one line each,
// in Subcommands.def.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace qv7ctl {

struct LoadSources;

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct CommandContext {
    QString virtualCardDir;  // empty: the machine's hidraw devices
    QStringList args;        // the words after the subcommand, global options removed
    std::FILE* out = stdout;
    std::FILE* err = stderr;  // messages for the user (log lines go elsewhere)
    // The installed program's effects, settings and system volume (LoadSources.h); main gives
    // them to every command. Null when prepare runs in process without them.
    const LoadSources* sources = nullptr;
};

struct Subcommand {
    const char* name;
    const char* alias;     // another name that is accepted, or nullptr
    const char* synopsis;  // the arguments, as the usage line shows them
    const char* summary;   // one line for the command list
    const char* details;   // the rest of the subcommand's help
    int (*run)(const CommandContext& context);
    // Words starting with '-' after the command's name are its own options, handed to it in
    // `args`; otherwise qv7ctl refuses them as unknown options.
    bool takesOptions = false;
};

// Prints "qv7ctl: TEXT" as one line to context.err; returns kExitFailed.
inline int Fail(const CommandContext& context, const QString& text) {
    std::fprintf(context.err, "qv7ctl: %s\n", text.toLocal8Bit().constData());
    return kExitFailed;
}

// Prints what is wrong and the usage of the subcommand as one line to context.err; returns
// kExitUsage.
inline int UsageError(const CommandContext& context, const Subcommand& command,
                      const QString& text) {
    std::fprintf(context.err, "qv7ctl %s: %s. Usage: qv7ctl [OPTIONS] %s %s\n", command.name,
                 text.toLocal8Bit().constData(), command.name, command.synopsis);
    return kExitUsage;
}

#define QV7CTL_SUBCOMMAND(variable) extern const Subcommand variable;
#include "Subcommands.def"
#undef QV7CTL_SUBCOMMAND

}  // namespace qv7ctl
