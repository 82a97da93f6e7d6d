// Virtual cards as a device bus: one card per state folder, plugged while DIR/present exists.
// A card's path is its folder's absolute path.
#pragma once

#include "HidDevice/DeviceBus.h"

namespace qv7 {

class CVirtualCardBus final : public IDeviceBus {
public:
    // Folders that do not exist yet are created (empty: the card is unplugged).
    explicit CVirtualCardBus(const QStringList& dirs);

    int EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<ICommunicateDevice> CreateDevice(const QString& path) override;
    std::vector<FoundDevice> DescribeDevices(uint16_t vendorId, uint16_t productId) override;
    // Follows the "present" file of every folder (inotify).
    std::unique_ptr<IPresenceMonitor> CreatePresenceMonitor() override;

    const QStringList& Dirs() const { return m_dirs; }

private:
    QStringList m_dirs;
};

}  // namespace qv7
