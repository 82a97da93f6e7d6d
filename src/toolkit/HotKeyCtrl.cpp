/*
 * Captures a key combination into one packed code and draws its name. A key press either updates
 * the held modifiers, which are only displayed, or stores a finished code, drops the held
 * modifiers and raises the change event. DisplayText chooses between these two states and
 * DrawContent paints its result. A code set by the program goes through SetHotKeyCode, which
 * raises no event.
 */
#include "toolkit/HotKeyCtrl.h"

#include "toolkit/VirtualKeys.h"

#include <QKeyEvent>
#include <QPainter>

namespace qv7 {

SHotKeyCtrl::SHotKeyCtrl(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("hotkey"));
    m_focusable = true;
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

void SHotKeyCtrl::SetHotKey(unsigned vk, unsigned modifiers) {
    SetHotKeyCode(MakeHotKeyCode(vk, modifiers));
}

void SHotKeyCtrl::GetHotKey(unsigned* vk, unsigned* modifiers) const {
    if (vk) {
        *vk = HotKeyVk(m_code);
    }
    if (modifiers) {
        *modifiers = HotKeyModifiers(m_code);
    }
}

void SHotKeyCtrl::SetHotKeyCode(uint32_t code) {
    // Only the three modifier bits mean something; a key of 0 with modifiers is no hotkey.
    const unsigned mods =
        HotKeyModifiers(code) & (kHotKeyModAlt | kHotKeyModCtrl | kHotKeyModShift);
    // A key of 0 collapses the whole code to 0, so a non-zero `m_code` is enough to tell that a
    // hotkey is set.
    m_code = HotKeyVk(code) == 0 ? 0 : MakeHotKeyCode(HotKeyVk(code), mods);
    // Held modifiers would otherwise go on hiding the new code in DisplayText.
    m_pending = 0;
    update();
}

QString SHotKeyCtrl::HotKeyTextOf() const {
    return HotKeyText(m_code);
}

QString SHotKeyCtrl::DisplayText() const {
    // The stored code survives while modifiers are held: with Ctrl+A stored, holding Shift shows
    // Shift alone, and letting it go shows Ctrl+A again.
    if (m_pending) {
        return HotKeyText(MakeHotKeyCode(0, m_pending));
    }
    return m_code ? HotKeyText(m_code) : Tr(QStringLiteral("无"));
}

namespace {

// The modifier bit of a modifier key itself: platforms differ on whether the press of Ctrl
// already carries Ctrl in its modifiers.
unsigned OwnModifier(int vkCode) {
    switch (vkCode) {
        case vk::kControl:
            return kHotKeyModCtrl;
        case vk::kShift:
            return kHotKeyModShift;
        case vk::kMenu:
            return kHotKeyModAlt;
        default:
            return 0;
    }
}

}  // namespace

unsigned SHotKeyCtrl::ModifiersOf(Qt::KeyboardModifiers mods) {
    return ((mods & Qt::AltModifier) ? kHotKeyModAlt : 0) |
           ((mods & Qt::ControlModifier) ? kHotKeyModCtrl : 0) |
           ((mods & Qt::ShiftModifier) ? kHotKeyModShift : 0);
}

void SHotKeyCtrl::keyPressEvent(QKeyEvent* event) {
    const unsigned mods = ModifiersOf(event->modifiers());
    // Enter and Escape alone answer the dialog the control sits in: they are no hotkeys.
    if (mods == 0 && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                      event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    const int vk = VkFromQtKey(event->key(), event->modifiers());
    event->accept();
    // A key without a virtual-key code is handled like a modifier: the stored code stays.
    if (vk == 0 || IsModifierVk(static_cast<unsigned>(vk))) {
        m_pending = mods | OwnModifier(vk);
        update();
        return;
    }
    const uint32_t old = m_code;
    m_pending = 0;
    // 0x08 is Backspace; together with a modifier it is stored like other keys.
    m_code = (vk == 0x08 && mods == 0) ? 0 : MakeHotKeyCode(static_cast<unsigned>(vk), mods);
    update();
    // Pressing the stored combination again, or Backspace on an empty control, raises nothing.
    if (m_code != old) {
        EventTextChanged evt(this);
        FireEvent(evt);
    }
}

void SHotKeyCtrl::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // After a finished combination this is 0, so letting its keys go one by one does not bring the
    // modifiers back.
    if (m_pending) {
        const int vk = VkFromQtKey(event->key(), event->modifiers());
        // The event may still report the modifier being released, so its own bit is masked off:
        // Ctrl+Shift (6) minus Ctrl (2) leaves Shift (4).
        m_pending = ModifiersOf(event->modifiers()) & ~OwnModifier(vk);
        update();
    }
}

void SHotKeyCtrl::focusOutEvent(QFocusEvent* event) {
    // A key released after the focus has gone is not reported here, so its modifier would stay
    // displayed.
    m_pending = 0;
    SWindow::focusOutEvent(event);
}

QSize SHotKeyCtrl::GetDesiredSize(int widthHint, int heightHint) {
    Q_UNUSED(widthHint);
    Q_UNUSED(heightHint);
    // A fixed long sample keeps the size independent of the captured key.
    const QSize t = MeasureText(QStringLiteral("Ctrl+Shift+Alt+PageDown"), -1);
    const QMargins& m = Style().margin;
    const QMargins& in = Style().inset;
    return QSize(t.width() + m.left() + m.right() + in.left() + in.right(),
                 t.height() + m.top() + m.bottom() + in.top() + in.bottom());
}

void SHotKeyCtrl::DrawContent(QPainter& p) {
    const QRect rc = GetTextRect();
    const QString text = DisplayText();
    DrawText(p, text, rc, Style().textMode);
    if (hasFocus()) {
        // A caret after the text says where the keys go.
        const QFontMetrics fm(TextFont());
        // Text wider than the rectangle leaves the caret on its last pixel column.
        const int x = rc.x() + qMin(fm.horizontalAdvance(text) + 1, rc.width() - 1);
        const int h = fm.height();
        const int y = rc.y() + (rc.height() - h) / 2;
        p.fillRect(QRect(x, y, 1, h), TextColor());
    }
}

}  // namespace qv7
