// The program's slider (layout tag "vqslider", base "sliderbar"): the main window's volume.
//
// Compared with the toolkit slider it draws rail, filled part and thumb all in the state of the
// thumb (normal, hover, pushed, disabled), takes the keyboard (only while it shows the focus,
// reached with Tab) and the mouse wheel, and, with "showPercent", shows its value in the shared tip window beside the thumb while the thumb is
// hovered or dragged. Every change by the user raises the slider position event (17000): a click
// on the rail, each drag step that changes the value, each handled key and each wheel notch
// (even when the value is already at its end). A click on the thumb alone raises none, and
// setting the value from code raises nothing. UI thread only.
#pragma once

#include "controls/SliderKeys.h"
#include "toolkit/Progress.h"

class SSimpleToolTip;

class VqSlider : public qv7::SSliderBar {
    Q_OBJECT

public:
    explicit VqSlider(QWidget* parent = nullptr);
    ~VqSlider() override;

    // Shows the value beside `thumb` (slider coordinates) when "showPercent" is on, taking the
    // shared tip on first use.
    void ShowValueTip(const QRect& thumb);
    // Hides the tip if this slider showed it.
    void HideValueTip();
    // The shared tip while this slider holds it, else null.
    SSimpleToolTip* ValueTip() const { return m_tip; }

protected:
    void DrawContent(QPainter& p) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A hidden slider (its page switched away) takes its tip along.
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tracks whether the pointer is on the thumb, showing or hiding the tip as it comes and goes.
    void UpdateHover(const QPoint& pt);
    // After a change by key or wheel: a tip on show follows the thumb and shows the new value.
    void UserChangedValue(int value);

    SSimpleToolTip* m_tip = nullptr;
    bool m_tipShown = false;
    qv7::WheelNotches m_wheel;
};
