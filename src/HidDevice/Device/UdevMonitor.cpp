#include "HidDevice/Device/UdevMonitor.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <libudev.h>

#include "HidDevice/Device/HidBase.h"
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
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node) {
            DeviceChange change;
            change.name = QFile::decodeName(node);
            if (std::strcmp(action, "add") == 0) {
                change.event = DeviceChange::kArrival;
                udev_device* hid =
                    udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
                change.hasIds = hid && ParseHidId(udev_device_get_property_value(hid, "HID_ID"),
                                                  &change.vendorId, &change.productId);
                changes.push_back(change);
            } else if (std::strcmp(action, "remove") == 0) {
                change.event = DeviceChange::kRemoveComplete;
                changes.push_back(change);
            }
        }
        udev_device_unref(device);
    }
    return changes;
}

}  // namespace qv7
