/*
 * Shows the chosen item or an editor, and drops a list down in a separate popup window. The list
 * keeps the items and the selection; the combo box forwards to it and copies the selected text
 * into the editor, if there is one. InitFromXml reads the attributes first, then makes the list,
 * and only then applies the wanted selection. Until a list exists, the getters answer with -1, 0
 * or an empty text. A pick in the list comes back through OnPicked, which closes the popup and
 * raises the selection event.
 */
#include "toolkit/ComboBox.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/LayoutBuilder.h"
#include "toolkit/ListBox.h"
#include "toolkit/Skin.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qv7 {
namespace {

// The drop-down list id, as the toolkit gives it.
constexpr int kDropListId = -200;
constexpr int kDefaultButton = 16;

}  // namespace

SComboBox::SComboBox(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("combobox"));
    m_focusable = true;
    setFocusPolicy(Qt::StrongFocus);
    // The popup is a top-level window but still a child object of the combo box, so it is
    // destroyed with it, and so is the list placed inside.
    m_popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popup->hide();
}

SComboBox::~SComboBox() = default;

bool SComboBox::OnAttribute(const QString& name, const QString& value, bool loading) {
    int v = 0;
    if (name == u"dropDown") {
        m_dropDownList = ToBool(value);
        if (!m_dropDownList && !m_edit) {
            m_edit = new QLineEdit(this);
            m_edit->setFrame(false);
            m_edit->setAttribute(Qt::WA_TranslucentBackground);
            // textEdited reports typing only, not setText, so ShowSelection and SetWindowText can
            // fill the editor without raising a text event.
            connect(m_edit, &QLineEdit::textEdited, this, [this] {
                EventTextChanged evt(this);
                FireEvent(evt);
            });
        } else if (m_dropDownList && m_edit) {
            delete m_edit;
            m_edit = nullptr;
        }
        return true;
    }
    if (name == u"dropHeight") {
        return ParseLengthAttr(value, &m_dropHeight, 1);
    }
    if (name == u"curSel") {
        if (!ParseIntAttr(value, &v)) {
            return false;
        }
        // While loading there is no list to select in yet, so the index is kept and InitFromXml
        // applies it once the items are there.
        m_wantSel = v;
        if (!loading) {
            SetCurSel(v);
        }
        return true;
    }
    if (name == u"btnSkin") {
        return ParseSkinAttr(value, &m_btnSkin);
    }
    if (name == u"animateTime" || name == u"autoFitDropBtn") {
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

void SComboBox::InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) {
    // This must come before the list is made, as it sets m_wantSel, which is used at the end. The
    // loop below only reports child elements that are not understood; CreateListBox reads the
    // other two.
    SLayoutBuilder::ApplyAttributes(this, el, ctx);
    for (pugi::xml_node child = el.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string_view tag = child.name();
        if (tag != "liststyle" && tag != "items") {
            VQ_LOG("<%s> inside <%s> left out (%s)", child.name(), el.name(),
                   qPrintable(ctx.doc ? ctx.doc->Locate(child) : QString()));
        }
    }
    m_list = CreateListBox(ctx, el);
    if (!m_list) {
        m_list = new SListBox();
    }
    // Set after CreateListBox has applied the list style, so an id given there does not last.
    m_list->SetID(kDropListId);
    m_list->setParent(m_popup);
    m_popup->layout()->addWidget(m_list);
    m_list->show();
    m_list->SetOnPicked([this](int index) { OnPicked(index); });
    if (m_wantSel != -1) {
        SetCurSel(m_wantSel);
    }
}

SListBox* SComboBox::CreateListBox(const SBuildContext& ctx, const pugi::xml_node& el) {
    SApplication* app = SApplication::Instance();
    SWindow* made = app ? app->CreateWindowByName(QStringLiteral("listbox")) : nullptr;
    auto* list = qobject_cast<SListBox*>(made);
    // A registered "listbox" that is not an SListBox is destroyed and a plain one used. The same
    // happens with no application or no such tag, where made is null and the delete does nothing.
    if (!list) {
        delete made;
        list = new SListBox();
    }
    if (const pugi::xml_node style = el.child("liststyle")) {
        SLayoutBuilder::ApplyAttributes(list, style, ctx);
    }
    // Applied after the list style, so it overrides a hotTrack value given there.
    list->SetAttribute(QStringLiteral("hotTrack"), QStringLiteral("1"), true);
    if (const pugi::xml_node items = el.child("items")) {
        list->AddItemsFromXml(ctx, items);
    }
    return list;
}

int SComboBox::GetCurSel() const {
    return m_list ? m_list->GetCurSel() : -1;
}

bool SComboBox::SetCurSel(int index) {
    if (!m_list || !m_list->SetCurSel(index)) {
        return false;
    }
    ShowSelection();
    return true;
}

int SComboBox::GetCount() const {
    return m_list ? m_list->GetCount() : 0;
}

QString SComboBox::GetLBText(int index) const {
    return m_list ? m_list->GetText(index) : QString();
}

int SComboBox::InsertItem(int index, const QString& text, int icon, qintptr data) {
    if (!m_list) {
        m_list = new SListBox();
        m_list->setParent(m_popup);
        m_popup->layout()->addWidget(m_list);
        m_list->SetOnPicked([this](int i) { OnPicked(i); });
    }
    return m_list->AddString(text, icon, data, index);
}

bool SComboBox::DeleteString(int index) {
    const bool ok = m_list && m_list->DeleteString(index);
    ShowSelection();
    return ok;
}

void SComboBox::ResetContent() {
    if (m_list) {
        m_list->DeleteAll();
    }
    ShowSelection();
}

void SComboBox::ShowSelection() {
    // Without an editor the text needs no copy: the repaint fetches it again through
    // GetWindowText.
    const QString text = GetLBText(GetCurSel());
    if (m_edit) {
        m_edit->setText(text);
    }
    update();
}

void SComboBox::SetWindowText(const QString& raw) {
    if (m_edit) {
        m_edit->setText(raw);
    }
    SWindow::SetWindowText(raw);
}

// The editor's text wins, then the selected item, then the window's own text. So in a plain
// drop-down list, text given to SetWindowText shows only while nothing is selected.
QString SComboBox::GetWindowText(bool raw) const {
    if (m_edit) {
        return m_edit->text();
    }
    const int sel = GetCurSel();
    return sel >= 0 ? GetLBText(sel) : SWindow::GetWindowText(raw);
}

QRect SComboBox::ButtonRect() const {
    const QRect client = GetClientRect();
    QSize s(kDefaultButton, kDefaultButton);
    if (m_btnSkin && !m_btnSkin->GetSkinSize().isEmpty()) {
        s = m_btnSkin->GetSkinSize();
    }
    // The button sits flush right: in a client area 100 wide starting at 0, a 16 wide button
    // covers 84 to 99, and the text or editor ends at 83.
    return QRect(client.right() + 1 - s.width(), client.y() + (client.height() - s.height()) / 2,
                 s.width(), s.height());
}

void SComboBox::UpdateChildrenPosition() {
    if (m_edit) {
        QRect r = GetTextRect();
        r.setRight(ButtonRect().left() - 1);
        m_edit->setGeometry(r);
    }
}

QSize SComboBox::GetDesiredSize(int widthHint, int heightHint) {
    QSize s = SWindow::GetDesiredSize(widthHint, heightHint);
    // Measuring a fixed letter keeps the height independent of the selection; a text height of 16
    // asks for at least 22.
    const QSize text = MeasureText(QStringLiteral("M"), -1);
    s.setHeight(qMax(s.height(), text.height() + 6));
    s.setWidth(qMax(s.width(), 80));
    return s;
}

void SComboBox::DrawContent(QPainter& p) {
    if (!m_edit) {
        QRect r = GetTextRect();
        r.setRight(ButtonRect().left() - 1);
        DrawText(p, GetWindowText(), r, Style().textMode);
    }
    const QRect button = ButtonRect();
    // The first match wins: a disabled button looks disabled even when dropped down, and an open
    // list outranks hover.
    const int state = IsDisabled(true)             ? 3
                      : IsDroppedDown()            ? 2
                      : (GetState() & kStateHover) ? 1
                                                   : 0;
    if (m_btnSkin) {
        m_btnSkin->Draw(p, button, state);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(TextColor());
    const QPoint tri[3] = {QPoint(button.left() + 3, button.center().y() - 2),
                           QPoint(button.right() - 3, button.center().y() - 2),
                           QPoint(button.center().x(), button.center().y() + 3)};
    p.drawPolygon(tri, 3);
}

bool SComboBox::IsDroppedDown() const {
    return m_popup && m_popup->isVisible();
}

void SComboBox::DropDown() {
    if (!m_list || IsDroppedDown()) {
        return;
    }
    // An empty list still opens one row high. With rows of 20 and the default limit of 200, five
    // items give 102 and fifteen are cut to 200.
    const int rows = qMax(1, m_list->GetCount());
    const int height = qMin(m_dropHeight, rows * m_list->ItemHeight() + 2);
    // Global coordinates, because the popup is a window of its own. this-> is needed, since the
    // local height hides the method.
    m_popup->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(width(), height)));
    m_popup->show();
    // Follows show(), when the popup's layout has given the list its size; arranging rows and
    // scrolling to the selection depend on that size.
    m_list->UpdateChildrenPosition();
    m_list->EnsureVisible(m_list->GetCurSel());
    update();
}

void SComboBox::CloseUp() {
    if (IsDroppedDown()) {
        m_popup->hide();
        update();
    }
}

void SComboBox::OnPicked(int index) {
    // The popup is closed and the text refreshed before the event, so handlers see the finished
    // state. The text comes from the list's own selection; index only goes into the event.
    CloseUp();
    ShowSelection();
    EventSelChanged evt(this, -1, index);
    FireEvent(evt);
}

void SComboBox::mousePressEvent(QMouseEvent* event) {
    // A drop-down list opens from a press anywhere on it, an editable one only from its button.
    if (event->button() == Qt::LeftButton &&
        (m_dropDownList || ButtonRect().contains(event->position().toPoint()))) {
        if (IsDroppedDown()) {
            CloseUp();
        } else {
            DropDown();
        }
    }
    SWindow::mousePressEvent(event);
}

}  // namespace qv7
