#include "HidDevice/Device/UdevMonitor.h"

#include <cerrno>
#include <cstring>

#include <libudev.h>

#include "HidDevice/Device/UdevEvent.h"
#include "common/Log.h"

namespace qv7 {

std::unique_ptr<CUdevMonitor> CUdevMonitor::Create() {
    udev* context = udev_new();
    if (!context) {
        VQ_LOG("udev is not available: %s", std::strerror(errno));
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        VQ_LOG("cannot follow hidraw devices through udev: %s", std::strerror(errno));
        if (monitor) {
            udev_monitor_unref(monitor);
        }
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<CUdevMonitor>(new CUdevMonitor(context, monitor));
}

CUdevMonitor::~CUdevMonitor() {
    udev_monitor_unref(m_monitor);
    udev_unref(m_udev);
}

int CUdevMonitor::Fd() const {
    return udev_monitor_get_fd(m_monitor);
}

std::vector<DeviceChange> CUdevMonitor::ReadChanges() {
    std::vector<DeviceChange> changes;
    // The monitor's socket is non-blocking: this ends when no event is left.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        // The parent belongs to the device and is released with it; on a removal it is usually
        // gone already.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        UdevEvent event;
        event.action = udev_device_get_action(device);
        event.subsystem = udev_device_get_subsystem(device);
        event.devnode = udev_device_get_devnode(device);
        event.hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
        if (const std::optional<DeviceChange> change = TranslateUdevEvent(event)) {
            changes.push_back(*change);
        }
        udev_device_unref(device);
    }
    return changes;
}

}  // namespace qv7
