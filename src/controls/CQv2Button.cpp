#include "controls/CQv2Button.h"

#include "toolkit/Skin.h"

namespace {

// Skins without a playing picture mark the effect with the hover one.
constexpr int kHoverState = 1;

}  // namespace

CQv2Button::CQv2Button(QWidget* parent) : SImageButton(parent) {
    SetObjectClass(QStringLiteral("qv2button"));
}

void CQv2Button::OnPaint(QPainter& p) {
    qv7::SSkinObj* skin = GetSkin();
    if (!skin) {
        return;
    }
    const bool ownPicture = skin->GetStates() > kPlayingState;
    if (m_bPlaying != 0 && !ownPicture) {
        skin->Draw(p, rect(), kHoverState);
    } else {
        // The state's picture (cross-fading while the hover fade runs), which the image button
        // then draws once more: semi-transparent skins look stronger than on a plain image button.
        DrawBackground(p);
    }
    DrawBackground(p);
    if (m_bPlaying != 0 && ownPicture) {
        // Over the state's picture: the mark stays what the eye finds, hovered or pushed.
        skin->Draw(p, rect(), kPlayingState);
    }
    DrawContent(p);
    if (hasFocus()) {
        DrawFocus(p);
    }
}
