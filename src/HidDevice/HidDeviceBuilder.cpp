/*
 * Finds cards by their ids and switches the manager from one transport to the next. FindDevices
 * fills the path list, ConnectFound tries it in order, and ConnectPath makes the switch, which
 * fails until Init has succeeded.
 */
#include "HidDevice/HidDeviceBuilder.h"

#include "HidDevice/Device/ICommunicateDevice.h"

namespace qv7 {

CHidDeviceBuilder::CHidDeviceBuilder(std::unique_ptr<IDeviceBus> bus) : m_bus(std::move(bus)) {}

CHidDeviceBuilder::~CHidDeviceBuilder() {
    // Members are destroyed in reverse order of declaration, which would take the transport away
    // while the manager still uses it.
    m_manager.reset();
    m_transport.reset();
}

bool CHidDeviceBuilder::Init(ICommProtocol* protocol) {
    if (!protocol || !m_bus) {
        return false;
    }
    auto manager = std::make_unique<CDeviceManager>();
    if (!manager->HasReceiveThread()) {
        return false;
    }
    m_manager = std::move(manager);
    m_protocol = protocol;
    return true;
}

int CHidDeviceBuilder::FindDevices(uint16_t vendorId, uint16_t productId) {
    m_paths.clear();
    m_vendorId = vendorId;
    m_productId = productId;
    return m_bus->EnumDevices(&m_paths, vendorId, productId);
}

bool CHidDeviceBuilder::ConnectFound() {
    for (const QString& path : QStringList(m_paths)) {
        if (ConnectPath(path)) {
            return true;
        }
    }
    return false;
}

bool CHidDeviceBuilder::ConnectPath(const QString& path) {
    if (!m_manager) {
        return false;
    }
    // Emptied first, so a failed attempt leaves no path behind.
    m_currentPath.clear();
    // The manager must not hold the transport that is about to be destroyed.
    if (m_transport) {
        m_manager->Disconnect();
    }
    m_transport = m_bus->CreateDevice(path);
    if (m_transport && m_manager->Connect(m_transport.get(), m_protocol)) {
        m_currentPath = path;
        return true;
    }
    // Connect has failed or was not tried, so the manager holds no pointer to this transport.
    m_transport.reset();
    return false;
}

}  // namespace qv7
