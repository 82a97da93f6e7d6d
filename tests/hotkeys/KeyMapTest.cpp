// Virtual keys in the forms the desktops take: X11 keysyms (checked against the X11 headers),
// the portal's trigger syntax, Qt's key combination numbers.
#include "library/hotkeys/GlobalHotKeys.h"
#include "library/hotkeys/PortalTrigger.h"
#include "library/hotkeys/X11KeyMap.h"

#include <gtest/gtest.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

#include <string>

namespace {

// The keysym number and its name come from two functions, so each row checks that they agree on
// the same key. Letters map to the lower-case keysym, as 0x41 to XK_a, because that is what the
// key gives without Shift.
TEST(KeyMapTest, VirtualKeysMapToTheirKeysymsAndNames) {
    struct Case {
        unsigned vk;
        uint32_t keysym;
        const char* name;
    };
    const Case cases[] = {
        {0x30, XK_0, "0"},
        {0x39, XK_9, "9"},
        {0x41, XK_a, "a"},
        {0x5A, XK_z, "z"},
        {0x60, XK_KP_0, "KP_0"},
        {0x61, XK_KP_1, "KP_1"},
        {0x69, XK_KP_9, "KP_9"},
        {0x70, XK_F1, "F1"},
        {0x7B, XK_F12, "F12"},
        {0x87, XK_F24, "F24"},
        {0x08, XK_BackSpace, "BackSpace"},
        {0x0C, XK_Clear, "Clear"},
        {0x0D, XK_Return, "Return"},
        {0x13, XK_Pause, "Pause"},
        {0x20, XK_space, "space"},
        {0x21, XK_Prior, "Prior"},
        {0x2C, XK_Print, "Print"},
        {0x2E, XK_Delete, "Delete"},
        {0x2F, XK_Help, "Help"},
        {0x5D, XK_Menu, "Menu"},
        {0x6A, XK_KP_Multiply, "KP_Multiply"},
        {0x6E, XK_KP_Decimal, "KP_Decimal"},
        {0x6F, XK_KP_Divide, "KP_Divide"},
        {0x91, XK_Scroll_Lock, "Scroll_Lock"},
        {0xAD, XF86XK_AudioMute, "XF86AudioMute"},
        {0xAE, XF86XK_AudioLowerVolume, "XF86AudioLowerVolume"},
        {0xAF, XF86XK_AudioRaiseVolume, "XF86AudioRaiseVolume"},
        {0xB0, XF86XK_AudioNext, "XF86AudioNext"},
        {0xB1, XF86XK_AudioPrev, "XF86AudioPrev"},
        {0xB2, XF86XK_AudioStop, "XF86AudioStop"},
        {0xB3, XF86XK_AudioPlay, "XF86AudioPlay"},
        {0xBA, XK_semicolon, "semicolon"},
        {0xDE, XK_apostrophe, "apostrophe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qv7::VirtualKeyToKeysym(c.vk), c.keysym);
        // A missing name ends the test here, before the text is compared.
        ASSERT_NE(qv7::VirtualKeyToKeysymName(c.vk), nullptr);
        EXPECT_STREQ(qv7::VirtualKeyToKeysymName(c.vk), c.name);
    }
    // Codes at the edges of the table: 0x6C is the gap between the keypad's + and -, 0x88 comes
    // right after F24, and 0x10000 does not fit in 16 bits. Unknown keys give 0 and a null name,
    // so callers must check before using the name.
    for (unsigned unknown : {0x00u, 0x6Cu, 0x88u, 0xFFu, 0x10000u}) {
        EXPECT_EQ(qv7::VirtualKeyToKeysym(unknown), 0u) << unknown;
        EXPECT_EQ(qv7::VirtualKeyToKeysymName(unknown), nullptr) << unknown;
    }
}

TEST(KeyMapTest, KeypadAndLockKeys) {
    // All sixteen codes from 0x60 to 0x6F are keypad keys except 0x6C, which has no keysym either.
    for (unsigned vk = 0x60; vk <= 0x6F; ++vk) {
        EXPECT_EQ(qv7::VirtualKeyIsKeypad(vk), vk != 0x6C) << vk;
    }
    // The 1 of the top row is not a keypad key, though it types the same digit as 0x61.
    EXPECT_FALSE(qv7::VirtualKeyIsKeypad(0x31));
    EXPECT_TRUE(qv7::VirtualKeyIsLock(0x14));
    EXPECT_TRUE(qv7::VirtualKeyIsLock(0x90));
    EXPECT_FALSE(qv7::VirtualKeyIsLock(0x91)) << "Scroll Lock locks nothing the desktop needs";
}

// Both forms are made from the same modifiers and key. The trigger lists modifiers in a fixed
// order, whatever order they were combined in: Alt and Shift with 0x20 give SHIFT+ALT+space.
TEST(KeyMapTest, PortalTriggersAndQtCombinations) {
    using qv7::kModAlt;
    using qv7::kModControl;
    using qv7::kModShift;
    using qv7::kModWin;
    struct Case {
        unsigned modifiers;
        unsigned vk;
        const char* trigger;
        int qt;
    };
    // Qt tells keypad keys apart by a modifier, so 0x61 yields KeypadModifier with Key_1 though no
    // modifier was asked for. Key 0xFF has no equivalent and gives the combination 0, even though
    // Control was asked for: the modifiers are not returned alone.
    const Case cases[] = {
        {kModControl | kModShift, 0x78, "CTRL+SHIFT+F9",
         int(Qt::ControlModifier | Qt::ShiftModifier) | Qt::Key_F9},
        {0, 0x61, "KP_1", int(Qt::KeypadModifier) | Qt::Key_1},
        {kModAlt | kModShift, 0x20, "SHIFT+ALT+space",
         int(Qt::AltModifier | Qt::ShiftModifier) | Qt::Key_Space},
        {kModControl | kModAlt, 0x41, "CTRL+ALT+a", int(Qt::ControlModifier | Qt::AltModifier) | Qt::Key_A},
        {kModWin, 0x74, "LOGO+F5", int(Qt::MetaModifier) | Qt::Key_F5},
        {kModControl, 0xAD, "CTRL+XF86AudioMute", int(Qt::ControlModifier) | Qt::Key_VolumeMute},
        {kModControl, 0xFF, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        EXPECT_EQ(qv7::PortalTrigger(c.modifiers, c.vk).toStdString(), std::string(c.trigger));
        EXPECT_EQ(qv7::QtKeyCombination(c.modifiers, c.vk), c.qt);
    }
}

}  // namespace
