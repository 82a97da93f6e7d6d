/*
 * Implements a check box and a radio box on the window's checked state bit. BoxRect is the one
 * source of the box's place: the text, the desired size, the background and the focus mark all
 * follow from it. A click or Space changes the state through the virtual SetCheck before the
 * command is raised, so handlers read the new value. The radio box overrides SetCheck to clear its
 * group, and its input handlers only ever check, never uncheck.
 */
#include "toolkit/CheckBox.h"

#include "toolkit/Skin.h"
#include "toolkit/Values.h"

#include <QKeyEvent>
#include <QPainter>

namespace qv7 {

SCheckBox::SCheckBox(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("check"));
    Style().textMode = kTextLeft | kTextVCenter | kTextSingleLine;
}

bool SCheckBox::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"checked") {
        SetCheck(ToBool(value));
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

QRect SCheckBox::BoxRect() const {
    const QRect client = GetClientRect();
    QSize box(kDefaultBox, kDefaultBox);
    if (SSkinObj* skin = GetSkin()) {
        if (!skin->GetSkinSize().isEmpty()) {
            box = skin->GetSkinSize();
        }
    }
    // Centred vertically at the left edge: a 13 pixel box in a client area 20 high starts 3 pixels
    // down.
    return QRect(client.x(), client.y() + (client.height() - box.height()) / 2, box.width(),
                 box.height());
}

QRect SCheckBox::GetTextRect() const {
    QRect r = SWindow::GetTextRect();
    // QRect::right() is the last pixel inside, hence the + 1: a box at 0 that is 13 wide puts the
    // text at 17 plus the left inset.
    r.setLeft(BoxRect().right() + 1 + kBoxTextGap + Style().inset.left());
    return r;
}

QSize SCheckBox::GetDesiredSize(int widthHint, int heightHint) {
    const QSize box = BoxRect().size();
    const QSize text = MeasureText(GetWindowText(), -1);
    const QMargins& m = Style().margin;
    const QMargins& in = Style().inset;
    // The gap and the insets count only when there is text: a 13 wide box with 40 wide text and no
    // insets needs 57, without text just 13.
    const int w =
        box.width() + (text.width() > 0 ? kBoxTextGap + in.left() + in.right() + text.width() : 0);
    const int h = qMax(box.height(), text.height() + in.top() + in.bottom());
    Q_UNUSED(widthHint);
    Q_UNUSED(heightHint);
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

int SCheckBox::SkinStateIndex() const {
    const unsigned s = GetState();
    // Checked and hovered gives 5; checked and disabled gives 7, whatever the pushed and hover
    // bits say.
    const int base = (s & kStateChecked) ? 4 : 0;
    if (IsDisabled(true)) {
        return base + 3;
    }
    if (s & kStatePushed) {
        return base + 2;
    }
    return base + ((s & kStateHover) ? 1 : 0);
}

void SCheckBox::DrawBackground(QPainter& p) {
    if (Style().bkgndColor.isValid()) {
        p.fillRect(rect(), Style().bkgndColor);
    }
    const QRect box = BoxRect();
    if (SSkinObj* skin = GetSkin()) {
        skin->Draw(p, box, SkinStateIndex());
        return;
    }
    // No skin: a plain box with a tick.
    p.setPen(TextColor());
    p.setBrush(Qt::NoBrush);
    // The one pixel pen draws past the right and bottom of the rectangle, so it is made one
    // smaller to stay inside the box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (IsChecked()) {
        p.fillRect(box.adjusted(3, 3, -3, -3), TextColor());
    }
}

void SCheckBox::DrawFocus(QPainter& p) {
    if (m_focusSkin) {
        m_focusSkin->Draw(p, BoxRect(), 0);
        return;
    }
    SWindow::DrawFocus(p);
}

void SCheckBox::OnClick() {
    SetCheck(!IsChecked());
    SWindow::OnClick();
}

void SCheckBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        SetCheck(!IsChecked());
        FireCommand();
        event->accept();
        return;
    }
    SWindow::keyPressEvent(event);
}

SRadioBox::SRadioBox(QWidget* parent) : SCheckBox(parent) {
    SetObjectClass(QStringLiteral("radio"));
}

bool SRadioBox::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"group") {
        m_group = value;
        return true;
    }
    return SCheckBox::OnAttribute(name, value, loading);
}

void SRadioBox::SetCheck(bool checked) {
    if (checked) {
        if (SWindow* parent = GetParentWnd()) {
            // Radios that were given no group share the empty one, so under one parent they
            // exclude each other. The others are cleared before this one is checked, so two are
            // not left checked in between.
            for (SWindow* sibling : parent->GetChildWindows()) {
                auto* radio = qobject_cast<SRadioBox*>(sibling);
                if (radio && radio != this && radio->m_group == m_group && radio->IsChecked()) {
                    radio->SWindow::SetCheck(false);
                }
            }
        }
    }
    SWindow::SetCheck(checked);
}

void SRadioBox::OnClick() {
    if (!IsChecked()) {
        SetCheck(true);
    }
    // This skips SCheckBox::OnClick, which would toggle the radio off again.
    SWindow::OnClick();
}

void SRadioBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (!IsChecked()) {
            SetCheck(true);
        }
        FireCommand();
        event->accept();
        return;
    }
    SWindow::keyPressEvent(event);
}

}  // namespace qv7
