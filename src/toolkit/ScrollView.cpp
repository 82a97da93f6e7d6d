/*
 * Lays children out in view coordinates and shows the part of that view that starts at the origin.
 * UpdateChildrenPosition does the full work: it sizes the view, decides on the scroll bars and
 * stores each child's rectangle in m_placed. Scrolling only moves the origin, and PlaceChildren
 * shifts the stored rectangles without a new layout. The wheel, the bars and EnsureVisible all
 * scroll through SetViewOrigin, which clamps and keeps the bars in step.
 */
#include "toolkit/ScrollView.h"

#include "toolkit/ScrollBar.h"
#include "toolkit/Skin.h"
#include "toolkit/Values.h"

#include <QWheelEvent>

namespace qv7 {
namespace {

constexpr int kDefaultBar = 8;

}  // namespace

SScrollView::SScrollView(QWidget* parent)
    : SWindow(parent),
      m_vbar(new SScrollBarWidget(Qt::Vertical, this)),
      m_hbar(new SScrollBarWidget(Qt::Horizontal, this)) {
    SetObjectClass(QStringLiteral("scrollview"));
    // Each bar changes its own axis and keeps the other. SetViewOrigin answers with SetPos, which
    // does not call back, so this cannot loop.
    m_vbar->SetOnScroll([this](int pos) { SetViewOrigin(QPoint(m_origin.x(), pos)); });
    m_hbar->SetOnScroll([this](int pos) { SetViewOrigin(QPoint(pos, m_origin.y())); });
}

bool SScrollView::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"viewSize") {
        const auto parts = value.split(u',');
        int w = 0;
        int h = 0;
        // Both parts are parsed into locals first, so a bad value leaves the former view size
        // whole.
        if (parts.size() != 2 || !SLayoutParam::ParseDimension(parts[0], &w) ||
            !SLayoutParam::ParseDimension(parts[1], &h) || w == kSizeParent || h == kSizeParent) {
            SetAttributeError(QStringLiteral("not w,h (numbers or -1)"));
            return false;
        }
        m_viewW = w;
        m_viewH = h;
        return true;
    }
    if (name == u"scrollSpeed" || name == u"sbWidth") {
        return ParseLengthAttr(value, name == u"scrollSpeed" ? &m_speed : &m_sbWidth, 0);
    }
    if (name == u"sbSkin") {
        std::shared_ptr<SSkinObj> skin;
        if (!ParseSkinAttr(value, &skin)) {
            return false;
        }
        auto bar = std::dynamic_pointer_cast<SSkinScrollbar>(skin);
        // A null skin that parsed well passes and is handed to both bars, which then draw in plain
        // colours.
        if (skin && !bar) {
            SetAttributeError(QStringLiteral("skin %1 is not a scroll bar skin").arg(value));
            return false;
        }
        m_vbar->SetSkin(bar);
        m_hbar->SetSkin(bar);
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

QRect SScrollView::VisibleRect() const {
    QRect r = GetClientRect();
    // isHidden rather than isVisible: the latter is also false while a parent is not yet shown,
    // which would make the visible area too large.
    if (!m_vbar->isHidden()) {
        r.setRight(r.right() - m_vbar->width());
    }
    if (!m_hbar->isHidden()) {
        r.setBottom(r.bottom() - m_hbar->height());
    }
    return r;
}

void SScrollView::UpdateChildrenPosition() {
    const QRect client = GetClientRect();
    const QList<SWindow*> children = GetChildWindows();
    std::vector<SLayoutItem> items;
    items.reserve(static_cast<size_t>(children.size()));
    for (SWindow* c : children) {
        items.push_back({&c->LayoutParam(),
                         [c](int w, int h) { return c->GetDesiredSize(w, h); },
                         c->TakesRoom(),
                         {}});
    }
    const int vThick = m_sbWidth > 0 ? m_sbWidth : m_vbar->Thickness(kDefaultBar);
    const int hThick = m_sbWidth > 0 ? m_sbWidth : m_hbar->Thickness(kDefaultBar);
    bool needV = false;
    bool needH = false;
    QSize view;
    QRect visible;
    // A bar that appears narrows the other direction; two rounds settle it.
    for (int round = 0; round < 3; ++round) {
        // Example: client 100 x 100, bars 8 thick, content fixed at 95 x 200. The first round asks
        // for the vertical bar, which leaves a width of 92; the second finds 95 too wide and asks
        // for the horizontal bar; the third confirms both.
        visible = client.adjusted(0, 0, needV ? -vThick : 0, needH ? -hThick : 0);
        int w = m_viewW >= 0 ? m_viewW : visible.width();
        int h = m_viewH >= 0 ? m_viewH : visible.height();
        if (m_viewW < 0 || m_viewH < 0) {
            LayoutItems(ChildLayout(), kGravityStart, 0, QRect(0, 0, w, h), items);
            int right = 0;
            int bottom = 0;
            for (const SLayoutItem& it : items) {
                // Children that take no room do not stretch the view.
                if (it.takesRoom) {
                    right = qMax(right, it.result.x() + it.result.width());
                    bottom = qMax(bottom, it.result.y() + it.result.height());
                }
            }
            w = m_viewW >= 0 ? w : qMax(w, right);
            h = m_viewH >= 0 ? h : qMax(h, bottom);
        }
        view = QSize(qMax(0, w), qMax(0, h));
        const bool v = view.height() > visible.height();
        const bool hz = view.width() > visible.width();
        if (v == needV && hz == needH) {
            break;
        }
        needV = v;
        needH = hz;
    }
    // The loop can end right after changing a flag, so the visible area is taken again from the
    // final flags and the children are laid out once more in the final view.
    visible = client.adjusted(0, 0, needV ? -vThick : 0, needH ? -hThick : 0);
    LayoutItems(ChildLayout(), kGravityStart, 0, QRect(0, 0, view.width(), view.height()), items);
    m_view = view;
    m_placed.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        // The items were built in the order of the children, so one index serves both. The guarded
        // pointer turns null if a child is deleted before the next layout.
        m_placed.emplace_back(children[static_cast<qsizetype>(i)], items[i].result);
    }
    m_vbar->setVisible(needV);
    m_hbar->setVisible(needH);
    m_vbar->setGeometry(visible.right() + 1, client.y(), vThick, visible.height());
    m_hbar->setGeometry(client.x(), visible.bottom() + 1, visible.width(), hThick);
    // The range goes in before SetPos below, which clamps to it. A negative difference becomes 0
    // in SetRange.
    m_vbar->SetRange(view.height() - visible.height(), visible.height());
    m_hbar->SetRange(view.width() - visible.width(), visible.width());
    // The bars are siblings of the children and would otherwise be covered by them.
    m_vbar->raise();
    m_hbar->raise();
    // Keep the origin inside the new view.
    m_origin = QPoint(qBound(0, m_origin.x(), qMax(0, view.width() - visible.width())),
                      qBound(0, m_origin.y(), qMax(0, view.height() - visible.height())));
    m_vbar->SetPos(m_origin.y());
    m_hbar->SetPos(m_origin.x());
    // Needs the bars' visibility and geometry from above, since VisibleRect reads them. The
    // children arrange their own contents only afterwards, when their sizes are set.
    PlaceChildren();
    for (SWindow* c : children) {
        c->UpdateChildrenPosition();
    }
}

void SScrollView::PlaceChildren() {
    // Only the children that show are shown: a page of thousands costs what its visible rows
    // cost to show and paint, since Qt looks at every shown sibling for each one it paints.
    const QPoint shift = GetClientRect().topLeft() - m_origin;
    const QRect visible = VisibleRect();
    for (const auto& [child, r] : m_placed) {
        // Skips children deleted since the last layout and those that now take no room.
        if (child && child->TakesRoom()) {
            const QRect placed = r.translated(shift);
            child->setGeometry(placed);
            child->SetOutOfView(!placed.intersects(visible));
        }
    }
}

void SScrollView::EnsureVisible(QWidget* descendant) {
    if (!descendant || !isAncestorOf(descendant)) {
        return;
    }
    const QRect visible = VisibleRect();
    const QRect r(descendant->mapTo(this, QPoint(0, 0)), descendant->size());
    QPoint origin = m_origin;
    if (r.top() < visible.top()) {
        origin.ry() -= visible.top() - r.top();
    } else if (r.bottom() > visible.bottom()) {
        // The smaller distance wins, so a child taller than the area ends with its top at the
        // upper edge. In an area 100 high, a child at 80 with height 50 scrolls by 30, but one
        // with height 200 scrolls by 80, not 180.
        origin.ry() += qMin(r.bottom() - visible.bottom(), r.top() - visible.top());
    }
    if (r.left() < visible.left()) {
        origin.rx() -= visible.left() - r.left();
    } else if (r.right() > visible.right()) {
        origin.rx() += qMin(r.right() - visible.right(), r.left() - visible.left());
    }
    SetViewOrigin(origin);
}

void SScrollView::SetViewOrigin(const QPoint& origin) {
    const QRect visible = VisibleRect();
    const QPoint clamped(qBound(0, origin.x(), qMax(0, m_view.width() - visible.width())),
                         qBound(0, origin.y(), qMax(0, m_view.height() - visible.height())));
    if (clamped == m_origin) {
        return;
    }
    // Must be set before PlaceChildren, which computes the shift from it.
    m_origin = clamped;
    m_vbar->SetPos(m_origin.y());
    m_hbar->SetPos(m_origin.x());
    PlaceChildren();
}

void SScrollView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.isNull()) {
        event->ignore();
        return;
    }
    const bool horizontal = delta.y() == 0 && delta.x() != 0;
    // Qt reports 120 units per usual wheel notch. A delta of 240 gives 2 steps, or 120 pixels at
    // speed 60; a smaller one such as 30 divides to 0 and counts as one step in its direction.
    const int notches = (horizontal ? delta.x() : delta.y()) / 120;
    const int step = notches != 0 ? notches : ((horizontal ? delta.x() : delta.y()) > 0 ? 1 : -1);
    const QPoint before = m_origin;
    // Without a vertical bar, the ordinary wheel moves the view sideways.
    if (horizontal || m_vbar->isHidden()) {
        SetViewOrigin(m_origin - QPoint(step * m_speed, 0));
    } else {
        SetViewOrigin(m_origin - QPoint(0, step * m_speed));
    }
    // At the end of the range the event is left unaccepted, so Qt offers it to the parent and an
    // outer view can scroll on.
    if (m_origin == before) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace qv7
