/*
 * Opens the first supported card and, when that fails, looks through the devices on the bus again
 * to tell the user why. The constructor picks the bus from the virtual card folder, Connect starts
 * the builder and leaves the connection with its manager, and the destructor ends a connection
 * that is still up.
 */
#include "CardLink.h"

#include "HidDevice/DevicePresence.h"

namespace qv7ctl {

CCardLink::CCardLink(const QString& virtualCardDir)
    : m_builder(qv7::CreateDeviceBus(virtualCardDir)) {}

CCardLink::~CCardLink() {
    if (m_builder.Manager() && m_builder.Manager()->IsConnected()) {
        m_builder.Manager()->Disconnect();
    }
}

bool CCardLink::CardPresent() {
    for (const qv7::SupportedDevice& row : qv7::SupportedDeviceTable()) {
        if (Bus().EnumDevices(nullptr, row.vendorId, row.productId) > 0) {
            return true;
        }
    }
    return false;
}

QString UdevRuleHint() {
    return QStringLiteral(
        "install packaging/udev/70-brivelo-qv7.rules into /etc/udev/rules.d, run "
        "'udevadm control --reload && udevadm trigger', then plug the card in again");
}

bool CCardLink::Connect(QString* reason) {
    // The builder gets a pointer to m_protocol, which is declared before it and therefore outlives
    // it.
    if (!m_builder.Init(&m_protocol)) {
        *reason = QStringLiteral("the device link could not be started");
        return false;
    }
    qv7::CDevicePresence presence(m_builder, m_identity);
    const bool found = presence.ConnectFirstPresent();
    if (found && m_builder.Manager()->IsConnected()) {
        return true;
    }
    // The first device with a visible problem, in table order, gives the reason. A negative
    // outputLength is not compared. If no device explains the failure, `found` chooses between a
    // card that did not connect and no card.
    for (const qv7::SupportedDevice& row : qv7::SupportedDeviceTable()) {
        for (const qv7::FoundDevice& device : Bus().DescribeDevices(row.vendorId, row.productId)) {
            if (!device.canOpen) {
                *reason = QStringLiteral("the card %1 cannot be opened (%2); %3")
                              .arg(device.path, device.problem, UdevRuleHint());
                return false;
            }
            if (device.outputLength >= 0 && device.outputLength != qv7::kReportLength) {
                *reason = QStringLiteral("the card %1 has an output report of %2 bytes, not %3")
                              .arg(device.path)
                              .arg(device.outputLength)
                              .arg(qv7::kReportLength);
                return false;
            }
        }
    }
    *reason = found ? QStringLiteral("the card could not be connected (run with --verbose)")
                    : QStringLiteral("no BRIVELO QV7 card found");
    return false;
}

}  // namespace qv7ctl
