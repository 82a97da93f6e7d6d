/*
 * Turns a virtual key and its modifier flags into two forms, text for the portal and one integer
 * in Qt's numbering. Both functions look the key up first and give an empty string or 0 when it is
 * unknown, whatever the modifiers. The lookups are separate, so having one form does not prove
 * that the other exists.
 */
#include "library/hotkeys/PortalTrigger.h"

#include "library/hotkeys/GlobalHotKeys.h"
#include "library/hotkeys/X11KeyMap.h"
#include "toolkit/VirtualKeys.h"

#include <QStringList>

namespace qv7 {

QString PortalTrigger(unsigned modifiers, unsigned virtualKey) {
    const char* name = VirtualKeyToKeysymName(virtualKey);
    if (!name) {
        return {};
    }
    QStringList parts;
    // KDE Plasma 5.27 knows these only in upper case; the portal's syntax allows it everywhere.
    if (modifiers & kModControl) {
        parts << QStringLiteral("CTRL");
    }
    if (modifiers & kModShift) {
        parts << QStringLiteral("SHIFT");
    }
    if (modifiers & kModAlt) {
        parts << QStringLiteral("ALT");
    }
    if (modifiers & kModWin) {
        parts << QStringLiteral("LOGO");
    }
    // The key goes last: Alt with 0x61 gives "ALT+KP_1".
    parts << QString::fromLatin1(name);
    return parts.join(u'+');
}

int QtKeyCombination(unsigned modifiers, unsigned virtualKey) {
    bool keypad = false;
    const int key = QtKeyFromVk(virtualKey, &keypad);
    if (key == 0) {
        return 0;
    }
    int combination = key;
    if (modifiers & kModControl) {
        combination |= Qt::ControlModifier;
    }
    if (modifiers & kModShift) {
        combination |= Qt::ShiftModifier;
    }
    if (modifiers & kModAlt) {
        combination |= Qt::AltModifier;
    }
    if (modifiers & kModWin) {
        combination |= Qt::MetaModifier;
    }
    // Qt has no separate key codes for keypad digits, so this bit tells them from the top row.
    if (keypad) {
        combination |= Qt::KeypadModifier;
    }
    return combination;
}

}  // namespace qv7
