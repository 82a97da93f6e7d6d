// "progress" and "sliderbar".
//
// The progress bar draws its background skin over the client area and its position skin over
// the filled part; "showPercent" adds the percentage. The slider bar adds a thumb; a click on
// the rail jumps there and starts a drag, a drag on the thumb moves it, and each change by the
// user raises kEvtSliderPos (setting the value from code raises nothing).
//
// Part geometry of the slider (protected, for subclasses): L the client length along the bar,
// T the thumb length (thumb skin size along the bar), H = T / 2, E = (L - T) x (value - min) /
// (max - min). Rail [H, L - H]; filled part [thumbInRail ? 0 : H, E + H]; thumb [E, E + T];
// rail background thumbInRail ? [0, L] : [H, L - H]. Across the bar every part is a band as
// thick as the larger of the thumb and background skins, centred; all but the thumb are then
// narrowed to the background skin's thickness. Vertical bars run bottom (min) to top (max).
#pragma once

#include "toolkit/Window.h"

namespace qv7 {

class SProgress : public SWindow {
    Q_OBJECT

public:
    explicit SProgress(QWidget* parent = nullptr);

    // Clamped to [min, max]; repaints; raises nothing.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    // `max` must be greater than `min` (else ignored, false).
    bool SetRange(int min, int max);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    bool IsVertical() const { return m_vertical; }
    SSkinObj* BkgndSkin() const { return m_bkgndSkin.get(); }
    SSkinObj* PosSkin() const { return m_posSkin.get(); }

    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    // The filled rectangle of the progress bar: (value - min) / (max - min) of the client area.
    QRect FilledRect() const;

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_showPercent = false;
    bool m_vertical = false;
    std::shared_ptr<SSkinObj> m_bkgndSkin;
    std::shared_ptr<SSkinObj> m_posSkin;
};

class SSliderBar : public SProgress {
    Q_OBJECT

public:
    enum Part { kPartNone = -1, kPartRail = 0, kPartFilled = 1, kPartThumb = 2, kPartRailBg = 3 };

    explicit SSliderBar(QWidget* parent = nullptr);

    QRect GetPartRect(int part) const;
    // kPartThumb, else kPartFilled, else kPartRail, else kPartNone.
    int HitTest(const QPoint& pt) const;
    SSkinObj* ThumbSkin() const { return m_thumbSkin.get(); }
    bool IsDragging() const { return m_dragging; }

    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The value under `pt` on the rail: min + (max - min + 1) x offset / rail length.
    int ValueFromPoint(const QPoint& pt) const;
    // Raises kEvtSliderPos with the current value.
    void FireSliderPos();
    // Skin state of the thumb: disabled 3, dragging 2, thumb hovered 1, else 0.
    int ThumbState() const;

    std::shared_ptr<SSkinObj> m_thumbSkin;
    bool m_thumbInRail = false;
    bool m_dragging = false;
    QPoint m_dragOrigin;
    int m_dragStartValue = 0;
    int m_hoverPart = kPartNone;
};

}  // namespace qv7
