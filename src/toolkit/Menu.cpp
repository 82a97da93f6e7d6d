#include "toolkit/Menu.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Skin.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace qv7 {

namespace {
const char kRawText[] = "qv7rawText";
constexpr int kArrowArea = 16;

// Qt menus read "&" as a mnemonic marker; texts here are shown as written.
QString ForAction(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}
QString FromAction(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
}  // namespace

// Draws menus with the skins and sizes of their settings.
class SMenuStyle : public QProxyStyle {
public:
    explicit SMenuStyle(std::shared_ptr<SMenuSettings> settings)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
          m_settings(std::move(settings)) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuPanelWidth:
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuDesktopFrameWidth:
                return 0;
            case PM_SubMenuOverlap:
                return 0;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_Menu_FlashTriggeredItem || hint == SH_Menu_Mask) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type != CT_MenuItem) {
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const SMenuSettings& s = *m_settings;
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            return QSize(s.minWidth, s.sepHeight);
        }
        const QFontMetrics fm(s.font);
        const int text = item ? fm.horizontalAdvance(FromAction(item->text)) : 0;
        const int chrome = s.margin.left() + s.margin.right();
        const int want = s.iconBarWidth + s.textOffset + text + kArrowArea;
        return QSize(qBound(qMax(0, s.minWidth - chrome), want, qMax(0, s.maxWidth - chrome)),
                     s.itemHeight);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu) {
            if (m_settings->ncSkin) {
                m_settings->ncSkin->Draw(*p, option->rect, 0);
            } else {
                p->fillRect(option->rect, Qt::white);
            }
            return;
        }
        if (element == PE_FrameMenu) {
            return;
        }
        QProxyStyle::drawPrimitive(element, option, p, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        if (element == CE_MenuEmptyArea) {
            return;
        }
        if (element != CE_MenuItem) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item) {
            return;
        }
        const SMenuSettings& s = *m_settings;
        const QRect r = item->rect;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            p->setPen(s.colorSep);
            const int y = r.y() + r.height() / 2;
            p->drawLine(r.x() + s.iconBarWidth, y, r.right(), y);
            return;
        }
        const bool enabled = item->state & State_Enabled;
        const bool selected = enabled && (item->state & State_Selected);
        const bool pushed = selected && (item->state & State_Sunken);
        if (s.itemSkin) {
            s.itemSkin->Draw(*p, r, selected ? 1 : 0);
        } else if (selected) {
            p->fillRect(r, QColor(56, 94, 139));
        }
        const int iconSide = qMax(0, s.iconBarWidth - 2 * s.iconPos.x());
        const QRect iconRect(r.x() + s.iconPos.x(), r.y() + s.iconPos.y(), iconSide,
                             qMin(iconSide, r.height() - 2 * s.iconPos.y()));
        QColor color = !enabled   ? s.colorTextDisable
                       : pushed   ? s.colorTextPush
                       : selected ? s.colorTextHover
                                  : s.colorText;
        if (!item->icon.isNull()) {
            item->icon.paint(p, iconRect);
        } else if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
            p->setPen(color);
            p->setFont(s.font);
            p->drawText(iconRect, Qt::AlignCenter, QStringLiteral("\u2713"));
        }
        const bool submenu = item->menuItemType == QStyleOptionMenuItem::SubMenu;
        const int textLeft = r.x() + s.iconBarWidth + s.textOffset;
        // The item was sized to its text exactly (sizeFromContents): measure from the far edge, not
        // from right(), which is one pixel short of it.
        const QRect textRect(textLeft, r.y(),
                             r.x() + r.width() - textLeft - (submenu ? kArrowArea : 4), r.height());
        p->setFont(s.font);
        p->setPen(color);
        const QString text = FromAction(item->text.section(u'\t', 0, 0));
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(s.font).elidedText(text, Qt::ElideRight, textRect.width()));
        if (submenu) {
            QSize arrow(8, 8);
            if (s.arrowSkin && !s.arrowSkin->GetSkinSize().isEmpty()) {
                arrow = s.arrowSkin->GetSkinSize();
            }
            const QRect ar(r.right() - arrow.width() - 2, r.y() + (r.height() - arrow.height()) / 2,
                           arrow.width(), arrow.height());
            if (s.arrowSkin) {
                s.arrowSkin->Draw(*p, ar, selected ? 1 : 0);
            } else {
                p->setBrush(color);
                p->setPen(Qt::NoPen);
                const QPoint tri[3] = {ar.topLeft(), ar.bottomLeft(),
                                       QPoint(ar.right(), ar.center().y())};
                p->drawPolygon(tri, 3);
            }
        }
    }

private:
    std::shared_ptr<SMenuSettings> m_settings;
};

SMenu::SMenu() : m_settings(std::make_shared<SMenuSettings>()) {
    if (SApplication* app = SApplication::Instance()) {
        m_settings->font = app->UiDef().DefaultFont();
    }
    m_style = std::make_unique<SMenuStyle>(m_settings);
    m_menu.reset(NewMenu(nullptr));
}

SMenu::~SMenu() {
    // The menus use the style; they go first.
    m_menu.reset();
}

QMenu* SMenu::NewMenu(QMenu* parent) {
    auto* menu = new QMenu(parent);
    menu->setStyle(m_style.get());
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint |
                         Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setContentsMargins(m_settings->margin);
    menu->setFont(m_settings->font);
    return menu;
}

bool SMenu::LoadMenu(const QString& name) {
    SApplication* app = SApplication::Instance();
    SXmlDoc doc;
    if (!app || !app->Resources().LoadXml(name, &doc, u"smenu")) {
        return false;
    }
    return LoadFromDoc(doc);
}

bool SMenu::LoadFromDoc(const SXmlDoc& doc) {
    m_menu->clear();
    const pugi::xml_node root = doc.Root();
    if (!root || std::string_view(root.name()) != "menu") {
        VQ_LOG("%s is not a menu (root <%s>)", qPrintable(doc.Where()), root ? root.name() : "");
        return false;
    }
    ReadSettings(doc, root);
    m_menu->setContentsMargins(m_settings->margin);
    m_menu->setFont(m_settings->font);
    ReadItems(doc, root, m_menu.get());
    return true;
}

void SMenu::ReadSettings(const SXmlDoc& doc, const pugi::xml_node& root) {
    SApplication* app = SApplication::Instance();
    SMenuSettings& s = *m_settings;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        const QString name = Utf8(a.name());
        const QString value = Utf8(a.value());
        bool ok = true;
        int v = 0;
        QColor c;
        const auto skin = [&](std::shared_ptr<SSkinObj>* out) {
            *out = app ? app->Skins().Find(value) : nullptr;
            return *out != nullptr;
        };
        const auto color = [&](QColor* out) {
            if (!(app ? app->UiDef().ParseColorAttr(value, &c) : ParseColor(value, &c))) {
                return false;
            }
            *out = c;
            return true;
        };
        const auto number = [&](int* out) {
            if (!ParseLength(value, &v) || v < 0) {
                return false;
            }
            *out = v;
            return true;
        };
        if (name == u"ncSkin") {
            ok = skin(&s.ncSkin);
        } else if (name == u"itemSkin") {
            ok = skin(&s.itemSkin);
        } else if (name == u"arrowSkin") {
            ok = skin(&s.arrowSkin);
        } else if (name == u"itemHeight") {
            ok = number(&s.itemHeight);
        } else if (name == u"iconPos") {
            int x = 0;
            int y = 0;
            ok = ParseIntPair(value, &x, &y);
            s.iconPos = ok ? QPoint(x, y) : s.iconPos;
        } else if (name == u"textOffset") {
            ok = number(&s.textOffset);
        } else if (name == u"iconBarWidth") {
            ok = number(&s.iconBarWidth);
        } else if (name == u"minWidth") {
            ok = number(&s.minWidth);
        } else if (name == u"maxWidth") {
            ok = number(&s.maxWidth);
        } else if (name == u"sepHeight") {
            ok = number(&s.sepHeight);
        } else if (name == u"margin") {
            ok = ParseEdges(value, &s.margin);
        } else if (name == u"colorText") {
            ok = color(&s.colorText);
        } else if (name == u"colorTextHover") {
            ok = color(&s.colorTextHover);
        } else if (name == u"colorTextPush") {
            ok = color(&s.colorTextPush);
        } else if (name == u"colorTextDisable") {
            ok = color(&s.colorTextDisable);
        } else if (name == u"colorSep") {
            ok = color(&s.colorSep);
        } else if (name == u"font") {
            QFont f;
            ok = app && ParseFontSpec(value, app->UiDef().DefaultFont(),
                                      app->UiDef().DefaultFontSize(), &f);
            s.font = ok ? f : s.font;
        } else if (name == u"trCtx") {
            s.trCtx = value;
        } else {
            VQ_LOG("unknown attribute %s of <menu> (%s)", qPrintable(name),
                   qPrintable(doc.Locate(root)));
            continue;
        }
        if (!ok) {
            VQ_LOG("attribute %s=\"%s\" of <menu> not understood (%s)", qPrintable(name),
                   qPrintable(value), qPrintable(doc.Locate(root)));
        }
    }
}

QAction* SMenu::MakeItem(QMenu* menu, int id, const QString& raw) {
    auto* action = new QAction(menu);
    action->setData(id);
    action->setProperty(kRawText, raw);
    action->setText(ForAction(raw));
    return action;
}

void SMenu::ReadItems(const SXmlDoc& doc, const pugi::xml_node& parent, QMenu* into) {
    SApplication* app = SApplication::Instance();
    for (pugi::xml_node el = parent.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        const std::string_view tag = el.name();
        if (tag == "sep") {
            into->addSeparator();
            continue;
        }
        if (tag != "item") {
            VQ_LOG("unknown element <%s> in a menu left out (%s)", el.name(),
                   qPrintable(doc.Locate(el)));
            continue;
        }
        int id = 0;
        QString text = Utf8(el.child_value());
        QString icon;
        bool disabled = false;
        bool checked = false;
        bool ok = true;
        for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
            const QString name = Utf8(a.name());
            const QString value = Utf8(a.value());
            if (name == u"id") {
                ok = ParseInt(value, &id);
            } else if (name == u"text") {
                text = app ? app->UiDef().ResolveString(value) : value;
            } else if (name == u"icon") {
                icon = value;
            } else if (name == u"disable") {
                disabled = ToBool(value);
            } else if (name == u"check") {
                checked = ToBool(value);
            } else {
                VQ_LOG("unknown attribute %s of <item> (%s)", qPrintable(name),
                       qPrintable(doc.Locate(el)));
            }
            if (!ok) {
                break;
            }
        }
        if (!ok) {
            VQ_LOG("menu item with bad id \"%s\" left out (%s)", el.attribute("id").value(),
                   qPrintable(doc.Locate(el)));
            continue;
        }
        QAction* action = MakeItem(into, id, text.trimmed());
        action->setEnabled(!disabled);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!icon.isEmpty() && app) {
            const SResName n = SplitResName(icon, u"icon");
            QIcon qicon = n.type == u"img" ? QIcon(QPixmap::fromImage(app->Resources().Image(icon)))
                                           : app->Resources().Icon(icon);
            if (qicon.isNull()) {
                VQ_LOG("menu icon %s not found (%s)", qPrintable(icon), qPrintable(doc.Locate(el)));
            }
            action->setIcon(qicon);
        }
        if (el.child("item") || el.child("sep")) {
            QMenu* sub = NewMenu(into);
            ReadItems(doc, el, sub);
            action->setMenu(sub);
        }
        into->addAction(action);
    }
}

QAction* SMenu::ActionAt(int position, unsigned flags) const {
    const QList<QAction*> actions = m_menu->actions();
    if (flags & mf::kByPosition) {
        return position >= 0 && position < actions.size() ? actions[position] : nullptr;
    }
    for (QAction* a : actions) {
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == position) {
            return a;
        }
    }
    return nullptr;
}

bool SMenu::InsertMenu(int position, unsigned flags, int id, const QString& text) {
    QAction* before = ActionAt(position, flags);
    if (!before && !(flags & mf::kByPosition)) {
        return false;
    }
    QAction* action = nullptr;
    if (flags & mf::kSeparator) {
        action = new QAction(m_menu.get());
        action->setSeparator(true);
    } else {
        action = MakeItem(m_menu.get(), id, text);
        action->setEnabled(!(flags & (mf::kGrayed | mf::kDisabled)));
        if (flags & mf::kChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    m_menu->insertAction(before, action);
    return true;
}

bool SMenu::DeleteMenu(int position, unsigned flags) {
    QAction* a = ActionAt(position, flags);
    if (!a) {
        return false;
    }
    m_menu->removeAction(a);
    delete a;
    return true;
}

bool SMenu::SetMenuItemText(int id, const QString& text) {
    std::vector<QMenu*> menus{m_menu.get()};
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                menus.push_back(a->menu());
            } else if (!a->isSeparator() && a->data().toInt() == id) {
                a->setProperty(kRawText, text);
                a->setText(ForAction(text));
                return true;
            }
        }
    }
    return false;
}

bool SMenu::EnableMenuItem(int id, bool enable) {
    QAction* a = ActionAt(id, mf::kByCommand);
    if (!a) {
        return false;
    }
    a->setEnabled(enable);
    return true;
}

bool SMenu::CheckMenuItem(int id, bool check) {
    QAction* a = ActionAt(id, mf::kByCommand);
    if (!a) {
        return false;
    }
    a->setCheckable(true);
    a->setChecked(check);
    return true;
}

int SMenu::GetMenuItemCount() const {
    return static_cast<int>(m_menu->actions().size());
}

int SMenu::GetMenuItemID(int position) const {
    QAction* a = ActionAt(position, mf::kByPosition);
    if (!a || a->menu()) {
        return -1;
    }
    return a->isSeparator() ? 0 : a->data().toInt();
}

QString SMenu::GetMenuItemText(int position) const {
    QAction* a = ActionAt(position, mf::kByPosition);
    return a ? a->property(kRawText).toString() : QString();
}

void SMenu::Translate(QMenu* menu) {
    SApplication* app = SApplication::Instance();
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        const QString raw = a->property(kRawText).toString();
        a->setText(ForAction(app ? app->Tr(raw, m_settings->trCtx) : raw));
        if (a->menu()) {
            Translate(a->menu());
        }
    }
}

int SMenu::TrackPopupMenu(unsigned flags, int x, int y, SHostWnd* owner, int scale) {
    Q_UNUSED(scale);
    // Texts are translated when shown, so a language switch applies to menus already loaded.
    Translate(m_menu.get());
    QAction* chosen = m_menu->exec(QPoint(x, y));
    if (!chosen || chosen->isSeparator() || chosen->menu()) {
        return 0;
    }
    const int id = chosen->data().toInt();
    if (!(flags & kTpmReturnCmd) && owner && owner->IsWindow()) {
        owner->SendMessage(wm::kCommand, static_cast<quintptr>(id & 0xffff), 0);
    }
    return id;
}

}  // namespace qv7
