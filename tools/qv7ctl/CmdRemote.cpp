// qv7ctl remote [on|off]: the card's remote control switch.
#include <QFile>

#include "CardLink.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

// The card takes the switch but never tells its state: no reply carries it. The virtual card
// keeps what it was told in its folder.
int ShowState(const CommandContext& context) {
    // An empty folder means the real card, which can only be switched, so asking for its state
    // ends as a failure (status 1), not as wrong usage.
    if (context.virtualCardDir.isEmpty()) {
        return Fail(context,
                    QStringLiteral("the card cannot tell whether its remote control is on: "
                                   "it takes the switch but never reports it (say "
                                   "qv7ctl remote on or off)"));
    }
    QFile file(qv7::CVirtualCard::RemoteFile(context.virtualCardDir));
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(context,
                    QStringLiteral("the virtual card has not been switched yet: its remote "
                                   "control state is unknown"));
    }
    // Trimming lets a file that holds "on" and a line break count as on. The comparison is exact,
    // so "On" or an empty file is reported as holding neither word.
    const QByteArray state = file.readAll().trimmed();
    if (state != "on" && state != "off") {
        return Fail(context, QStringLiteral("the virtual card's remote state file %1 holds "
                                            "neither on nor off")
                                 .arg(file.fileName()));
    }
    std::fprintf(context.out, "remote control is %s\n", state.constData());
    return kExitOk;
}

// Without a word this only reads the state and opens no link. With one, the word is checked before
// the link is opened, so a mistyped word costs no device access and returns kExitUsage, while a
// failed connection or switch returns kExitFailed.
int Run(const CommandContext& context) {
    // QStringList::value gives a null string when there is no such word, so this line may come
    // before the check for an empty list.
    const QString state = context.args.value(0);
    if (context.args.isEmpty()) {
        return ShowState(context);
    }
    // Exactly one word is accepted, in lower case: "on off" and "ON" both end in the usage line.
    if (context.args.size() != 1 ||
        (state != QLatin1String("on") && state != QLatin1String("off"))) {
        return UsageError(context, kRemoteCommand, QStringLiteral("say on or off, or nothing"));
    }
    CCardLink link(context.virtualCardDir);
    QString reason;
    if (!link.Connect(&reason)) {
        return Fail(context, reason);
    }
    // The check above left only two words, so whatever is not "on" here is "off".
    const bool on = state == QLatin1String("on");
    if (!qv7::SendRemoteSwitch(link.Manager(), on)) {
        return Fail(context,
                    QStringLiteral("the card did not accept the remote switch after %1 tries")
                        .arg(qv7::kSwitchTries));
    }
    std::fprintf(context.out, "remote control switched %s\n", on ? "on" : "off");
    return kExitOk;
}

}  // namespace

// Run names this constant above its definition through the extern declaration in Subcommand.h,
// which also gives the const external linkage for the table in main.cpp. takesOptions stays false,
// so Main refuses "remote --force" before Run is called.
const Subcommand kRemoteCommand = {
    "remote",
    nullptr,
    "[on|off]",
    "switch the card's remote control on or off",
    "Sends the remote switch (command 0x32) to the first card found: five tries of 100 ms.\n"
    "The remote switch turns the card's own remote control on or off; it is a setting of the\n"
    "card, which the program never sends (its window has no such switch: its Hotkey switch\n"
    "turns the program's global hotkeys on or off). It has nothing to do with qv7ctl play\n"
    "and stop, which drive the running program.\n"
    "Without an argument, shows the switch's state where the card can tell: the card itself\n"
    "never reports it, so this says so and fails; the virtual card (--virtual-card) tells\n"
    "what it was last switched to.\n",
    Run};

}  // namespace qv7ctl
