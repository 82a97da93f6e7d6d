/*
 * Maps virtual key codes to X11 keysyms and their names, and sorts out the keys that need special
 * care when grabbed. Both conversions go through Lookup, which computes digits, letters, keypad
 * digits and function keys from their position in a range and searches a table for the rest. An
 * unknown key comes back as keysym 0 and a null name, and callers must test for that.
 */
#include "library/hotkeys/X11KeyMap.h"

namespace qv7 {
namespace {

struct KeysymEntry {
    unsigned vk;
    uint32_t keysym;
    const char* name;
};

// Keys outside the ranges that map by arithmetic (digits, letters, keypad digits, F1-F24).
constexpr KeysymEntry kNamedKeys[] = {
    {0x08, 0xff08, "BackSpace"},
    {0x09, 0xff09, "Tab"},
    {0x0C, 0xff0b, "Clear"},
    {0x0D, 0xff0d, "Return"},
    {0x13, 0xff13, "Pause"},
    {0x14, 0xffe5, "Caps_Lock"},
    {0x1B, 0xff1b, "Escape"},
    {0x20, 0x0020, "space"},
    {0x21, 0xff55, "Prior"},
    {0x22, 0xff56, "Next"},
    {0x23, 0xff57, "End"},
    {0x24, 0xff50, "Home"},
    {0x25, 0xff51, "Left"},
    {0x26, 0xff52, "Up"},
    {0x27, 0xff53, "Right"},
    {0x28, 0xff54, "Down"},
    {0x2C, 0xff61, "Print"},
    {0x2D, 0xff63, "Insert"},
    {0x2E, 0xffff, "Delete"},
    {0x2F, 0xff6a, "Help"},
    {0x5D, 0xff67, "Menu"},
    {0x6A, 0xffaa, "KP_Multiply"},
    {0x6B, 0xffab, "KP_Add"},
    {0x6D, 0xffad, "KP_Subtract"},
    {0x6E, 0xffae, "KP_Decimal"},
    {0x6F, 0xffaf, "KP_Divide"},
    {0x90, 0xff7f, "Num_Lock"},
    {0x91, 0xff14, "Scroll_Lock"},
    // The media keys of multimedia keyboards.
    {0xAD, 0x1008ff12, "XF86AudioMute"},
    {0xAE, 0x1008ff11, "XF86AudioLowerVolume"},
    {0xAF, 0x1008ff13, "XF86AudioRaiseVolume"},
    {0xB0, 0x1008ff17, "XF86AudioNext"},
    {0xB1, 0x1008ff16, "XF86AudioPrev"},
    {0xB2, 0x1008ff15, "XF86AudioStop"},
    {0xB3, 0x1008ff14, "XF86AudioPlay"},
    // The OEM punctuation keys of a US layout.
    {0xBA, 0x003b, "semicolon"},
    {0xBB, 0x003d, "equal"},
    {0xBC, 0x002c, "comma"},
    {0xBD, 0x002d, "minus"},
    {0xBE, 0x002e, "period"},
    {0xBF, 0x002f, "slash"},
    {0xC0, 0x0060, "grave"},
    {0xDB, 0x005b, "bracketleft"},
    {0xDC, 0x005c, "backslash"},
    {0xDD, 0x005d, "bracketright"},
    {0xDE, 0x0027, "apostrophe"},
};

// The name arrays are indexed by distance from the start of a range, so their order and length
// must match the bounds tested in Lookup.
constexpr const char* kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kKeypadNames[] = {"KP_0", "KP_1", "KP_2", "KP_3", "KP_4",
                                        "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"};
constexpr const char* kLetterNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                        "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr const char* kFunctionNames[] = {
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

// For example, 0x43 is 2 past 0x41 and gives keysym 0x63, "c"; 0x74 is 4 past 0x70 and gives
// 0xffc2, "F5". Letters map to the lower-case keysym, with Shift left to the modifiers.
KeysymEntry Lookup(unsigned vk) {
    if (vk >= 0x30 && vk <= 0x39) {
        return {vk, 0x30 + (vk - 0x30), kDigitNames[vk - 0x30]};
    }
    if (vk >= 0x41 && vk <= 0x5A) {
        return {vk, 0x61 + (vk - 0x41), kLetterNames[vk - 0x41]};
    }
    if (vk >= 0x60 && vk <= 0x69) {
        return {vk, 0xffb0 + (vk - 0x60), kKeypadNames[vk - 0x60]};
    }
    if (vk >= 0x70 && vk <= 0x87) {
        return {vk, 0xffbe + (vk - 0x70), kFunctionNames[vk - 0x70]};
    }
    for (const KeysymEntry& e : kNamedKeys) {
        if (e.vk == vk) {
            return e;
        }
    }
    return {vk, 0, nullptr};
}

}  // namespace

uint32_t VirtualKeyToKeysym(unsigned vk) {
    return Lookup(vk).keysym;
}

// The name points to a string literal, so it stays valid after the entry that Lookup returned is
// gone.
const char* VirtualKeyToKeysymName(unsigned vk) {
    return Lookup(vk).name;
}

// The keypad digits and the decimal key give these keysyms only with Num Lock on; otherwise they
// act as Home, arrows, Delete and the like.
bool VirtualKeyNeedsNumLock(unsigned vk) {
    return (vk >= 0x60 && vk <= 0x69) || vk == 0x6E;
}

// 0x6C lies inside the range but has no entry in kNamedKeys, so it is left out.
bool VirtualKeyIsKeypad(unsigned vk) {
    return (vk >= 0x60 && vk <= 0x6F && vk != 0x6C);
}

// Scroll Lock (0x91) is not counted here and can be registered like an ordinary key.
bool VirtualKeyIsLock(unsigned vk) {
    return vk == 0x14 || vk == 0x90;
}

}  // namespace qv7
