// A radio box drawn as a toggle button (layout tag "vqradiobtn", base "radio"); see
// VqToggleButton for the look and the attributes. Checking it clears the other radios of its
// group, as the toolkit's radio does.
//
// With "autoCheck", a click released inside, Space, or gaining the focus (for whatever reason)
// checks an unchecked radio; a click raises the command event after that (when the control has an
// id or a name), Space raises it always. Without "autoCheck" user input never changes the state.
// UI thread only.
#pragma once

#include "controls/VqToggleButton.h"

class VqRadioButton : public qv7::VqToggleButton<qv7::SRadioBox> {
    Q_OBJECT

public:
    explicit VqRadioButton(QWidget* parent = nullptr);

protected:
    void OnClick() override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AutoCheck();
};
