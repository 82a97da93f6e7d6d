#include "controls/CQv2Button.h"

#include "toolkit/Skin.h"

namespace {

constexpr int kPlayingState = 1;  // the hover picture

}  // namespace

CQv2Button::CQv2Button(QWidget* parent) : SImageButton(parent) {
    SetObjectClass(QStringLiteral("qv2button"));
}

void CQv2Button::OnPaint(QPainter& p) {
    qv7::SSkinObj* skin = GetSkin();
    if (!skin) {
        return;
    }
    if (m_bPlaying != 0) {
        skin->Draw(p, rect(), kPlayingState);
    } else {
        // The state's picture (cross-fading while the hover fade runs), which the image button
        // then draws once more: semi-transparent skins look stronger than on a plain image button.
        DrawBackground(p);
    }
    SImageButton::OnPaint(p);
}
