// qv7ctl devices: the cards that are there.
#include "CardLink.h"
#include "HidDevice/DeviceBus.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

int Run(const CommandContext& context) {
    if (!context.args.isEmpty()) {
        return UsageError(context, kDevicesCommand, QStringLiteral("takes no arguments"));
    }
    const std::unique_ptr<qv7::IDeviceBus> bus = qv7::CreateDeviceBus(context.virtualCardDir);
    int listed = 0;
    bool needsRule = false;
    for (const qv7::SupportedDevice& row : qv7::SupportedDeviceTable()) {
        for (const qv7::FoundDevice& device : bus->DescribeDevices(row.vendorId, row.productId)) {
            QString state;
            if (!device.canOpen) {
                state = QStringLiteral("cannot be opened: %1").arg(device.problem);
                needsRule = needsRule || context.virtualCardDir.isEmpty();
            } else if (device.outputLength < 0) {
                state = QStringLiteral("opens, but its report lengths cannot be read");
            } else {
                state = QStringLiteral("input %1 output %2 bytes, %3")
                            .arg(device.inputLength)
                            .arg(device.outputLength)
                            .arg(device.outputLength == qv7::kReportLength
                                     ? QStringLiteral("ready")
                                     : QStringLiteral("not usable (the card speaks %1)")
                                           .arg(qv7::kReportLength));
            }
            std::fprintf(context.out, "%s  %04x:%04x  %s\n", device.path.toLocal8Bit().constData(),
                         device.vendorId, device.productId, state.toLocal8Bit().constData());
            ++listed;
        }
    }
    if (needsRule) {
        std::fprintf(context.out, "hint: %s\n", UdevRuleHint().toLocal8Bit().constData());
    }
    if (listed == 0) {
        return Fail(context, QStringLiteral("no BRIVELO QV7 card found"));
    }
    return kExitOk;
}

}  // namespace

const Subcommand kDevicesCommand = {
    "devices",
    "list",
    "",
    "list the cards with their paths, ids and report lengths",
    "Shows every BRIVELO QV7 card (vendor 319d, product 0033): its device path, its ids, its\n"
    "input and output report lengths and whether it can be opened. A card that cannot be opened\n"
    "usually lacks the udev rule that gives the user at the seat access. Fails when no card is\n"
    "found.\n",
    Run};

}  // namespace qv7ctl
