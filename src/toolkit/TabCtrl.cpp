/*
 * A tab control that draws its own row or column of headers and shows one child page at a time.
 * Headers are not widgets: their rectangles are computed from the index, and painting, hit testing
 * and focus share that computation. Changes to the selection go through one routine that sets page
 * visibility and the current index together. Mouse and keyboard choices also fire a change event,
 * while selection from code or XML does not.
 */
#include "toolkit/TabCtrl.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/LayoutBuilder.h"
#include "toolkit/Skin.h"
#include "toolkit/UiDef.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qv7 {

STabPage::STabPage(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("page"));
}

// The raw text is kept beside its translation so that a language change can translate it afresh.
// The parent is repainted because it, not the page, draws the title.
void STabPage::SetTitle(const QString& raw) {
    m_title = raw;
    m_titleTr = Tr(raw);
    if (SWindow* tab = GetParentWnd()) {
        tab->update();
    }
}

void STabPage::OnLanguageChanged() {
    m_titleTr = Tr(m_title);
    if (SWindow* tab = GetParentWnd()) {
        tab->update();
    }
    SWindow::OnLanguageChanged();
}

bool STabPage::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"title") {
        SApplication* app = SApplication::Instance();
        SetTitle(app ? app->UiDef().ResolveString(value) : value);
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

STabCtrl::STabCtrl(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("tabctrl"));
    Style().textMode = kTextCenter | kTextVCenter | kTextSingleLine;
    // Without tracking, Qt sends move events only while a button is held, and headers would not
    // light up on hover.
    setMouseTracking(true);
}

bool STabCtrl::OnAttribute(const QString& name, const QString& value, bool loading) {
    int v = 0;
    const auto setInt = [&](int* target) { return ParseLengthAttr(value, target, 0); };
    if (name == u"tabAlign") {
        const QString t = value.trimmed().toLower();
        if (t != u"top" && t != u"left") {
            SetAttributeError(QStringLiteral("not top or left"));
            return false;
        }
        m_leftTabs = t == u"left";
        return true;
    }
    if (name == u"tabWidth") {
        return setInt(&m_tabWidth);
    }
    if (name == u"tabHeight") {
        return setInt(&m_tabHeight);
    }
    if (name == u"tabPos") {
        // "along" or "along,across": where the first header starts.
        const auto parts = value.split(u',');
        // Both numbers go into locals first, so a bad value leaves the old position untouched.
        // "10,4" gives 10 along and 4 across; "10" alone resets across to 0.
        int along = 0;
        int across = 0;
        if (parts.size() > 2 || !ParseLength(parts[0], &along) || along < 0 ||
            (parts.size() == 2 && (!ParseLength(parts[1], &across) || across < 0))) {
            SetAttributeError(QStringLiteral("not a position x or x,y"));
            return false;
        }
        m_tabPos = along;
        m_tabPosAcross = across;
        return true;
    }
    if (name == u"tabInterSize") {
        return setInt(&m_interSize);
    }
    if (name == u"tabSkin") {
        return ParseSkinAttr(value, &m_tabSkin);
    }
    if (name == u"tabInterSkin") {
        return ParseSkinAttr(value, &m_interSkin);
    }
    if (name == u"curSel") {
        if (!ParseIntAttr(value, &v)) {
            return false;
        }
        // While loading there are no pages to select yet, so the wish is stored and InitFromXml
        // applies it once the pages exist. Later, an index out of range changes nothing on screen
        // but the attribute still counts as accepted.
        m_wantSel = v;
        if (!loading) {
            SetCurSel(v);
        }
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

// Attributes are applied before the pages are made, and the selection is settled last, when the
// page count is known.
void STabCtrl::InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) {
    SLayoutBuilder::ApplyAttributes(this, el, ctx);
    SApplication* app = SApplication::Instance();
    for (pugi::xml_node child = el.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(child.name()) != "page") {
            VQ_LOG("<%s> inside <tabctrl> is not a <page>; left out (%s)", child.name(),
                   qPrintable(ctx.doc ? ctx.doc->Locate(child) : QString()));
            continue;
        }
        SWindow* made = app ? app->Factory().Create(QStringLiteral("page")) : nullptr;
        // The factory may return nothing or an object that is not an STabPage; such an object is
        // deleted and a plain page takes its place, so each <page> element still gets its tab.
        auto* page = qobject_cast<STabPage*>(made);
        if (!page) {
            delete made;
            page = new STabPage();
        }
        page->SetObjectClass(QStringLiteral("page"));
        InsertChild(page);
        page->InitFromXml(ctx, child);
    }
    const int count = GetItemCount();
    // With three pages, a wanted index of 7 becomes 2 and -1 becomes 0. No pages is handled apart
    // because the upper bound would fall below the lower one.
    ShowOnly(count == 0 ? -1 : qBound(0, m_wantSel, count - 1));
}

// Tab indexes count only STabPage children, in child order. The list is built anew on each call,
// so it has no cache to keep in step when pages come and go.
QList<STabPage*> STabCtrl::Pages() const {
    QList<STabPage*> out;
    for (SWindow* w : GetChildWindows()) {
        if (auto* p = qobject_cast<STabPage*>(w)) {
            out << p;
        }
    }
    return out;
}

int STabCtrl::GetItemCount() const {
    return static_cast<int>(Pages().size());
}

STabPage* STabCtrl::GetItem(int index) const {
    const QList<STabPage*> pages = Pages();
    return index >= 0 && index < pages.size() ? pages[index] : nullptr;
}

// Expects an index already checked by the caller; -1 hides all the pages and means no selection.
// Fires no event.
void STabCtrl::ShowOnly(int index) {
    const QList<STabPage*> pages = Pages();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        pages[i]->setVisible(i == index);
    }
    m_curSel = index;
    update();
}

bool STabCtrl::SetCurSel(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    ShowOnly(index);
    return true;
}

STabPage* STabCtrl::InsertItem(const QString& title, int index) {
    auto* page = new STabPage();
    InsertChild(page, index);
    page->SetTitle(title);
    // Keeps the same page selected. With 2 selected, inserting at 1 moves the selection to 3,
    // while inserting at 3 or passing a negative index leaves it at 2. The first page inserted
    // into an empty control becomes selected.
    ShowOnly(m_curSel < 0 ? 0 : (index >= 0 && index <= m_curSel ? m_curSel + 1 : m_curSel));
    return page;
}

bool STabCtrl::RemoveItem(int index) {
    STabPage* page = GetItem(index);
    if (!page) {
        return false;
    }
    DestroyChild(page);
    const int count = GetItemCount();
    // A page removed before the selected one shifts the selection down: 2 becomes 1. If the
    // selected page itself goes, the next one takes over its index, or the new last one when there
    // is none after it.
    ShowOnly(count == 0 ? -1 : qMin(m_curSel > index ? m_curSel - 1 : m_curSel, count - 1));
    return true;
}

bool STabCtrl::SetItemTitle(int index, const QString& raw) {
    STabPage* page = GetItem(index);
    if (!page) {
        return false;
    }
    page->SetTitle(raw);
    return true;
}

// Headers sit one size plus one gap apart. On top, with position 10, width 80 and gap 2, header 2
// starts at 10 + 2 * 82 = 174 from the client's left edge. A strip thickness of 0 gives an empty
// rectangle, which hides the headers from painting and from hit testing.
QRect STabCtrl::HeaderRect(int index) const {
    const QRect client = GetClientRect();
    if (m_leftTabs) {
        if (m_tabWidth == 0) {
            return QRect();
        }
        return QRect(client.x() + m_tabPosAcross,
                     client.y() + m_tabPos + index * (m_tabHeight + m_interSize), m_tabWidth,
                     m_tabHeight);
    }
    if (m_tabHeight == 0) {
        return QRect();
    }
    return QRect(client.x() + m_tabPos + index * (m_tabWidth + m_interSize),
                 client.y() + m_tabPosAcross, m_tabWidth, m_tabHeight);
}

// What remains after the header strip: a 300 x 200 client with headers 24 high on top leaves 300 x
// 176 below them.
QRect STabCtrl::PageArea() const {
    QRect r = GetClientRect();
    if (m_leftTabs) {
        r.setLeft(r.left() + m_tabWidth);
    } else {
        r.setTop(r.top() + m_tabHeight);
    }
    return r;
}

// A point in the gap between two headers gives -1, which SelectByUser ignores.
int STabCtrl::HitTestHeader(const QPoint& pt) const {
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (HeaderRect(i).contains(pt)) {
            return i;
        }
    }
    return -1;
}

// Hidden pages are placed too, so switching tabs only has to change visibility.
void STabCtrl::UpdateChildrenPosition() {
    const QRect area = PageArea();
    for (SWindow* w : GetChildWindows()) {
        w->setGeometry(area);
        w->UpdateChildrenPosition();
    }
}

// Covers the header strip only, not the pages' content. Three tabs 80 wide with gap 2 and position
// 10 ask for 10 + 3 * 82 = 256 plus margins; a gap is counted after the last tab as well.
QSize STabCtrl::GetDesiredSize(int widthHint, int heightHint) {
    Q_UNUSED(widthHint);
    Q_UNUSED(heightHint);
    const int count = GetItemCount();
    const QMargins& m = Style().margin;
    if (m_leftTabs) {
        return QSize(m_tabWidth + m.left() + m.right(),
                     m_tabPos + count * (m_tabHeight + m_interSize) + m.top() + m.bottom());
    }
    return QSize(m_tabPos + count * (m_tabWidth + m_interSize) + m.left() + m.right(),
                 m_tabHeight + m.top() + m.bottom());
}

void STabCtrl::DrawContent(QPainter& p) {
    const QList<STabPage*> pages = Pages();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QRect header = HeaderRect(static_cast<int>(i));
        if (header.isEmpty()) {
            // Headers share one size, so if one is empty the rest are too.
            return;
        }
        const bool selected = i == m_curSel;
        const bool hover = i == m_hover;
        if (m_tabSkin) {
            // Skin states and text colours use the same numbering: 0 normal, 1 hover, 2 selected.
            // Selected wins when the mouse is over the current tab.
            m_tabSkin->Draw(p, header, selected ? 2 : hover ? 1 : 0);
        }
        if (m_interSkin && m_interSize > 0 && i + 1 < pages.size()) {
            // QRect's right() and bottom() are the last pixels inside, so the gap begins one
            // further on. No gap is drawn after the last header.
            const QRect gap =
                m_leftTabs ? QRect(header.x(), header.bottom() + 1, header.width(), m_interSize)
                           : QRect(header.right() + 1, header.y(), m_interSize, header.height());
            m_interSkin->Draw(p, gap, 0);
        }
        QColor color = Style().textColor[selected ? 2 : hover ? 1 : 0];
        // A state without its own colour falls back to the normal one, then to black.
        if (!color.isValid()) {
            color = Style().textColor[0].isValid() ? Style().textColor[0] : QColor(0, 0, 0);
        }
        p.setFont(TextFont());
        p.setPen(color);
        const QRect textRect = header.marginsRemoved(Style().inset);
        QString title = pages[i]->GetTitle();
        if (Style().textMode & kTextEndEllipsis) {
            title = p.fontMetrics().elidedText(title, Qt::ElideRight, textRect.width());
        }
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}

// Does nothing for a miss or the tab already current, so listeners hear of real changes only. The
// event goes out after the switch, so a handler that asks for the selection gets the new one.
void STabCtrl::SelectByUser(int index) {
    if (index < 0 || index >= GetItemCount() || index == m_curSel) {
        return;
    }
    const int old = m_curSel;
    SetCurSel(index);
    EventTabSelChanged evt(this, old, index);
    FireEvent(evt);
}

void STabCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectByUser(HitTestHeader(event->position().toPoint()));
    }
    SWindow::mousePressEvent(event);
}

void STabCtrl::keyPressEvent(QKeyEvent* event) {
    const int count = GetItemCount();
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            target = m_curSel - 1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            target = m_curSel + 1;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        default:
            SWindow::keyPressEvent(event);
            return;
    }
    // Clamping stops the arrow keys at either end instead of wrapping: Right on the last tab
    // yields the same index, and SelectByUser drops it.
    SelectByUser(qBound(0, target, count - 1));
    update();
    event->accept();
}

// Focus is marked on the current header rather than around the whole control. A focus skin
// replaces the dotted rectangle.
void STabCtrl::DrawFocus(QPainter& p) {
    const QRect header = HeaderRect(m_curSel);
    if (header.isEmpty()) {
        return;
    }
    if (m_focusSkin) {
        m_focusSkin->Draw(p, header, 0);
        return;
    }
    if (m_drawFocusRect) {
        QPen pen(TextColor());
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawRect's outline covers one pixel more than the rectangle's width and height, so
        // taking 2 off the far sides leaves an even one-pixel inset.
        p.drawRect(header.adjusted(1, 1, -2, -2));
    }
}

void STabCtrl::mouseMoveEvent(QMouseEvent* event) {
    const int hit = HitTestHeader(event->position().toPoint());
    // Repaints only when the header under the mouse changes, not on each move.
    if (hit != m_hover) {
        m_hover = hit;
        update();
    }
    SWindow::mouseMoveEvent(event);
}

void STabCtrl::leaveEvent(QEvent* event) {
    // No move event arrives once the mouse is outside, so the highlight has to be cleared here.
    if (m_hover != -1) {
        m_hover = -1;
        update();
    }
    SWindow::leaveEvent(event);
}

}  // namespace qv7
