// The machine's hidraw devices as a device bus, with a udev monitor for plug and unplug.
#pragma once

#include "HidDevice/DeviceBus.h"

namespace qv7 {

class CHidrawBus final : public IDeviceBus {
public:
    int EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<ICommunicateDevice> CreateDevice(const QString& path) override;
    std::vector<FoundDevice> DescribeDevices(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<IPresenceMonitor> CreatePresenceMonitor() override;
};

}  // namespace qv7
