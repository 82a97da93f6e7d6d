// The connection of one qv7ctl run to the card, on the same code as the program.
#pragma once

#include <QString>

#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/SupportedDevices.h"

namespace qv7ctl {

class CCardLink {
public:
    explicit CCardLink(const QString& virtualCardDir);
    ~CCardLink();

    // Connects to the first supported card. False with a one-line reason: no card, a card that
    // cannot be opened (with the udev hint), a card that refuses the connection.
    bool Connect(QString* reason);
    // Whether a supported card is still there (to tell a removal from a card that went silent).
    bool CardPresent();
    qv7::ICommDeviceMgmt& Manager() { return *m_builder.Manager(); }
    qv7::IDeviceBus& Bus() { return m_builder.Bus(); }
    const QString& Path() const { return m_builder.CurrentPath(); }

private:
    qv7::CParameterController m_protocol;
    qv7::CHidDeviceBuilder m_builder;
    qv7::DeviceIdentity m_identity;
};

// The line that tells how to give the user access to the card.
QString UdevRuleHint();

}  // namespace qv7ctl
