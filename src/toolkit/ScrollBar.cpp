/*
 * Turns a scroll position into a thumb rectangle and mouse input back into a position. The owner
 * pushes its state in through SetRange and SetPos, which clamp and repaint but do not call back.
 * User input goes through MoveTo, which stores the new position and then reports it to the owner's
 * callback. Painting, hit testing and dragging all start from ThumbRect, so they share one idea of
 * where the thumb is.
 */
#include "toolkit/ScrollBar.h"

#include "toolkit/Skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace qv7 {

SScrollBarWidget::SScrollBarWidget(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    setMouseTracking(true);
    hide();
}

void SScrollBarWidget::SetSkin(std::shared_ptr<SSkinScrollbar> skin) {
    m_skin = std::move(skin);
    update();
}

int SScrollBarWidget::Thickness(int fallback) const {
    const int size = m_skin ? m_skin->BarSize(m_orientation == Qt::Vertical) : 0;
    return size > 0 ? size : fallback;
}

// A shorter range pulls the position in without a callback, so the owner has to clamp its own
// offset too.
void SScrollBarWidget::SetRange(int max, int page) {
    m_max = qMax(0, max);
    m_page = qMax(0, page);
    m_pos = qBound(0, m_pos, m_max);
    update();
}

void SScrollBarWidget::SetPos(int pos) {
    m_pos = qBound(0, pos, m_max);
    update();
}

int SScrollBarWidget::Length() const {
    return m_orientation == Qt::Vertical ? height() : width();
}

QRect SScrollBarWidget::ThumbRect() const {
    const int length = Length();
    const int total = m_max + m_page;
    const int minThumb = m_skin ? m_skin->MinThumbLength(m_orientation == Qt::Vertical) : 8;
    // With length 100, max 300 and page 100 the thumb is 100 * 100 / 400 = 25 long and travels 75;
    // position 150 then starts it at 37. The products are taken in 64 bits because a long view
    // times the bar length can overflow an int.
    int thumb =
        total > 0 ? static_cast<int>(static_cast<long long>(length) * m_page / total) : length;
    // The inner qMin keeps the lower bound from passing the upper one when the bar is shorter than
    // the smallest thumb.
    thumb = qBound(qMin(minThumb, length), thumb, length);
    const int travel = length - thumb;
    const int start =
        m_max > 0 ? static_cast<int>(static_cast<long long>(travel) * m_pos / m_max) : 0;
    return m_orientation == Qt::Vertical ? QRect(0, start, width(), thumb)
                                         : QRect(start, 0, thumb, height());
}

void SScrollBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool vertical = m_orientation == Qt::Vertical;
    const QRect thumb = ThumbRect();
    const int thumbState = m_dragging ? 2 : m_hoverThumb ? 1 : 0;
    if (m_skin && m_skin->DrawPart(p, rect(), SSkinScrollbar::kRail, 0, vertical)) {
        m_skin->DrawPart(p, thumb, SSkinScrollbar::kThumb, thumbState, vertical);
        return;
    }
    p.fillRect(rect(), QColor(0, 0, 0, 40));
    p.fillRect(thumb.adjusted(1, 1, -1, -1),
               thumbState ? QColor(160, 160, 160, 220) : QColor(128, 128, 128, 200));
}

void SScrollBarWidget::MoveTo(int pos) {
    const int clamped = qBound(0, pos, m_max);
    // Pushing against an end stops here, so the owner is not told of moves that change nothing.
    if (clamped == m_pos) {
        return;
    }
    m_pos = clamped;
    update();
    if (m_onScroll) {
        m_onScroll(m_pos);
    }
}

void SScrollBarWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const QRect thumb = ThumbRect();
    const bool vertical = m_orientation == Qt::Vertical;
    if (thumb.contains(p)) {
        m_dragging = true;
        // Remembers where in the thumb it was grabbed, so that it does not jump to the pointer on
        // the first move.
        m_dragOffset = vertical ? p.y() - thumb.y() : p.x() - thumb.x();
        update();
        return;
    }
    const int at = vertical ? p.y() : p.x();
    const int thumbStart = vertical ? thumb.y() : thumb.x();
    MoveTo(m_pos + (at < thumbStart ? -m_page : m_page));
}

void SScrollBarWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const bool vertical = m_orientation == Qt::Vertical;
    if (m_dragging) {
        const QRect thumb = ThumbRect();
        const int travel = Length() - (vertical ? thumb.height() : thumb.width());
        const int start = (vertical ? p.y() : p.x()) - m_dragOffset;
        if (travel > 0) {
            // The inverse of ThumbRect: with max 300 and travel 75, a thumb start of 30 gives
            // position 120. A start before or past the rail is clamped by MoveTo.
            MoveTo(static_cast<int>(static_cast<long long>(start) * m_max / travel));
        }
        return;
    }
    const bool hover = ThumbRect().contains(p);
    if (hover != m_hoverThumb) {
        m_hoverThumb = hover;
        update();
    }
}

void SScrollBarWidget::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragging) {
        m_dragging = false;
        update();
    }
}

void SScrollBarWidget::leaveEvent(QEvent*) {
    if (m_hoverThumb) {
        m_hoverThumb = false;
        update();
    }
}

void SScrollBarWidget::wheelEvent(QWheelEvent* event) {
    // The owner scrolls by its own speed.
    event->ignore();
}

}  // namespace qv7
