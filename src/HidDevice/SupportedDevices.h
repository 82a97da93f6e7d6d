// The cards the program supports, and what it remembers of the card last found.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace qv7 {

struct SupportedDevice {
    uint16_t vendorId;
    uint16_t productId;
    uint32_t kind;
};

// Searched in order; every search stops at the first row that yields a device.
std::span<const SupportedDevice> SupportedDeviceTable();
// The row with both ids, or null.
const SupportedDevice* FindSupportedDevice(uint16_t vendorId, uint16_t productId);

// Ids and kind of the card last found or arrived (the application context holds one). They start
// at 0 and are kept when the card goes away.
struct DeviceIdentity {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    uint32_t kind = 0;
};

// The card of the table's only row.
inline constexpr uint32_t kDeviceKindQv7 = 2;

// The ids in a device-interface name of the other platform
// ("\\?\HID#VID_319D&PID_0033#..."): the first "#VID_" (exact case), four hex digits at
// positions 5-8 from that '#', four more at positions 14-17; positions 9-13 are not compared.
bool ParseVidPid(const QString& name, uint16_t* vendorId, uint16_t* productId);

// The skin of the main window's background for a device kind.
const char* DeviceBackgroundSkin(uint32_t kind);

}  // namespace qv7
