// Virtual-key names and codes, and the hotkey capture control.
#include "ToolkitFixture.h"

#include "toolkit/HotKeyCtrl.h"
#include "toolkit/VirtualKeys.h"

#include <QTest>

namespace qv7::test {
namespace {

// A hotkey travels as one number, the virtual key in the low 16 bits and the modifier bits above
// them, and these tests check that number on its way between Qt key events, the packed code and
// its text. Two tests run tables through the free conversion functions. The third sends key events
// to a shown control, then sets codes from the program, and reads both back. The control is one
// object throughout that test, so what its later checks expect depends on the steps before them.
class HotKeyTest : public ToolkitTest {};

TEST_F(HotKeyTest, KeyNamesAsTheHotkeyTextsSpellThem) {
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {0x61, "Num 1"},
        {0x60, "Num 0"},
        {0x69, "Num 9"},
        {0x70, "F1"},
        {0x7B, "F12"},
        {'A', "A"},
        {'7', "7"},
        {0x20, "Space"},
        {0x0D, "Enter"},
        {0x1B, "ESC"},
        {0x24, "Home"},
        {0x23, "End"},
        {0x21, "PageUp"},
        {0x22, "PageDown"},
        {0x25, "Left"},
        {0x27, "Right"},
        {0x26, "Up"},
        {0x28, "Down"},
        {0x2D, "Insert"},
        {0x2E, "Delete"},
        {0x2C, "Print"},
        {0x6A, "Num *"},
        {0x6B, "Num +"},
        {0x6E, "Num Del"},
        {0xBC, ","},
        {0xDE, "'"},
        {MakeHotKeyCode('A', kHotKeyModCtrl), "Ctrl+A"},
        {MakeHotKeyCode(0x74, kHotKeyModAlt | kHotKeyModShift | kHotKeyModCtrl),
         "Ctrl+Shift+Alt+F5"},
        {MakeHotKeyCode(0x61, kHotKeyModShift), "Shift+Num 1"},
        {MakeHotKeyCode(0, kHotKeyModCtrl), "Ctrl+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HotKeyText(c.code), QString::fromLatin1(c.text));
    }
    // The high half, 6, is Ctrl (2) plus Shift (4), the low half is the key 0x41; the capture test
    // below expects the same bits for Ctrl+Shift+F5.
    EXPECT_EQ(HotKeyVk(0x00060041), 0x41u);
    EXPECT_EQ(HotKeyModifiers(0x00060041), 6u);
}

TEST_F(HotKeyTest, QtKeysAndVirtualKeys) {
    // The keypad modifier chooses between keys that share a Qt code: Key_1 is 0x61 with it and '1'
    // without, Key_Minus 0x6D or 0xBD. A key such as End has one code either way.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {
        {Qt::Key_1, Qt::KeypadModifier, 0x61},      {Qt::Key_1, Qt::NoModifier, '1'},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},  // Shift+1 on a US keyboard
        {Qt::Key_A, Qt::ControlModifier, 'A'},      {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},   {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},      {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_End, Qt::KeypadModifier, 0x23},  // keypad with Num Lock off
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},  {Qt::Key_F5, Qt::NoModifier, 0x74},
        {Qt::Key_Space, Qt::NoModifier, 0x20},      {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09}, {Qt::Key_Control, Qt::ControlModifier, 0x11},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(VkFromQtKey(c.qtKey, c.mods), c.vk);
    }
    // Back again for every key the hotkeys can hold.
    for (unsigned v : {0x61u, 0x6Au, 0x70u, 0x41u, 0x35u, 0x20u, 0x2Eu, 0x21u, 0xBCu}) {
        // The keypad flag has to go back in with the key: 0x61 returns as a digit key plus the
        // flag, and without the flag the second conversion would yield '1' (0x31) instead.
        bool keypad = false;
        const int key = QtKeyFromVk(v, &keypad);
        ASSERT_NE(key, 0) << v;
        EXPECT_EQ(VkFromQtKey(key, keypad ? Qt::KeypadModifier : Qt::NoModifier),
                  static_cast<int>(v));
    }
    EXPECT_TRUE(IsModifierVk(0x10));
    EXPECT_FALSE(IsModifierVk(0x41));
}

TEST_F(HotKeyTest, TheControlCapturesKeysAndGivesTheirCode) {
    SHotKeyCtrl ctrl;
    ctrl.resize(296, 28);
    ctrl.show();
    EXPECT_EQ(ctrl.DisplayText(), QStringLiteral("无"));
    int changes = 0;
    ctrl.SubscribeEvent(kEvtTextChanged, [&](SEvent&) {
        ++changes;
        return true;
    });
    // Plain Backspace clears the hotkey to code 0, while Ctrl+Backspace is captured like other
    // keys. The clearing row follows Alt+A so that there is something to clear.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        uint32_t code;
        const char* text;
    } cases[] = {
        {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, 0x00060074, "Ctrl+Shift+F5"},
        {Qt::Key_1, Qt::KeypadModifier, 0x61, "Num 1"},
        {Qt::Key_A, Qt::AltModifier, 0x00010041, "Alt+A"},
        {Qt::Key_Backspace, Qt::NoModifier, 0, "无"},
        {Qt::Key_Backspace, Qt::ControlModifier, 0x00020008, "Ctrl+Backspace"},
        {Qt::Key_Space, Qt::NoModifier, 0x20, "Space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QTest::keyPress(&ctrl, c.key, c.mods);
        // Code and text are read after the release, so the captured key must outlast it.
        QTest::keyRelease(&ctrl, c.key, c.mods);
        EXPECT_EQ(ctrl.HotKeyCode(), c.code);
        EXPECT_EQ(ctrl.DisplayText(), QString::fromUtf8(c.text));
    }
    // Six rows, each giving a code different from the one before, make six events: one for each
    // press and none for a release.
    EXPECT_EQ(changes, 6);
    // Modifiers alone show while held and change nothing.
    QTest::keyPress(&ctrl, Qt::Key_Control, Qt::ControlModifier);
    // "Ctrl+" is only a display state; once the key is up, the text returns to Space, the last row
    // captured above.
    EXPECT_EQ(ctrl.DisplayText(), QStringLiteral("Ctrl+"));
    QTest::keyRelease(&ctrl, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(ctrl.DisplayText(), QStringLiteral("Space"));
    EXPECT_EQ(ctrl.HotKeyCode(), 0x20u);

    ctrl.SetHotKey(0x61, kHotKeyModCtrl);
    unsigned vk = 0;
    unsigned mods = 0;
    ctrl.GetHotKey(&vk, &mods);
    EXPECT_EQ(vk, 0x61u);
    EXPECT_EQ(mods, kHotKeyModCtrl);
    EXPECT_EQ(ctrl.HotKeyTextOf(), QStringLiteral("Ctrl+Num 1"));
    // Unknown modifier bits and a missing key make no hotkey.
    ctrl.SetHotKeyCode(0x00080041);
    // Bit 8 lies outside Alt (1), Ctrl (2) and Shift (4), so it is dropped and the key 0x41 stays.
    EXPECT_EQ(ctrl.HotKeyCode(), 0x41u);
    ctrl.SetHotKeyCode(0x00020000);
    EXPECT_EQ(ctrl.HotKeyCode(), 0u);
    // With no hotkey this text is empty, unlike the display text, which then shows a word for
    // "none".
    EXPECT_EQ(ctrl.HotKeyTextOf(), QString());
    EXPECT_EQ(changes, 6);  // code set by the program raises nothing
}

}  // namespace
}  // namespace qv7::test
