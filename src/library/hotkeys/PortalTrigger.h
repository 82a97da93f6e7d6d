// Hotkey codes in the forms the desktop's shortcut services take: the trigger syntax of the
// GlobalShortcuts portal ("CTRL+SHIFT+F9", "KP_1") and the key combination number of Qt, which
// KDE's shortcut daemon stores. Pure functions, any thread.
#pragma once

#include <QString>

namespace qv7 {

// Upper-case modifiers (CTRL, SHIFT, ALT, LOGO) joined by "+" before the key's keysym name;
// empty when the key has no keysym name.
QString PortalTrigger(unsigned modifiers, unsigned virtualKey);

// The combination as Qt numbers it (modifier bits | Qt::Key), 0 when the key has no Qt key.
int QtKeyCombination(unsigned modifiers, unsigned virtualKey);

}  // namespace qv7
