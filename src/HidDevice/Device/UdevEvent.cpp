#include "HidDevice/Device/UdevEvent.h"

#include <QFile>
#include <cstring>

namespace qv7 {
namespace {

bool Is(const char* text, const char* expected) {
    return text && std::strcmp(text, expected) == 0;
}

}  // namespace

std::optional<HidrawNode> NodeFromUdev(const char* devnode, const char* hidId) {
    HidrawNode node;
    if (!devnode || !*devnode || !ParseHidId(hidId, &node.vendorId, &node.productId)) {
        return std::nullopt;
    }
    node.path = QFile::decodeName(devnode);
    return node;
}

std::optional<DeviceChange> TranslateUdevEvent(const UdevEvent& event) {
    if (!Is(event.subsystem, "hidraw") || !event.devnode || !*event.devnode) {
        return std::nullopt;
    }
    DeviceChange change;
    change.deviceType = DeviceChange::kDeviceInterface;
    if (Is(event.action, "remove")) {
        change.event = DeviceChange::kRemoveComplete;
        change.name = QFile::decodeName(event.devnode);
        change.hasIds = ParseHidId(event.hidId, &change.vendorId, &change.productId);
        return change;
    }
    if (Is(event.action, "add") || Is(event.action, "change")) {
        const std::optional<HidrawNode> node = NodeFromUdev(event.devnode, event.hidId);
        if (!node) {
            return std::nullopt;
        }
        change.event = DeviceChange::kArrival;
        change.name = node->path;
        change.hasIds = true;
        change.vendorId = node->vendorId;
        change.productId = node->productId;
        return change;
    }
    return std::nullopt;
}

}  // namespace qv7
