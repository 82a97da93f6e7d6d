// Owns the device manager and the transport of the current connection, and finds cards on a bus.
// UI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "HidDevice/DeviceBus.h"
#include "HidDevice/DeviceManager.h"

namespace qv7 {

class ICommProtocol;

class CHidDeviceBuilder {
public:
    explicit CHidDeviceBuilder(std::unique_ptr<IDeviceBus> bus);
    // Destroys the manager (disconnecting it if still connected), then the transport.
    virtual ~CHidDeviceBuilder();
    CHidDeviceBuilder(const CHidDeviceBuilder&) = delete;
    CHidDeviceBuilder& operator=(const CHidDeviceBuilder&) = delete;

    // Creates the manager (its receive thread starts) and keeps the protocol (not owned). False
    // without a protocol or when the manager cannot run.
    bool Init(ICommProtocol* protocol);
    // Fills the path list (at most 10) with the openable devices of these ids; returns how many
    // there are, which can be more than 10.
    int FindDevices(uint16_t vendorId, uint16_t productId);
    // Connects to the first path of the list that connects. A card with several HID interfaces
    // is reached through the first whose output report is 41 bytes.
    bool ConnectFound();
    // Connects to this path.
    bool ConnectPath(const QString& path);

    CDeviceManager* Manager() { return m_manager.get(); }
    IDeviceBus& Bus() { return *m_bus; }
    const QStringList& FoundPaths() const { return m_paths; }
    // Path of the connected transport; empty when none.
    const QString& CurrentPath() const { return m_currentPath; }

private:
    std::unique_ptr<IDeviceBus> m_bus;
    std::unique_ptr<CDeviceManager> m_manager;
    std::unique_ptr<ICommunicateDevice> m_transport;
    ICommProtocol* m_protocol = nullptr;
    QStringList m_paths;
    QString m_currentPath;
    uint16_t m_vendorId = 0;
    uint16_t m_productId = 0;
};

}  // namespace qv7
