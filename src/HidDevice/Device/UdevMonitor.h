// Plug and unplug of hidraw devices, from udev (after its rules ran, so that the permissions of
// a new node are already set when its arrival is seen).
#pragma once

#include <memory>

#include "HidDevice/DeviceBus.h"

struct udev;
struct udev_monitor;

namespace qv7 {

class CUdevMonitor final : public IPresenceMonitor {
public:
    // Null, and one log line, when udev cannot be reached.
    static std::unique_ptr<CUdevMonitor> Create();
    ~CUdevMonitor() override;

    int Fd() const override;
    // Arrivals carry the ids of the HID device; removals only the node (it is gone by then).
    std::vector<DeviceChange> ReadChanges() override;

private:
    CUdevMonitor(udev* context, udev_monitor* monitor) : m_udev(context), m_monitor(monitor) {}

    udev* m_udev;
    udev_monitor* m_monitor;
};

}  // namespace qv7
