/*
 * Turns the bus's arrivals and removals into connects and disconnects on the builder, and keeps
 * the identity in step. The identity is written from the table row before connecting and stays if
 * the connection fails, so it names the last supported card found, which need not be connected.
 * Events that come before the builder has a manager are ignored.
 */
#include "HidDevice/DevicePresence.h"

#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/VqEvent.h"

namespace qv7 {

// Time the system needs to settle after a removal before the bus lists the remaining cards.
constexpr int kRemovalPauseMs = 500;

CDevicePresence::CDevicePresence(CHidDeviceBuilder& builder, DeviceIdentity& identity)
    : m_builder(builder), m_identity(identity), m_pause(PauseMs) {}

void CDevicePresence::ApplySkin() {
    if (m_skinHook) {
        m_skinHook(m_identity.kind);
    }
}

bool CDevicePresence::ConnectFirstPresent() {
    for (const SupportedDevice& row : SupportedDeviceTable()) {
        if (m_builder.FindDevices(row.vendorId, row.productId) > 0) {
            m_identity = {row.vendorId, row.productId, row.kind};
            // Uses the path list that FindDevices has just filled for this row, so no other search
            // may come between.
            m_builder.ConnectFound();
            return true;
        }
    }
    return false;
}

uint32_t CDevicePresence::OnDeviceChange(const DeviceChange& change) {
    CDeviceManager* manager = m_builder.Manager();
    if (change.deviceType != DeviceChange::kDeviceInterface || !manager) {
        return 0;
    }
    if (change.event == DeviceChange::kRemoveComplete) {
        // Removing a second, unused card must not cut the connection, so the path has to match
        // too.
        if (!manager->IsConnected() ||
            change.name.compare(m_builder.CurrentPath(), Qt::CaseInsensitive) != 0) {
            return 0;
        }
        manager->Disconnect();
        m_pause(kRemovalPauseMs);
        // Without another card the identity and the skin stay as they were.
        if (ConnectFirstPresent()) {
            ApplySkin();
        }
        return 0;
    }
    if (change.event == DeviceChange::kArrival) {
        if (manager->IsConnected()) {
            return 0;
        }
        // Names of the other platform carry the ids; udev gives them beside the node.
        uint16_t vendorId = change.vendorId;
        uint16_t productId = change.productId;
        if (!change.hasIds && !ParseVidPid(change.name, &vendorId, &productId)) {
            return 0;
        }
        const SupportedDevice* row = FindSupportedDevice(vendorId, productId);
        if (!row) {
            return 0;
        }
        m_identity = {row->vendorId, row->productId, row->kind};
        m_builder.ConnectPath(change.name);
        // Must follow the identity's update, since the hook is given the kind stored there.
        ApplySkin();
    }
    return 0;
}

}  // namespace qv7
