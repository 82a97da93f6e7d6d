// How a hotkey is written on screen: "Ctrl+", "Shift+", "Alt+" (in that order, for the modifiers
// present) and then the key's name, "Num 1", "F5", "A", "Space", ...
#pragma once

#include <cstdint>

#include <QString>

namespace qv7 {

// `code`: the Windows virtual-key code in the low 16 bits, the modifiers (1 Alt, 2 Ctrl, 4 Shift)
// in the high 16 bits, as the settings file stores hotkeys.
QString HotKeyText(uint32_t code);

// The name of one virtual key without modifiers; empty for a key without a name or character.
QString VirtualKeyName(unsigned virtualKey);

}  // namespace qv7
