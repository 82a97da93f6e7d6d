/*
 * Checks the radio on a click, Space or focus through one shared helper, which runs before the
 * command is raised.
 */
#include "controls/VqRadioButton.h"

#include <QKeyEvent>

VqRadioButton::VqRadioButton(QWidget* parent) : VqToggleButton(parent) {
    SetObjectClass(QStringLiteral("vqradiobtn"));
}

void VqRadioButton::AutoCheck() {
    // A radio already checked is left alone, yet a click or Space on it still goes on to its
    // command step.
    if (m_autoCheck != 0 && !IsChecked()) {
        SetCheck(true);
    }
}

void VqRadioButton::OnClick() {
    AutoCheck();
    SWindow::OnClick();
}

void VqRadioButton::focusInEvent(QFocusEvent* event) {
    AutoCheck();
    SRadioBox::focusInEvent(event);  // repaints
}

void VqRadioButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        SWindow::keyPressEvent(event);
        return;
    }
    AutoCheck();
    FireCommand();
    event->accept();
}
