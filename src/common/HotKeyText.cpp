/*
 * Turns a packed hotkey code into the text shown for it. HotKeyText splits the code, writes a
 * prefix for each modifier bit it knows and leaves the key to VirtualKeyName, which computes the
 * names of the regular key ranges and looks up the others in a switch. Neither function keeps
 * state or reports an error: a key without a name simply adds no text.
 */
#include "common/HotKeyText.h"

namespace qv7 {

QString VirtualKeyName(unsigned vk) {
    // The offset in the range is the digit: 0x65 - 0x60 = 5 gives "Num 5".
    if (vk >= 0x60 && vk <= 0x69) {
        return QStringLiteral("Num %1").arg(vk - 0x60);
    }
    // Counts from one: 0x70 gives "F1", and the last code, 0x87, gives 0x17 + 1 = "F24".
    if (vk >= 0x70 && vk <= 0x87) {
        return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    }
    // In these two ranges the key code equals the character code, so 0x41 becomes "A"; letters
    // therefore come out as capitals.
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) {
        return QString(QChar(static_cast<char16_t>(vk)));
    }
    switch (vk) {
        case 0x20:
            return QStringLiteral("Space");
        case 0x0D:
            return QStringLiteral("Enter");
        case 0x1B:
            return QStringLiteral("ESC");
        case 0x24:
            return QStringLiteral("Home");
        case 0x23:
            return QStringLiteral("End");
        case 0x21:
            return QStringLiteral("PageUp");
        case 0x22:
            return QStringLiteral("PageDown");
        case 0x25:
            return QStringLiteral("Left");
        case 0x27:
            return QStringLiteral("Right");
        case 0x26:
            return QStringLiteral("Up");
        case 0x28:
            return QStringLiteral("Down");
        case 0x2D:
            return QStringLiteral("Insert");
        case 0x2E:
            return QStringLiteral("Delete");
        case 0x2C:
            return QStringLiteral("Print");
        case 0x6A:
            return QStringLiteral("Num *");
        case 0x6B:
            return QStringLiteral("Num +");
        case 0x6E:
            return QStringLiteral("Num Del");
        // Other keys show the character a US layout puts on them.
        case 0x6D:
            // The same text as for 0xBD, just as 0x6F and 0xBF share "/", so a name cannot be
            // turned back into a single code.
            return QStringLiteral("-");
        case 0x6F:
            return QStringLiteral("/");
        case 0xBA:
            return QStringLiteral(";");
        case 0xBB:
            return QStringLiteral("=");
        case 0xBC:
            return QStringLiteral(",");
        case 0xBD:
            return QStringLiteral("-");
        case 0xBE:
            return QStringLiteral(".");
        case 0xBF:
            return QStringLiteral("/");
        case 0xC0:
            return QStringLiteral("`");
        case 0xDB:
            return QStringLiteral("[");
        case 0xDC:
            return QStringLiteral("\\");
        case 0xDD:
            return QStringLiteral("]");
        case 0xDE:
            return QStringLiteral("'");
        default:
            return QString();
    }
}

QString HotKeyText(uint32_t code) {
    // For example 0x00060041 has modifiers 6 = 2 + 4 and key 0x41, which gives "Ctrl+Shift+A".
    // Bits other than the three tested below are ignored.
    const unsigned modifiers = code >> 16;
    QString text;
    if (modifiers & 2) {
        text += QStringLiteral("Ctrl+");
    }
    if (modifiers & 4) {
        text += QStringLiteral("Shift+");
    }
    if (modifiers & 1) {
        text += QStringLiteral("Alt+");
    }
    // With an unnamed key only the prefixes remain: 0x00020000 gives "Ctrl+", and code 0 gives an
    // empty string.
    return text + VirtualKeyName(code & 0xFFFF);
}

}  // namespace qv7
