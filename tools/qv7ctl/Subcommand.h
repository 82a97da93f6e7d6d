// The subcommands of qv7ctl: each lives in its own Cmd*.cpp file and is listed, one line each,
// in Subcommands.def.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace qv7ctl {

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct CommandContext {
    QString virtualCardDir;  // empty: the machine's hidraw devices
    QStringList args;        // the words after the subcommand, global options removed
    std::FILE* out = stdout;
    std::FILE* err = stderr;  // messages for the user (log lines go elsewhere)
};

struct Subcommand {
    const char* name;
    const char* alias;     // another name that is accepted, or nullptr
    const char* synopsis;  // the arguments, as the usage line shows them
    const char* summary;   // one line for the command list
    const char* details;   // the rest of the subcommand's help
    int (*run)(const CommandContext& context);
};

// Prints "qv7ctl: TEXT" as one line to context.err; returns kExitFailed.
int Fail(const CommandContext& context, const QString& text);
// Prints the usage of one subcommand to context.err; returns kExitUsage.
int UsageError(const CommandContext& context, const Subcommand& command, const QString& text);

#define QV7CTL_SUBCOMMAND(variable) extern const Subcommand variable;
#include "Subcommands.def"
#undef QV7CTL_SUBCOMMAND

}  // namespace qv7ctl
