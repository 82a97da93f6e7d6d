/*
 * Finds plug and unplug events by comparing two listings of the bus. The constructor takes the
 * first listing as known_; each Poll takes a new one, turns the differences into DeviceChange
 * records, stores the new listing and then calls the handler. A card that leaves and returns under
 * the same path between two polls goes unnoticed.
 */
#include "HidDevice/PresencePoller.h"

#include "HidDevice/SupportedDevices.h"

namespace qv7 {

CPresencePoller::CPresencePoller(IDeviceBus& bus, Handler handler, int intervalMs, QObject* parent)
    : QObject(parent), bus_(bus), handler_(std::move(handler)) {
    known_ = List();
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &CPresencePoller::Poll);
}

std::map<QString, std::pair<uint16_t, uint16_t>> CPresencePoller::List() {
    std::map<QString, std::pair<uint16_t, uint16_t>> found;
    for (const SupportedDevice& row : SupportedDeviceTable()) {
        QStringList paths;
        bus_.EnumDevices(&paths, row.vendorId, row.productId);
        for (const QString& path : paths) {
            // emplace keeps the first entry, so a path listed under two rows gets the ids of the
            // earlier one.
            found.emplace(path, std::pair{row.vendorId, row.productId});
        }
    }
    return found;
}

void CPresencePoller::Poll() {
    const auto now = List();
    std::vector<DeviceChange> changes;
    for (const auto& [path, ids] : known_) {
        if (!now.count(path)) {
            DeviceChange change;
            change.event = DeviceChange::kRemoveComplete;
            change.name = path;
            changes.push_back(change);
        }
    }
    for (const auto& [path, ids] : now) {
        if (!known_.count(path)) {
            DeviceChange change;
            change.event = DeviceChange::kArrival;
            change.name = path;
            change.hasIds = true;
            change.vendorId = ids.first;
            change.productId = ids.second;
            changes.push_back(change);
        }
    }
    // Stored before the handler runs, so a Poll started from inside the handler would not report
    // the same changes again.
    known_ = now;
    for (const DeviceChange& change : changes) {
        if (handler_) {
            handler_(change);
        }
    }
}

}  // namespace qv7
