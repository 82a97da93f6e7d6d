// A check box drawn as a toggle button (layout tag "vqcheckbtn", base "check"); see
// VqToggleButton for the look and the attributes.
//
// A click released inside toggles the check state only with "autoCheck"; it raises the command
// event either way (when the control has an id or a name), after the state change. Space toggles
// with "autoCheck" and raises the command event either way; every other key is swallowed.
// UI thread only.
#pragma once

#include "controls/VqToggleButton.h"

class VqCheckButton : public qv7::VqToggleButton<qv7::SCheckBox> {
    Q_OBJECT

public:
    explicit VqCheckButton(QWidget* parent = nullptr);

protected:
    void OnClick() override;
    void keyPressEvent(QKeyEvent* event) override;
};
