// "scrollview": children laid out in a view ("viewSize"; -1 takes the content's extent, at least
// the visible size) that scrolls under the client area. The wheel scrolls by "scrollSpeed"
// pixels per notch; scroll bars appear when the view is larger than what shows.
#pragma once

#include "toolkit/Window.h"

#include <QPointer>

#include <vector>

namespace qv7 {

class SScrollBarWidget;

class SScrollView : public SWindow {
    Q_OBJECT

public:
    explicit SScrollView(QWidget* parent = nullptr);

    QSize GetViewSize() const { return m_view; }
    QPoint GetViewOrigin() const { return m_origin; }
    // Scrolls (clamped to the view).
    void SetViewOrigin(const QPoint& origin);
    // The visible part of the client area (less the scroll bars).
    QRect VisibleRect() const;
    // Scrolls as little as needed for `descendant` to show whole (as far as it fits).
    void EnsureVisible(QWidget* descendant);
    int ScrollSpeed() const { return m_speed; }

    void UpdateChildrenPosition() override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceChildren();

    int m_viewW = kSizeContent;
    int m_viewH = kSizeContent;
    int m_speed = 60;
    int m_sbWidth = 0;
    QSize m_view;
    QPoint m_origin;
    SScrollBarWidget* m_vbar;
    SScrollBarWidget* m_hbar;
    std::vector<std::pair<QPointer<SWindow>, QRect>> m_placed;
};

}  // namespace qv7
