/*
 * Holds what the toolkit's windows share: resources, control and skin factories, the translator,
 * the message box template, the list of host windows and the stack of message loops. The first
 * SApplication made becomes the one that Instance returns. As an event filter on the Qt
 * application it turns key events into SMsg messages for the current loop, and lets windows that
 * show or hide trigger a hover check. That check runs from a timer and sends the Enter and Leave
 * events that controls still need.
 */
#include "toolkit/Application.h"

#include "common/Log.h"
#include "toolkit/FontConfigWarmUp.h"
#include "toolkit/HostWnd.h"
#include "toolkit/VirtualKeys.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace qv7 {
namespace {

// Null before the first application is made and again after it is destroyed; destroying a second
// one leaves it alone.
SApplication* g_app = nullptr;

}  // namespace

SApplication::SApplication(const QStringList& resourceRoots, QObject* parent)
    : QObject(parent), m_resources(resourceRoots) {
    if (g_app) {
        VQ_LOG("a second toolkit application was made; the first stays the current one");
    } else {
        g_app = this;
    }
    ListFontsAhead();
    // The main loop has to be the first entry, because PopLoop skips that place and so can never
    // remove it.
    m_loops.push_back(&m_mainLoop);
    RegisterToolkitControls(m_factory);
    RegisterToolkitSkins(m_skinFactory);
    if (qApp) {
        qApp->installEventFilter(this);
    }
}

SApplication::~SApplication() {
    // Qt's font list must not be made while the Qt application object goes.
    AwaitFontConfig();
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    if (g_app == this) {
        g_app = nullptr;
    }
}

SApplication* SApplication::Instance() {
    return g_app;
}

bool SApplication::LoadUiDef(const QString& name) {
    SXmlDoc doc;
    if (!m_resources.LoadXml(name, &doc, u"uidef")) {
        return false;
    }
    return m_uiDef.Load(doc, m_resources, m_skins, m_skinFactory);
}

bool SApplication::LoadXml(const QString& name, SXmlDoc* doc, const QString& defaultType) {
    return m_resources.LoadXml(name, doc, defaultType);
}

bool SApplication::InstallTranslator(const QString& name, QString* languageName) {
    SXmlDoc doc;
    if (!m_resources.LoadXml(name, &doc, u"translator")) {
        return false;
    }
    // The new table is loaded completely before the translator is touched, so a failed load leaves
    // the language in force.
    auto table = std::make_shared<STranslator>();
    if (!table->Load(doc, doc.Root())) {
        return false;
    }
    if (languageName) {
        *languageName = table->Name();
    }
    m_translator.SetLanguage(table->Name());
    m_translator.Install(table);
    NotifyLanguageChanged();
    return true;
}

void SApplication::NotifyLanguageChanged() {
    // Works on a copy, since a window's handler may add or remove hosts; the test against m_hosts
    // then skips those removed meanwhile.
    const QList<SHostWnd*> hosts = m_hosts;
    for (SHostWnd* h : hosts) {
        if (m_hosts.contains(h)) {
            h->SendMessage(wm::kLanguageChanged);
        }
    }
}

bool SApplication::SetMsgBoxTemplate(const QString& layoutName) {
    // Parsed into a document of its own and swapped in only on success, so a bad template leaves
    // the earlier one in place.
    auto doc = std::make_unique<SXmlDoc>();
    if (!m_resources.LoadXml(layoutName, doc.get())) {
        return false;
    }
    m_msgBoxTemplate = std::move(doc);
    return true;
}

bool SApplication::SetMsgBoxTemplateXml(const QString& xml) {
    auto doc = std::make_unique<SXmlDoc>();
    if (!doc->ParseString(xml, QStringLiteral("message box template"))) {
        return false;
    }
    m_msgBoxTemplate = std::move(doc);
    return true;
}

SWindow* SApplication::CreateWindowByName(const QString& tag) const {
    SWindow* w = m_factory.Create(tag);
    if (w) {
        w->SetObjectClass(tag);
    }
    return w;
}

void SApplication::PushLoop(SMessageLoop* loop) {
    m_loops.push_back(loop);
}

void SApplication::PopLoop(SMessageLoop* loop) {
    // Searches by pointer, not just at the top, so loops may end out of order; a loop that is not
    // on the stack is ignored.
    const auto it = std::find(m_loops.begin() + 1, m_loops.end(), loop);
    if (it != m_loops.end()) {
        m_loops.erase(it);
    }
}

int SApplication::Run(SHostWnd* mainWnd) {
    if (!mainWnd || !mainWnd->IsWindow()) {
        return -1;
    }
    m_mainWidget = mainWnd->Widget();
    return m_mainLoop.Run();
}

void SApplication::AddHost(SHostWnd* host) {
    if (!m_hosts.contains(host)) {
        m_hosts << host;
    }
}

void SApplication::RemoveHost(SHostWnd* host) {
    m_hosts.removeAll(host);
}

void SApplication::ScheduleHoverCheck() {
    // Started again each time, so that it runs after the layouts queued meanwhile.
    if (!m_hoverTimer) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setSingleShot(true);
        m_hoverTimer->setInterval(0);
        connect(m_hoverTimer, &QTimer::timeout, this, &SApplication::CheckHover);
    }
    m_hoverTimer->start();
}

// Compares the hover flag of each control with where the pointer is now, and sends Leave or Enter
// only where the two disagree, so a repeated check with nothing changed sends nothing.
void SApplication::CheckHover() {
    const QPoint pointer = QCursor::pos();
    QWidget* under = QApplication::widgetAt(pointer);
    // A popup goes before a modal dialog as the window that holds the input. While either is up, a
    // control in another window counts as not under the pointer and loses its hover.
    QWidget* holder = QApplication::activePopupWidget();
    if (!holder) {
        holder = QApplication::activeModalWidget();
    }
    if (under && holder && under->window() != holder) {
        under = nullptr;
    }
    QSet<SWindow*> hovered;
    // The parents of the widget count as hovered too, up to and including its window. The walk
    // ends there, so the owner of a popup is not hovered through it.
    for (QWidget* w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* s = qobject_cast<SWindow*>(w)) {
            hovered.insert(s);
        }
    }
    const QList<SHostWnd*> hosts = m_hosts;
    for (SHostWnd* host : hosts) {
        SWindow* root = m_hosts.contains(host) ? host->GetRoot() : nullptr;
        if (!root) {
            continue;
        }
        // Each event can run a handler that deletes other controls, so the list holds guarded
        // pointers, not bare ones.
        QList<QPointer<SWindow>> controls;
        controls << root;
        for (SWindow* c : root->findChildren<SWindow*>()) {
            controls << c;
        }
        for (const QPointer<SWindow>& c : controls) {
            if (!c) {
                continue;  // gone with an earlier control's handler
            }
            const bool isHovered = (c->GetState() & kStateHover) != 0;
            const bool shouldBe = hovered.contains(c.data()) && c->isVisible();
            if (isHovered && !shouldBe) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(c.data(), &leave);
            } else if (!isHovered && shouldBe) {
                const QPointF local = c->mapFromGlobal(QPointF(pointer));
                QEnterEvent enter(local, c->window()->mapFromGlobal(QPointF(pointer)),
                                  QPointF(pointer));
                QCoreApplication::sendEvent(c.data(), &enter);
            }
        }
    }
}

bool SApplication::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide) {
        // A popup, dialog or tip came or went: what the pointer is over may have changed.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            ScheduleHoverCheck();
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    // Qt gives a key to the native QWindow as well, which is no QWidget and is passed over here.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) {
        return false;
    }
    // Qt hands an unused key to each parent in turn; the filters see it once, at the first
    // receiver (the focus widget, or the window itself when nothing has focus).
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow()) {
        return false;
    }
    SHostWnd* host = SHostWnd::FromWidget(widget->window());
    if (!host) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int vk = VkFromQtKey(key->key(), key->modifiers());
    if (vk == 0) {
        return false;
    }
    SMsg msg;
    msg.hwnd = host;
    // Alt selects the system variant of the message and is also set in lParam: pressing Ctrl+Alt
    // with a key gives kSysKeyDown with kKeyModAlt and kKeyModCtrl.
    const bool alt = key->modifiers() & Qt::AltModifier;
    msg.message = type == QEvent::KeyPress ? (alt ? wm::kSysKeyDown : wm::kKeyDown)
                                           : (alt ? wm::kSysKeyUp : wm::kKeyUp);
    msg.wParam = static_cast<quintptr>(vk);
    msg.lParam = (alt ? kKeyModAlt : 0) |
                 ((key->modifiers() & Qt::ControlModifier) ? kKeyModCtrl : 0) |
                 ((key->modifiers() & Qt::ShiftModifier) ? kKeyModShift : 0);
    // True stops the event, so the focus widget never sees a key that the loop has used.
    return CurrentLoop().PreTranslateMessage(&msg);
}

}  // namespace qv7
