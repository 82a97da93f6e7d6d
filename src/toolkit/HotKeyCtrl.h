// "hotkey": captures a key combination while focused and shows it as "Ctrl+", "Shift+",
// "Alt+" (in this order) and the key's name, or "无" when there is none. While only modifiers
// are held it shows them alone; Backspace without modifiers clears it. Gives and takes the
// hotkey code (virtual key in the low word, modifiers 1 Alt, 2 Ctrl, 4 Shift in the high word).
// Enter and Escape without modifiers, and Tab, are left to the dialog (accept, cancel, next
// control); with a modifier they are captured like any key.
// A change by the user raises kEvtTextChanged.
#pragma once

#include "toolkit/Window.h"

#include <cstdint>

namespace qv7 {

class SHotKeyCtrl : public SWindow {
    Q_OBJECT

public:
    explicit SHotKeyCtrl(QWidget* parent = nullptr);

    void SetHotKey(unsigned vk, unsigned modifiers);
    void GetHotKey(unsigned* vk, unsigned* modifiers) const;
    void SetHotKeyCode(uint32_t code);
    uint32_t HotKeyCode() const { return m_code; }
    // The text of the current key: empty for none.
    QString HotKeyTextOf() const;
    // What the control shows now.
    QString DisplayText() const;

    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    void DrawContent(QPainter& p) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static unsigned ModifiersOf(Qt::KeyboardModifiers mods);

    uint32_t m_code = 0;
    // Modifiers held without a key yet (0: none held).
    unsigned m_pending = 0;
};

}  // namespace qv7
