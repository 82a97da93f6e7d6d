// What udev says about hidraw nodes, in the presence handler's terms. Pure functions over the
// strings libudev hands out, so that every kind of event is tested without a kernel.
#pragma once

#include <optional>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/DeviceBus.h"

namespace qv7 {

// One event of the monitor, or one device of an enumeration: each field null when udev has none.
// hidId is the HID_ID property of the node's "hid" parent (the hidraw node carries no ids of its
// own, and a card on uhid or another bus has no USB parent to ask).
struct UdevEvent {
    const char* action = nullptr;
    const char* subsystem = nullptr;
    const char* devnode = nullptr;
    const char* hidId = nullptr;
};

// "add" and "change" of a hidraw node whose HID device has readable ids are arrivals (a change
// comes when the rules are applied again, e.g. once the package's rule gives the user access to a
// card that could not be opened before); "remove" of a hidraw node is a removal by its node,
// whether or not ids are left. Everything else (other subsystems, events without a node, "bind",
// "move" and the like, an arrival whose HID device went away already) is no change.
std::optional<DeviceChange> TranslateUdevEvent(const UdevEvent& event);

// The node of an enumerated hidraw device with the ids of its HID device; none without either.
std::optional<HidrawNode> NodeFromUdev(const char* devnode, const char* hidId);

}  // namespace qv7
