// Windows virtual-key codes: their names as the hotkey texts show them, and the mapping to and
// from Qt keys. Pure functions, no state; any thread.
//
// Hotkey code: virtual key in the low 16 bits, modifiers in the high 16 bits (1 Alt, 2 Ctrl,
// 4 Shift), the form the settings file stores.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

namespace qv7 {

inline constexpr unsigned kHotKeyModAlt = 1;
inline constexpr unsigned kHotKeyModCtrl = 2;
inline constexpr unsigned kHotKeyModShift = 4;

inline constexpr uint32_t MakeHotKeyCode(unsigned vk, unsigned modifiers) {
    return ((modifiers & 0xffffu) << 16) | (vk & 0xffffu);
}
inline constexpr unsigned HotKeyVk(uint32_t code) {
    return code & 0xffffu;
}
inline constexpr unsigned HotKeyModifiers(uint32_t code) {
    return code >> 16;
}

// Some virtual keys by name.
namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;  // Page Up
inline constexpr int kNext = 0x22;   // Page Down
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kNumpad0 = 0x60;
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E;
inline constexpr int kDivide = 0x6F;
inline constexpr int kF1 = 0x70;
}  // namespace vk

// The key's name: "Num 1", "F5", "A", "7", "Space", "Enter", "ESC", "Home", "End", "PageUp",
// "PageDown", "Left", "Right", "Up", "Down", "Insert", "Delete", "Print", "Num *", "Num +",
// "Num Del", punctuation by its character on a US keyboard, a few more by name; empty for an
// unknown code.
QString VkKeyName(unsigned vk);

// "Ctrl+", "Shift+", "Alt+" (in this order) for the modifiers, then the key's name. Empty for
// code 0; only the prefixes while the key is 0.
QString HotKeyText(uint32_t code);

// The virtual key of a Qt key. Keypad keys (KeypadModifier) give the numeric-keypad codes;
// shifted symbols of a US keyboard ("!" for Shift+1) give the key they are on. 0 when there is
// no virtual key for it.
int VkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The Qt key of a virtual key; `keypad` tells whether it is a numeric-keypad key. 0 when
// unknown.
int QtKeyFromVk(unsigned vk, bool* keypad = nullptr);

// True for Shift, Ctrl, Alt and the Windows/Super keys, which never make a hotkey by themselves.
bool IsModifierVk(unsigned vk);

}  // namespace qv7
