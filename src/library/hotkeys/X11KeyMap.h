// Windows virtual-key codes, as the settings file stores hotkeys, mapped to X11 keysyms.
#pragma once

#include <cstdint>

namespace qv7 {

// The keysym of a virtual key, or 0 when this program has no X11 equivalent for it.
uint32_t VirtualKeyToKeysym(unsigned virtualKey);

// Keypad digits and the keypad decimal point only mean themselves while Num Lock is on (with it
// off the same keys are End, Down, ...), as Windows' VK_NUMPAD0..9 and VK_DECIMAL do.
bool VirtualKeyNeedsNumLock(unsigned virtualKey);

}  // namespace qv7
