// CTipWnd: the short-lived bubble that tells why an input was refused, next to the control it is
// about. At most one exists in the process; a new tip while one shows replaces its text, moves
// it and restarts its time. It never takes the focus and stays above other windows.
//
// UI thread only. The window is built from the toolkit's tip layout (SApplication::TipLayout,
// "LAYOUT:XML_TOOLTIP"), whose text control is txt_tip.
#pragma once

#include "toolkit/HostWnd.h"

#include <QString>

namespace qv7 {

// Timer of the tip's life.
inline constexpr int kTipTimerId = 100;

// Where the anchor point sits on the bubble.
enum TipAnchor : int {
    kTipAnchorLeftTop = 0,
    kTipAnchorLeftBottom = 1,  // the bubble's tail: bottom-left corner at the point
    kTipAnchorRightTop = 2,
    kTipAnchorRightBottom = 3,
};

class CTipWnd : public SHostWnd {
    Q_OBJECT

public:
    CTipWnd();
    ~CTipWnd() override;

    // The tip that exists now, or null.
    static CTipWnd* Instance();

    // Top-left corner of a window of `size` for the anchor point and mode.
    static QPoint PlaceAt(const QPoint& anchor, int mode, const QSize& size);

    // The text shown now (raw, before translation).
    QString Text() const;

protected:
    void OnTimer(int id) override;
    void OnAutoSize(QRect* geometry) override;
    void OnDestroy() override;

private:
    friend void ShowTip(int x, int y, const QString& text, int milliseconds);
    friend void DestroyTipWindow();
    void Place();

    int m_x = 0;
    int m_y = 0;
    int m_mode = kTipAnchorLeftBottom;
};

// Shows `text` with the bubble's bottom-left corner at the screen point (x, y) for
// `milliseconds`, then the tip goes by itself. An empty text shows nothing. Nothing happens
// without a toolkit application.
void ShowTip(int x, int y, const QString& text, int milliseconds);

// Destroys the tip now, if one exists (the main window's close handling).
void DestroyTipWindow();

}  // namespace qv7
