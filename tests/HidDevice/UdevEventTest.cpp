// What the udev monitor makes of each event, and which enumerated hidraw devices are nodes of a
// card, as case tables over the strings libudev hands out.
#include <gtest/gtest.h>

#include "HidDevice/Device/UdevEvent.h"

namespace qv7 {
namespace {

// Two table tests pass literal strings, null pointers among them, to TranslateUdevEvent and
// NodeFromUdev and compare the optional results field by field. Both tables share the two HID ids
// below, whose second and third fields between the colons are the hexadecimal vendor and product:
// 0003:0000319D:00000033 must come out as 0x319D and 0x0033. The input is plain data, so no
// hardware takes part.
constexpr const char* kCard = "0003:0000319D:00000033";
// A second vendor shows that the translation does not filter by card: this id gives an arrival
// too. Its product 0xC31C is above 0x7FFF, so it fits 16 bits only when unsigned.
constexpr const char* kKeyboard = "0003:0000046D:0000C31C";

// Arrivals and removals follow different rules. An "add" with a null id yields nothing, while a
// "remove" with a null id is still reported, because the node's name is enough to tell what went.
// Both need the subsystem "hidraw" and a non-empty node.
TEST(TranslateUdevEvent, EveryKindOfEvent) {
    // Marks rows that expect no change, so it must differ from both event constants; a row whose
    // constant equalled it would skip the field checks.
    constexpr uint32_t kNone = 0;
    struct Case {
        const char* what;
        UdevEvent event;
        uint32_t expected;  // kArrival, kRemoveComplete or kNone
        // Kept apart from the numbers, because a removal without an id is a valid change whose
        // vendor and product are both 0.
        bool hasIds;
        uint16_t vendor, product;
    } cases[] = {
        {"card plugged in", {"add", "hidraw", "/dev/hidraw0", kCard}, DeviceChange::kArrival,
         true, 0x319D, 0x0033},
        {"another HID device plugged in", {"add", "hidraw", "/dev/hidraw1", kKeyboard},
         DeviceChange::kArrival, true, 0x046D, 0xC31C},
        {"rules applied again", {"change", "hidraw", "/dev/hidraw0", kCard},
         DeviceChange::kArrival, true, 0x319D, 0x0033},
        {"card pulled out, its HID device gone", {"remove", "hidraw", "/dev/hidraw0", nullptr},
         DeviceChange::kRemoveComplete, false, 0, 0},
        {"removal that still names the HID device", {"remove", "hidraw", "/dev/hidraw3", kCard},
         DeviceChange::kRemoveComplete, true, 0x319D, 0x0033},
        {"arrival whose HID device went away already", {"add", "hidraw", "/dev/hidraw0", nullptr},
         kNone, false, 0, 0},
        {"arrival with unreadable ids", {"add", "hidraw", "/dev/hidraw0", "0003:0000319D"}, kNone,
         false, 0, 0},
        {"event without a node", {"add", "hidraw", nullptr, kCard}, kNone, false, 0, 0},
        {"event with an empty node", {"remove", "hidraw", "", kCard}, kNone, false, 0, 0},
        {"the HID device itself", {"add", "hid", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"a USB device", {"remove", "usb", "/dev/bus/usb/001/002", nullptr}, kNone, false, 0, 0},
        {"no subsystem", {"add", nullptr, "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"driver bound", {"bind", "hidraw", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"driver unbound", {"unbind", "hidraw", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"renamed", {"move", "hidraw", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"no action", {nullptr, "hidraw", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
        {"action in other case", {"ADD", "hidraw", "/dev/hidraw0", kCard}, kNone, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<DeviceChange> change = TranslateUdevEvent(c.event);
        if (c.expected == kNone) {
            EXPECT_FALSE(change.has_value()) << c.what;
            continue;
        }
        // ASSERT rather than EXPECT: the lines below dereference the optional.
        ASSERT_TRUE(change.has_value()) << c.what;
        EXPECT_EQ(change->event, c.expected) << c.what;
        EXPECT_EQ(change->deviceType, DeviceChange::kDeviceInterface) << c.what;
        EXPECT_EQ(change->name, QString::fromLatin1(c.event.devnode)) << c.what;
        EXPECT_EQ(change->hasIds, c.hasIds) << c.what;
        EXPECT_EQ(change->vendorId, c.vendor) << c.what;
        EXPECT_EQ(change->productId, c.product) << c.what;
    }
}

TEST(NodeFromUdev, NeedsTheNodeAndTheIdsOfItsHidDevice) {
    struct Case {
        const char* devnode;
        const char* hidId;
        bool ok;
        uint16_t vendor, product;
    } cases[] = {
        {"/dev/hidraw0", kCard, true, 0x319D, 0x0033},
        {"/dev/hidraw12", kKeyboard, true, 0x046D, 0xC31C},
        {"/dev/hidraw0", nullptr, false, 0, 0},  // no "hid" parent
        {"/dev/hidraw0", "garbage", false, 0, 0},
        {nullptr, kCard, false, 0, 0},  // not (yet) a node in /dev
        {"", kCard, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<HidrawNode> node = NodeFromUdev(c.devnode, c.hidId);
        // A mismatch ends the test here, so a row that expects a node cannot reach the
        // dereferences without one. The node may be null in this table, hence the substitute text.
        ASSERT_EQ(node.has_value(), c.ok) << (c.devnode ? c.devnode : "(null)");
        if (c.ok) {
            EXPECT_EQ(node->path, QString::fromLatin1(c.devnode));
            EXPECT_EQ(node->vendorId, c.vendor);
            EXPECT_EQ(node->productId, c.product);
        }
    }
}

}  // namespace
}  // namespace qv7
