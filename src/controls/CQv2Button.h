// The button of one sound effect on the effect board (layout tag "qv2button", base "imgbtn").
//
// An image button that can carry the playing mark: while m_bPlaying is non-zero the hover picture
// of its skin is drawn underneath the usual one, so the effect that sounds stays highlighted when
// the pointer is elsewhere. Everything else (clicks, keys, accelerator, command event, text) is
// the image button's behaviour. UI thread only.
#pragma once

#include "toolkit/Button.h"

class CQv2Button : public qv7::SImageButton {
    Q_OBJECT

public:
    explicit CQv2Button(QWidget* parent = nullptr);

    // The playing mark, written by the effect panel. The button does not repaint when it changes:
    // the writer calls update() afterwards.
    int m_bPlaying = 0;

protected:
    // Two layers: the mark's (or the state's) picture, then the image button's own painting.
    // Without a skin nothing is painted, not even the caption.
    void OnPaint(QPainter& p) override;
};
