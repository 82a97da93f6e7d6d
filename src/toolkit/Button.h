// Buttons: "button" (skin and text, optional hover fade) and "imgbtn" (sized by its skin).
// Both raise the command event on a click, and on Space or Enter while focused.
#pragma once

#include "toolkit/Window.h"

class QShortcut;
class QTimer;

namespace qv7 {

class SButton : public SWindow {
    Q_OBJECT

public:
    explicit SButton(QWidget* parent = nullptr);
    ~SButton() override;

    // Hover fade: 255 when no fade runs, else the fade's progress 0..254.
    int GetFadeAlpha() const { return m_fade; }

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void OnStateChanged(unsigned oldState, unsigned newState) override;
    // Draws the skin by the window state, cross-fading state 0 and 1 while a fade runs.
    void DrawBackground(QPainter& p) override;
    // Buttons raise the command event whether or not they have an id or a name.
    void OnClick() override { FireCommand(); }
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    bool m_animate = false;
    int m_animateStep = 25;

private:
    void StepFade();

    int m_fade = 255;
    QTimer* m_fadeTimer = nullptr;
    QShortcut* m_accel = nullptr;
};

class SImageButton : public SButton {
    Q_OBJECT

public:
    explicit SImageButton(QWidget* parent = nullptr);
    // One state of the skin, else the text's size.
    QSize GetDesiredSize(int widthHint, int heightHint) override;
};

}  // namespace qv7
