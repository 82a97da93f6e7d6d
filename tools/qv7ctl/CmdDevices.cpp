// qv7ctl devices [--json]: the cards that are there.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CardLink.h"
#include "HidDevice/DeviceBus.h"
#include "Subcommand.h"

namespace qv7ctl {
namespace {

// Four lowercase hex digits, padded with zeros: 0x33 becomes "0033" and 0x319d stays "319d".
QString HexId(int id) {
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

// Asks the bus for each vendor and product pair of the table and prints or collects a row per card
// found. Cards that cannot be used are listed too, with the reason in their state.
int Run(const CommandContext& context) {
    const bool json = context.args == QStringList{QStringLiteral("--json")};
    if (!context.args.isEmpty() && !json) {
        return UsageError(context, kDevicesCommand, QStringLiteral("takes only --json"));
    }
    const std::unique_ptr<qv7::IDeviceBus> bus = qv7::CreateDeviceBus(context.virtualCardDir);
    QJsonArray rows;
    int listed = 0;
    bool needsRule = false;
    for (const qv7::SupportedDevice& row : qv7::SupportedDeviceTable()) {
        for (const qv7::FoundDevice& device : bus->DescribeDevices(row.vendorId, row.productId)) {
            QString state;
            // A card may open and still not be ready: its output report must have exactly the
            // length that the program sends.
            const bool ready = device.canOpen && device.outputLength == qv7::kReportLength;
            if (!device.canOpen) {
                state = QStringLiteral("cannot be opened: %1").arg(device.problem);
                // Once set, this stays set for the rest of the loop, so a single hint follows the
                // list however many cards need it. With a virtual card directory it is not set, as
                // a udev rule has no bearing there.
                needsRule = needsRule || context.virtualCardDir.isEmpty();
            } else if (device.outputLength < 0) {
                // A negative output length marks lengths that could not be read. The card is then
                // not ready either, since no negative number equals kReportLength.
                state = QStringLiteral("opens, but its report lengths cannot be read");
            } else {
                state = QStringLiteral("input %1 output %2 bytes, %3")
                            .arg(device.inputLength)
                            .arg(device.outputLength)
                            .arg(ready ? QStringLiteral("ready")
                                       : QStringLiteral("not usable (the card speaks %1)")
                                             .arg(qv7::kReportLength));
            }
            if (json) {
                QJsonObject object{{QStringLiteral("path"), device.path},
                                   {QStringLiteral("vendor"), HexId(device.vendorId)},
                                   {QStringLiteral("product"), HexId(device.productId)},
                                   {QStringLiteral("canOpen"), device.canOpen},
                                   {QStringLiteral("ready"), ready}};
                // The lengths are left out when they could not be read, so a script finds no
                // negative number in their place and must allow for the missing keys.
                if (device.canOpen && device.outputLength >= 0) {
                    object.insert(QStringLiteral("inputLength"), device.inputLength);
                    object.insert(QStringLiteral("outputLength"), device.outputLength);
                }
                if (!device.canOpen) {
                    object.insert(QStringLiteral("problem"), device.problem);
                }
                rows.append(object);
            } else {
                std::fprintf(context.out, "%s  %s:%s  %s\n", device.path.toLocal8Bit().constData(),
                             qPrintable(HexId(device.vendorId)),
                             qPrintable(HexId(device.productId)), state.toLocal8Bit().constData());
            }
            // This counts every card found, usable or not, so the exit status tells whether a card
            // is there and not whether it is ready.
            ++listed;
        }
    }
    if (json) {
        // An empty list is an answer too; a script reads it rather than the exit status.
        std::fprintf(context.out, "%s", QJsonDocument(rows).toJson().constData());
        return listed == 0 ? kExitFailed : kExitOk;
    }
    // JSON output has returned by now, so the hint cannot end up in the middle of what a script
    // parses.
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
    nullptr,
    "[--json]",
    "list the cards with their paths, ids and report lengths",
    "Shows every BRIVELO QV7 card (vendor 319d, product 0033): its device path, its ids, its\n"
    "input and output report lengths and whether it can be opened. A card that cannot be opened\n"
    "usually lacks the udev rule that gives the user at the seat access. Fails when no card is\n"
    "found. With --json, one JSON array of objects with path, vendor, product, canOpen, ready,\n"
    "and inputLength and outputLength or problem; an empty array (and status 1) without a card.\n",
    Run,
    true};

}  // namespace qv7ctl
