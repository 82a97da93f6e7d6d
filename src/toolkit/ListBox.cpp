#include "toolkit/ListBox.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/LayoutBuilder.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Skin.h"
#include "toolkit/UiDef.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace qv7 {

SListBox::SListBox(QWidget* parent)
    : SWindow(parent), m_bar(new SScrollBarWidget(Qt::Vertical, this)) {
    SetObjectClass(QStringLiteral("listbox"));
    setMouseTracking(true);
    m_bar->SetOnScroll([this](int pos) {
        m_scroll = pos;
        update();
    });
}

bool SListBox::OnAttribute(const QString& name, const QString& value, bool loading) {
    int v = 0;
    if (name == u"itemHeight") {
        if (!ParseLengthAttr(value, &m_itemHeight, 1)) {
            return false;
        }
        UpdateBar();
        return true;
    }
    if (name == u"itemSkin") {
        return ParseSkinAttr(value, &m_itemSkin);
    }
    if (name == u"colorItemBkgnd") {
        return ParseColorAttr(value, &m_colorItem);
    }
    if (name == u"colorItemSelBkgnd") {
        return ParseColorAttr(value, &m_colorItemSel);
    }
    if (name == u"colorSelText") {
        return ParseColorAttr(value, &m_colorSelText);
    }
    if (name == u"hotTrack") {
        m_hotTrack = ToBool(value);
        return true;
    }
    if (name == u"curSel") {
        if (!ParseIntAttr(value, &v)) {
            return false;
        }
        SetCurSel(v);
        return true;
    }
    if (name == u"sbSkin") {
        std::shared_ptr<SSkinObj> skin;
        if (!ParseSkinAttr(value, &skin)) {
            return false;
        }
        m_bar->SetSkin(std::dynamic_pointer_cast<SSkinScrollbar>(skin));
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

void SListBox::InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) {
    SLayoutBuilder::ApplyAttributes(this, el, ctx);
    const int wanted = m_curSel;
    for (pugi::xml_node child = el.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(child.name()) == "items") {
            AddItemsFromXml(ctx, child);
        } else {
            VQ_LOG("<%s> inside <listbox> left out (%s)", child.name(),
                   qPrintable(ctx.doc ? ctx.doc->Locate(child) : QString()));
        }
    }
    SetCurSel(wanted);
}

void SListBox::AddItemsFromXml(const SBuildContext& ctx, const pugi::xml_node& items,
                               const std::function<QString(const QString&)>& mapText) {
    SApplication* app = SApplication::Instance();
    for (pugi::xml_node it = items.child("item"); it; it = it.next_sibling("item")) {
        QString text = Utf8(it.attribute("text").value());
        if (text.isEmpty()) {
            text = Utf8(it.child_value());
        }
        text = app ? app->UiDef().ResolveString(text) : text;
        if (mapText) {
            text = mapText(text);
        }
        int icon = 0;
        int data = 0;
        if ((it.attribute("icon") && !ParseInt(Utf8(it.attribute("icon").value()), &icon)) ||
            (it.attribute("data") && !ParseInt(Utf8(it.attribute("data").value()), &data))) {
            VQ_LOG("list item with bad icon or data left out (%s)",
                   qPrintable(ctx.doc ? ctx.doc->Locate(it) : QString()));
            continue;
        }
        AddString(text, icon, data);
    }
}

int SListBox::AddString(const QString& text, int icon, qintptr data, int index) {
    const int count = GetCount();
    const int at = index < 0 || index > count ? count : index;
    m_items.insert(m_items.begin() + at, Item{text, icon, data});
    if (m_curSel >= at) {
        ++m_curSel;
    }
    UpdateBar();
    update();
    return at;
}

bool SListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    if (m_curSel == index) {
        m_curSel = -1;
    } else if (m_curSel > index) {
        --m_curSel;
    }
    UpdateBar();
    update();
    return true;
}

void SListBox::DeleteAll() {
    m_items.clear();
    m_curSel = -1;
    m_hover = -1;
    m_scroll = 0;
    UpdateBar();
    update();
}

QString SListBox::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].text : QString();
}

qintptr SListBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].data : 0;
}

bool SListBox::SetCurSel(int index) {
    if (index < -1 || index >= GetCount()) {
        return false;
    }
    m_curSel = index;
    EnsureVisible(index);
    update();
    return true;
}

int SListBox::HitTest(const QPoint& pt) const {
    const QRect client = GetClientRect();
    if (!client.contains(pt) || (!m_bar->isHidden() && pt.x() >= m_bar->x())) {
        return -1;
    }
    const int index = (pt.y() - client.y() + m_scroll) / m_itemHeight;
    return index >= 0 && index < GetCount() ? index : -1;
}

void SListBox::EnsureVisible(int index) {
    if (index < 0) {
        return;
    }
    const int page = GetClientRect().height();
    const int top = index * m_itemHeight;
    if (top < m_scroll) {
        m_scroll = top;
    } else if (top + m_itemHeight > m_scroll + page) {
        m_scroll = top + m_itemHeight - page;
    }
    UpdateBar();
}

void SListBox::UpdateBar() {
    const QRect client = GetClientRect();
    const int total = GetCount() * m_itemHeight;
    const int max = qMax(0, total - client.height());
    m_scroll = qBound(0, m_scroll, max);
    const int thick = m_bar->Thickness(8);
    m_bar->setVisible(max > 0);
    m_bar->setGeometry(client.right() + 1 - thick, client.y(), thick, client.height());
    m_bar->SetRange(max, client.height());
    m_bar->SetPos(m_scroll);
}

void SListBox::UpdateChildrenPosition() {
    SWindow::UpdateChildrenPosition();
    UpdateBar();
}

void SListBox::DrawContent(QPainter& p) {
    const QRect client = GetClientRect();
    const int width = client.width() - (m_bar->isHidden() ? 0 : m_bar->width());
    p.save();
    p.setClipRect(client);
    p.setFont(TextFont());
    const int first = m_scroll / m_itemHeight;
    for (int i = first; i < GetCount(); ++i) {
        const QRect r(client.x(), client.y() + i * m_itemHeight - m_scroll, width, m_itemHeight);
        if (r.top() > client.bottom()) {
            break;
        }
        const bool selected = i == m_curSel;
        const bool hover = m_hotTrack && i == m_hover;
        if (m_itemSkin) {
            m_itemSkin->Draw(p, r, selected ? 2 : hover ? 1 : 0);
        } else if (selected || hover) {
            p.fillRect(r, m_colorItemSel);
        } else if (m_colorItem.isValid()) {
            p.fillRect(r, m_colorItem);
        }
        p.setPen(selected || hover ? m_colorSelText : TextColor());
        p.drawText(r.marginsRemoved(Style().inset).adjusted(4, 0, -4, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   m_items[static_cast<size_t>(i)].text);
    }
    p.restore();
}

void SListBox::Select(int index, bool picked) {
    if (index < 0) {
        return;
    }
    const int old = m_curSel;
    SetCurSel(index);
    if (old != index) {
        EventSelChanged evt(this, old, index);
        FireEvent(evt);
    }
    if (picked && m_onPicked) {
        m_onPicked(index);
    }
}

void SListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Select(HitTest(event->position().toPoint()), true);
    }
    SWindow::mousePressEvent(event);
}

void SListBox::mouseMoveEvent(QMouseEvent* event) {
    const int hit = HitTest(event->position().toPoint());
    if (hit != m_hover) {
        m_hover = hit;
        if (m_hotTrack) {
            update();
        }
    }
    SWindow::mouseMoveEvent(event);
}

void SListBox::leaveEvent(QEvent* event) {
    m_hover = -1;
    update();
    SWindow::leaveEvent(event);
}

void SListBox::wheelEvent(QWheelEvent* event) {
    const int max = m_bar->Max();
    const int before = m_scroll;
    m_scroll = qBound(0, m_scroll - (event->angleDelta().y() > 0 ? 3 : -3) * m_itemHeight, max);
    if (m_scroll == before) {
        event->ignore();
        return;
    }
    m_bar->SetPos(m_scroll);
    update();
    event->accept();
}

void SListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        const int next =
            qBound(0, m_curSel + (event->key() == Qt::Key_Up ? -1 : 1), GetCount() - 1);
        Select(next, false);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_curSel >= 0) {
        Select(m_curSel, true);
        event->accept();
        return;
    }
    SWindow::keyPressEvent(event);
}

}  // namespace qv7
