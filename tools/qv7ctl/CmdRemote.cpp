// qv7ctl remote on|off: the card's remote control switch.
#include "CardLink.h"
#include "HidDevice/DeviceCommands.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

int Run(const CommandContext& context) {
    const QString state = context.args.value(0);
    if (context.args.size() != 1 ||
        (state != QLatin1String("on") && state != QLatin1String("off"))) {
        return UsageError(context, kRemoteCommand, QStringLiteral("say on or off"));
    }
    CCardLink link(context.virtualCardDir);
    QString reason;
    if (!link.Connect(&reason)) {
        return Fail(context, reason);
    }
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

const Subcommand kRemoteCommand = {
    "remote",
    nullptr,
    "on|off",
    "switch the card's remote control on or off",
    "Sends the remote switch (command 0x32) to the first card found: five tries of 100 ms.\n",
    Run};

}  // namespace qv7ctl
