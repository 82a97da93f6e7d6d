// The button of one sound effect on the effect board (layout tag "qv2button", base "imgbtn").
//
// An image button that can carry the playing mark: while m_bPlaying is non-zero the button shows
// that its effect sounds, whatever the pointer does. With a skin of five states (rest, hover,
// pushed, disabled, playing) the playing picture is drawn over the state's picture, so hover and
// playing never look alike; with a skin of fewer states the hover picture is drawn underneath
// the usual one instead. Everything else (clicks, keys, accelerator, command event, text) is the
// image button's behaviour. UI thread only.
#pragma once

#include "toolkit/Button.h"

#include <QRect>

#include <vector>

// Of `places`, the one an arrow `key` (Qt::Key_Left, ...) leads to from `places[from]`: the
// nearest whose middle lies that way, a place straight in line counting more than one off to the
// side. -1 when there is none that way.
int PlaceInDirection(const std::vector<QRect>& places, int from, int key);

class CQv2Button : public qv7::SImageButton {
    Q_OBJECT

public:
    explicit CQv2Button(QWidget* parent = nullptr);

    // Skin state of the playing picture in a skin that has one.
    static constexpr int kPlayingState = 4;

    // The playing mark, written by the effect panel. The button does not repaint when it changes:
    // the writer calls update() afterwards.
    int m_bPlaying = 0;

protected:
    // Two layers: the state's picture (or, for a skin without a playing picture, the mark's),
    // then the image button's own painting with the playing picture between background and text.
    // Without a skin nothing is painted, not even the caption.
    void OnPaint(QPainter& p) override;
    // The arrows move the focus to the nearest effect button that way on the same page.
    void keyPressEvent(QKeyEvent* event) override;
    // A button that takes the focus scrolls into view.
    void focusInEvent(QFocusEvent* event) override;
};
