// Listing hidraw nodes through libudev.
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/Device/UdevEvent.h"
#include "common/Log.h"

namespace qv7 {
namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

}  // namespace

bool ParseHidId(const char* hidId, uint16_t* vendorId, uint16_t* productId) {
    if (!hidId) {
        return false;
    }
    unsigned bus = 0, vendor = 0, product = 0;
    int consumed = 0;
    if (std::sscanf(hidId, "%x:%x:%x%n", &bus, &vendor, &product, &consumed) != 3 ||
        hidId[consumed] != '\0' || vendor > 0xFFFF || product > 0xFFFF) {
        return false;
    }
    *vendorId = static_cast<uint16_t>(vendor);
    *productId = static_cast<uint16_t>(product);
    return true;
}

std::vector<HidrawNode> ListHidrawNodes() {
    std::vector<HidrawNode> nodes;
    UdevPtr<udev> context(udev_new());
    if (!context) {
        VQ_LOG("udev is not available: %s", std::strerror(errno));
        return nodes;
    }
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        VQ_LOG("udev cannot list the hidraw devices");
        return nodes;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) {
            continue;
        }
        // The parent belongs to the child and is released with it.
        udev_device* hid =
            udev_device_get_parent_with_subsystem_devtype(device.get(), "hid", nullptr);
        if (std::optional<HidrawNode> node =
                NodeFromUdev(udev_device_get_devnode(device.get()),
                             hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr)) {
            nodes.push_back(*node);
        }
    }
    return nodes;
}

int SelectDevicePaths(const std::vector<HidrawNode>& nodes, uint16_t vendorId, uint16_t productId,
                      QStringList* list, const std::function<bool(const QString&)>& canOpen) {
    if (list) {
        list->clear();
    }
    int count = 0;
    for (const HidrawNode& node : nodes) {
        if (node.vendorId != vendorId || node.productId != productId || !canOpen(node.path)) {
            continue;
        }
        if (list && list->size() < kMaxFoundPaths) {
            list->append(node.path);
        }
        ++count;
    }
    return count;
}

bool CanOpenReadWrite(const QString& path, QString* problem) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (problem) {
            *problem = QString::fromLocal8Bit(std::strerror(errno));
        }
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace qv7
