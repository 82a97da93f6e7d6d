/*
 * Translates between Windows virtual-key codes, Qt keys and the short texts shown for hotkeys.
 * Regular ranges (digits, letters, F1 to F24, keypad digits) are computed by arithmetic; the rest
 * goes through constant tables. kKeys serves three lookups: code to name, Qt key to code and code
 * to Qt key. Since several codes share one Qt key, VkFromQtKey settles those cases in steps before
 * it reaches kKeys, and the order of the steps decides the result.
 */
#include "toolkit/VirtualKeys.h"

namespace qv7 {
namespace {

// One row ties a code to its Qt key and its label. VkKeyName reads the label as Latin-1, so it has
// to stay plain ASCII or Latin-1 text.
struct KeyEntry {
    unsigned vk;
    int qtKey;
    const char* name;
};

// Keys whose virtual-key code is not their character. Order matters for VkFromQtKey only where
// two entries share a Qt key (the first wins).
constexpr KeyEntry kKeys[] = {
    {0x08, Qt::Key_Backspace, "Backspace"},
    {0x09, Qt::Key_Tab, "Tab"},
    {0x0C, Qt::Key_Clear, "Clear"},
    {0x0D, Qt::Key_Return, "Enter"},
    {0x10, Qt::Key_Shift, "Shift"},
    {0x11, Qt::Key_Control, "Ctrl"},
    {0x12, Qt::Key_Alt, "Alt"},
    {0x13, Qt::Key_Pause, "Pause"},
    {0x14, Qt::Key_CapsLock, "CapsLock"},
    {0x1B, Qt::Key_Escape, "ESC"},
    {0x20, Qt::Key_Space, "Space"},
    {0x21, Qt::Key_PageUp, "PageUp"},
    {0x22, Qt::Key_PageDown, "PageDown"},
    {0x23, Qt::Key_End, "End"},
    {0x24, Qt::Key_Home, "Home"},
    {0x25, Qt::Key_Left, "Left"},
    {0x26, Qt::Key_Up, "Up"},
    {0x27, Qt::Key_Right, "Right"},
    {0x28, Qt::Key_Down, "Down"},
    {0x2C, Qt::Key_Print, "Print"},
    {0x2D, Qt::Key_Insert, "Insert"},
    {0x2E, Qt::Key_Delete, "Delete"},
    {0x2F, Qt::Key_Help, "Help"},
    {0x5B, Qt::Key_Super_L, "Win"},
    {0x5C, Qt::Key_Super_R, "Win"},
    {0x5D, Qt::Key_Menu, "Menu"},
    {0x6A, Qt::Key_Asterisk, "Num *"},
    {0x6B, Qt::Key_Plus, "Num +"},
    {0x6D, Qt::Key_Minus, "-"},
    {0x6E, Qt::Key_Period, "Num Del"},
    {0x6F, Qt::Key_Slash, "/"},
    {0x90, Qt::Key_NumLock, "NumLock"},
    {0x91, Qt::Key_ScrollLock, "ScrollLock"},
    {0xAD, Qt::Key_VolumeMute, "Mute"},
    {0xAE, Qt::Key_VolumeDown, "VolumeDown"},
    {0xAF, Qt::Key_VolumeUp, "VolumeUp"},
    {0xB0, Qt::Key_MediaNext, "MediaNext"},
    {0xB1, Qt::Key_MediaPrevious, "MediaPrev"},
    {0xB2, Qt::Key_MediaStop, "MediaStop"},
    {0xB3, Qt::Key_MediaTogglePlayPause, "MediaPlay"},
    {0xBA, Qt::Key_Semicolon, ";"},
    {0xBB, Qt::Key_Equal, "="},
    {0xBC, Qt::Key_Comma, ","},
    {0xBD, Qt::Key_Minus, "-"},
    {0xBE, Qt::Key_Period, "."},
    {0xBF, Qt::Key_Slash, "/"},
    {0xC0, Qt::Key_QuoteLeft, "`"},
    {0xDB, Qt::Key_BracketLeft, "["},
    {0xDC, Qt::Key_Backslash, "\\"},
    {0xDD, Qt::Key_BracketRight, "]"},
    {0xDE, Qt::Key_Apostrophe, "'"},
};

// Shifted symbols of a US keyboard and the virtual key they are on.
constexpr struct {
    int qtKey;
    // A character literal works as a code because the virtual keys of the digits equal their ASCII
    // values: '1' is 0x31.
    unsigned vk;
} kShifted[] = {
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Underscore, 0xBD}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_Colon, 0xBA},     {Qt::Key_QuoteDbl, 0xDE},   {Qt::Key_Less, 0xBC},
    {Qt::Key_Greater, 0xBE},   {Qt::Key_Question, 0xBF},   {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_Backtab, 0x09},
};

// Main-keyboard punctuation (no keypad modifier) that shares a Qt key with a keypad entry.
unsigned MainPunctuationVk(int qtKey) {
    // Without this step the keypad rows of kKeys would win: Qt::Key_Minus is met there first at
    // 0x6D, while the main key is 0xBD. A result of 0 tells VkFromQtKey to go on searching.
    switch (qtKey) {
        case Qt::Key_Minus:
            return 0xBD;
        case Qt::Key_Period:
            return 0xBE;
        case Qt::Key_Slash:
            return 0xBF;
        case Qt::Key_Plus:
            return 0xBB;  // Shift+= on a US keyboard
        case Qt::Key_Asterisk:
            return '8';
        default:
            return 0;
    }
}

}  // namespace

QString VkKeyName(unsigned vk) {
    if (vk >= 0x60 && vk <= 0x69) {
        return QStringLiteral("Num %1").arg(vk - 0x60);
    }
    // F1 sits at 0x70, so 0x74 gives 0x74 - 0x70 + 1 = 5, "F5", and the last code, 0x87, gives
    // "F24".
    if (vk >= 0x70 && vk <= 0x87) {
        return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    }
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return QString(QChar(static_cast<char16_t>(vk)));
    }
    for (const KeyEntry& e : kKeys) {
        if (e.vk == vk) {
            return QString::fromLatin1(e.name);
        }
    }
    return QString();
}

QString HotKeyText(uint32_t code) {
    if (code == 0) {
        return QString();
    }
    // Code 0x00060041 has modifiers 6 (2 | 4) and key 0x41, which reads "Ctrl+Shift+A". Modifier
    // bits other than the three tested add nothing to the text.
    const unsigned mods = HotKeyModifiers(code);
    QString text;
    if (mods & kHotKeyModCtrl) {
        text += QStringLiteral("Ctrl+");
    }
    if (mods & kHotKeyModShift) {
        text += QStringLiteral("Shift+");
    }
    if (mods & kHotKeyModAlt) {
        text += QStringLiteral("Alt+");
    }
    return text + VkKeyName(HotKeyVk(code));
}

int VkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    // The keypad goes first because Qt reports the same key for both places: Qt::Key_5 is 0x65
    // with the keypad modifier and 0x35 without it.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            return vk::kNumpad0 + (qtKey - Qt::Key_0);
        }
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return vk::kMultiply;
            case Qt::Key_Plus:
                return vk::kAdd;
            case Qt::Key_Minus:
                return vk::kSubtract;
            // Some keyboard layouts have a comma on the keypad's decimal key, so both characters
            // stand for that one key.
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return vk::kDecimal;
            case Qt::Key_Slash:
                return vk::kDivide;
            case Qt::Key_Enter:
                return vk::kReturn;
            default:
                break;  // keypad navigation keys (Num Lock off) are the ordinary keys
        }
    }
    // kKeys lists only Qt::Key_Return, so Enter is folded into it here, also when it comes without
    // the keypad modifier.
    if (qtKey == Qt::Key_Enter) {
        return vk::kReturn;
    }
    // Qt gives digits and upper-case letters their ASCII values, as Windows does, so the key is
    // its own code: Qt::Key_A is 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return vk::kF1 + (qtKey - Qt::Key_F1);
    }
    if (const unsigned main = MainPunctuationVk(qtKey)) {
        return static_cast<int>(main);
    }
    // Qt reports Shift+Tab as Backtab, which ends up at Tab's 0x09 here.
    for (const auto& s : kShifted) {
        if (s.qtKey == qtKey) {
            return static_cast<int>(s.vk);
        }
    }
    // kKeys knows only the Super keys, so Meta is mapped by hand to the left one.
    // QtKeyFromVk(0x5B) answers Key_Super_L, so Meta does not survive a round trip.
    if (qtKey == Qt::Key_Meta) {
        return 0x5B;
    }
    for (const KeyEntry& e : kKeys) {
        if (e.qtKey == qtKey) {
            return static_cast<int>(e.vk);
        }
    }
    return 0;
}

int QtKeyFromVk(unsigned vkCode, bool* keypad) {
    bool pad = false;
    int key = 0;
    if (vkCode >= 0x60 && vkCode <= 0x69) {
        pad = true;
        key = Qt::Key_0 + static_cast<int>(vkCode - 0x60);
    } else if (vkCode >= 0x6A && vkCode <= 0x6F && vkCode != 0x6C) {
        pad = true;
        // The condition leaves out 0x6C; the 0 in its slot only keeps the indexes aligned: 0x6D -
        // 0x6A = 3 reaches Qt::Key_Minus.
        const int keys[] = {Qt::Key_Asterisk, Qt::Key_Plus,   0,
                            Qt::Key_Minus,    Qt::Key_Period, Qt::Key_Slash};
        key = keys[vkCode - 0x6A];
    } else if ((vkCode >= '0' && vkCode <= '9') || (vkCode >= 'A' && vkCode <= 'Z')) {
        key = static_cast<int>(vkCode);
    } else if (vkCode >= 0x70 && vkCode <= 0x87) {
        key = Qt::Key_F1 + static_cast<int>(vkCode - 0x70);
    } else {
        // The keypad rows of kKeys were answered above, so a match here is right to leave `pad`
        // false.
        for (const KeyEntry& e : kKeys) {
            if (e.vk == vkCode) {
                key = e.qtKey;
                break;
            }
        }
    }
    if (keypad) {
        *keypad = pad;
    }
    return key;
}

bool IsModifierVk(unsigned vkCode) {
    // 0xA0 to 0xA5 are the separate left and right codes of Shift, Ctrl and Alt. They have no row
    // in kKeys, so VkKeyName gives them no name.
    return vkCode == vk::kShift || vkCode == vk::kControl || vkCode == vk::kMenu ||
           vkCode == 0x5B || vkCode == 0x5C || (vkCode >= 0xA0 && vkCode <= 0xA5);
}

}  // namespace qv7
