// The scroll bar of scroll views and list boxes, drawn with a scroll bar skin (rail and thumb,
// states normal, hover, pushed) or, without one, with plain colours. Not a layout control: its
// owner places it. UI thread only.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace qv7 {

class SSkinScrollbar;

class SScrollBarWidget : public QWidget {
    Q_OBJECT

public:
    SScrollBarWidget(Qt::Orientation orientation, QWidget* parent);

    void SetSkin(std::shared_ptr<SSkinScrollbar> skin);
    // Thickness the owner should give it: the skin's bar size, else `fallback`.
    int Thickness(int fallback) const;
    // `max` is the largest position, `page` the visible length (both >= 0).
    void SetRange(int max, int page);
    void SetPos(int pos);
    int Pos() const { return m_pos; }
    int Max() const { return m_max; }
    // Called with the new position whenever the user moves the bar.
    void SetOnScroll(std::function<void(int)> onScroll) { m_onScroll = std::move(onScroll); }

    QRect ThumbRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int Length() const;
    void MoveTo(int pos);

    Qt::Orientation m_orientation;
    std::shared_ptr<SSkinScrollbar> m_skin;
    int m_max = 0;
    int m_page = 0;
    int m_pos = 0;
    bool m_dragging = false;
    bool m_hoverThumb = false;
    int m_dragOffset = 0;
    std::function<void(int)> m_onScroll;
};

}  // namespace qv7
