// Following the card as it is plugged in and removed (CDevicePresence). UI thread only.
//
// Start-up connects to the first card of the supported table that is present. Each arrival or
// removal from the bus's presence monitor goes to OnDeviceChange: the removal of the connected
// card disconnects it and, after a pause of 500 ms, connects to another present card; the arrival
// of a supported card while none is connected connects to it. The ids and kind of the card found
// go to the DeviceIdentity given at construction, and the skin hook (set by the main window while
// it exists) is told when the background should change.
#pragma once

#include <functional>

#include "HidDevice/DeviceBus.h"
#include "HidDevice/SupportedDevices.h"

namespace qv7 {

class CHidDeviceBuilder;

class CDevicePresence {
public:
    using SkinHook = std::function<void(uint32_t kind)>;
    using Pause = std::function<void(int ms)>;

    // Neither is owned; both outlive this object.
    CDevicePresence(CHidDeviceBuilder& builder, DeviceIdentity& identity);

    // The main window's ApplyDeviceSkin; empty while there is no main window. The hook is given
    // the kind in the identity (DeviceBackgroundSkin turns it into the skin name).
    void SetSkinHook(SkinHook hook) { m_skinHook = std::move(hook); }
    // How the pause after a removal is spent; a sleep unless replaced (tests).
    void SetPause(Pause pause) { m_pause = std::move(pause); }

    // For each table row in order: the first row with a present device gives its ids and kind to
    // the identity and is connected (a failed connection is not examined). True when a row found
    // a device.
    bool ConnectFirstPresent();
    // Reacts to one arrival or removal; always returns 0.
    uint32_t OnDeviceChange(const DeviceChange& change);

private:
    void ApplySkin();

    CHidDeviceBuilder& m_builder;
    DeviceIdentity& m_identity;
    SkinHook m_skinHook;
    Pause m_pause;
};

}  // namespace qv7
