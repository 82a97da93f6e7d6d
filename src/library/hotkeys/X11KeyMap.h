// Windows virtual-key codes, as the settings file stores hotkeys, mapped to X11 keysyms and to
// the keysym names that shortcut services take ("F5", "KP_1", "XF86AudioMute").
#pragma once

#include <cstdint>

namespace qv7 {

// The keysym of a virtual key, or 0 when this program has no X11 equivalent for it.
uint32_t VirtualKeyToKeysym(unsigned virtualKey);

// The keysym's name as xkbcommon spells it, or null when there is no keysym.
const char* VirtualKeyToKeysymName(unsigned virtualKey);

// Keypad digits and the keypad decimal point only mean themselves while Num Lock is on (with it
// off the same keys are End, Down, ...), as Windows' VK_NUMPAD0..9 and VK_DECIMAL do.
bool VirtualKeyNeedsNumLock(unsigned virtualKey);

// The keys of the numeric keypad (digits, operators, decimal point).
bool VirtualKeyIsKeypad(unsigned virtualKey);

// Caps Lock, Num Lock: grabbing them would take the lock itself from the desktop.
bool VirtualKeyIsLock(unsigned virtualKey);

}  // namespace qv7
