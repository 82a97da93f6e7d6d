/*
 * Toggles the check state on a click or Space, before the command goes out, so that its receivers
 * find the new state.
 */
#include "controls/VqCheckButton.h"

#include <QKeyEvent>

VqCheckButton::VqCheckButton(QWidget* parent) : VqToggleButton(parent) {
    SetObjectClass(QStringLiteral("vqcheckbtn"));
}

void VqCheckButton::OnClick() {
    if (m_autoCheck != 0) {
        SetCheck(!IsChecked());
    }
    SWindow::OnClick();
}

void VqCheckButton::keyPressEvent(QKeyEvent* event) {
    // Accepted before the key is looked at, so other keys do not reach the parent widget.
    event->accept();
    if (event->key() != Qt::Key_Space) {
        return;
    }
    if (m_autoCheck != 0) {
        SetCheck(!IsChecked());
    }
    FireCommand();
}
