// Where cards come from: the hidraw devices of the machine, or the virtual card of a state folder.
//
// The builder finds and opens cards through an IDeviceBus; presence (plug and unplug) is read
// from the bus's IPresenceMonitor, whose descriptor the UI watches (a QSocketNotifier on Fd(),
// see PresenceNotifier.h) before it hands each change to CDevicePresence::OnDeviceChange.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv7 {

class ICommunicateDevice;

// One arrival or removal, in the terms of the presence handler: the device node (or the virtual
// card's folder) as the name, and the ids when the notification carries them.
struct DeviceChange {
    enum Event : uint32_t { kArrival = 0x8000, kRemoveComplete = 0x8004 };
    static constexpr uint32_t kDeviceInterface = 5;

    uint32_t event = kArrival;
    uint32_t deviceType = kDeviceInterface;
    QString name;
    bool hasIds = false;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// What `qv7ctl devices` shows of one card.
struct FoundDevice {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool canOpen = false;
    QString problem;  // why it cannot be opened
    // Report lengths without the report id, -1 when unknown (the device could not be opened).
    int inputLength = -1;
    int outputLength = -1;
};

class IPresenceMonitor {
public:
    virtual ~IPresenceMonitor() = default;
    // Becomes readable when changes are waiting. Owned by the monitor.
    virtual int Fd() const = 0;
    // The changes that arrived since the last call; never blocks.
    virtual std::vector<DeviceChange> ReadChanges() = 0;
};

class IDeviceBus {
public:
    virtual ~IDeviceBus() = default;
    // Counts the openable devices with these ids; the first 10 paths go to *list when given.
    virtual int EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) = 0;
    // A closed transport for the path; the caller owns it.
    virtual std::unique_ptr<ICommunicateDevice> CreateDevice(const QString& path) = 0;
    // Every plugged device with these ids, openable or not, with its report lengths when it opens.
    virtual std::vector<FoundDevice> DescribeDevices(uint16_t vendorId, uint16_t productId) = 0;
    // Null (logged) when plug and unplug cannot be followed.
    virtual std::unique_ptr<IPresenceMonitor> CreatePresenceMonitor() = 0;
};

// The bus of the program: the virtual card of `virtualCardDir` when it is not empty (the
// `--virtual-card DIR` switch), otherwise the machine's hidraw devices.
std::unique_ptr<IDeviceBus> CreateDeviceBus(const QString& virtualCardDir);

}  // namespace qv7
