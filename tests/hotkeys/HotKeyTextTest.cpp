/*
 * Checks the text made from a packed hotkey code, which holds the virtual key in its low 16 bits
 * and the modifiers above them.
 */
#include "toolkit/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// Modifier bits are Alt 1, Ctrl 2 and Shift 4, so (5 << 16) | 0x26 is Shift+Alt+Up. A key without
// a name leaves the modifiers and their plus sign.
struct TextCase {
    uint32_t code;
    const char* text;
};

TEST(HotKeyTextTest, ModifiersThenKeyName) {
    const TextCase cases[] = {
        {0x61, "Num 1"},
        {0x60, "Num 0"},
        {0x69, "Num 9"},
        {0x70, "F1"},
        {0x7B, "F12"},
        {0x41, "A"},
        {0x35, "5"},
        {0x20, "Space"},
        {0x0D, "Enter"},
        {0x1B, "ESC"},
        {0x21, "PageUp"},
        {0x22, "PageDown"},
        {0x2E, "Delete"},
        {0x6A, "Num *"},
        {0x6B, "Num +"},
        {0x6E, "Num Del"},
        {0xBC, ","},
        {(2u << 16) | 0x41, "Ctrl+A"},
        {(1u << 16) | 0x41, "Alt+A"},
        // Ctrl, Shift, Alt is the order whatever the bits' order.
        {(7u << 16) | 0x74, "Ctrl+Shift+Alt+F5"},
        {(5u << 16) | 0x26, "Shift+Alt+Up"},
        {(2u << 16) | 0xFF, "Ctrl+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv7::HotKeyText(c.code).toStdString(), c.text) << std::hex << c.code;
    }
}

}  // namespace
