/*
 * Turns a layout document into a frameless top-level window and drives it: size, focus order,
 * timers, messages and frame handlers. Create loads the document and hands it to CreateFromDoc,
 * which reads the host attributes, builds the widget and its root control, lays them out and sends
 * the init message. Messages that are sent, or raised by a timer or the close event, go straight
 * to ProcessMessage and from there to the overridable handlers; posted ones pass the current
 * message loop first. The host can outlive its window, since DestroyWindow drops the widget and
 * the root but not the host, so methods test m_widget before they use it.
 */
#include "toolkit/HostWnd.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/LayoutBuilder.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/SkinPool.h"
#include "toolkit/Values.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qv7 {

// The largest size of the window icon handed to the desktop.
constexpr int kWindowIconMaxSize = 128;

// Watches a host's native window for its first paint event, then runs what waited for it from
// the event loop (the painted frame is flushed before the loop takes the next event). The
// callbacks run in the host's context: they are dropped when the host goes first.
class SFirstFrameWatch : public QObject {
public:
    // The widget is the parent, so a watch that never saw a paint event goes together with the
    // widget.
    SFirstFrameWatch(QWidget* widget, SHostWnd* host) : QObject(widget), m_host(host) {
        widget->installEventFilter(this);
    }
    void Add(std::function<void()> then) { m_waiting.push_back(std::move(then)); }

protected:
    // Sees the paint event before the widget does and returns false, so the widget still paints
    // itself. Nothing waiting may run at this point, because the frame is not drawn yet.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Set before the frame is drawn, so a callback handed to AfterFirstFrame during the
            // painting is queued directly and does not join a watch that is about to go.
            m_host->m_firstFramePainted = true;
            for (std::function<void()>& then : m_waiting) {
                QTimer::singleShot(0, m_host, std::move(then));
            }
            m_waiting.clear();
            // The watch is inside its own event filter here, so it cannot delete itself at once.
            deleteLater();
        }
        return false;
    }

private:
    SHostWnd* m_host;
    std::vector<std::function<void()>> m_waiting;
};

// ------------------------------------------------------------------------------ SHostWidget

SHostWidget::SHostWidget(SHostWnd* host, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), m_host(host) {}

void SHostWidget::closeEvent(QCloseEvent* event) {
    // The message map decides; the window goes only through DestroyWindow.
    event->ignore();
    // The widget can live on for a while after DestroyWindow has detached it and put off its
    // deletion, hence the test.
    if (m_host) {
        m_host->SendMessage(wm::kClose);
    }
}

void SHostWidget::keyPressEvent(QKeyEvent* event) {
    // Qt passes a key press up to the window when the focused control ignored it, so the host gets
    // only what no control took. SHostDialog uses this for Enter and Escape.
    if (m_host && m_host->OnUnhandledKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SHostWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_host) {
        // Laid out at once, not queued, so that the controls have their new places before the
        // resized window is painted.
        m_host->ScheduleLayout(true);
    }
}

void SHostWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}

// --------------------------------------------------------------------------------- SHostWnd

SHostWnd::SHostWnd(const QString& layoutName) : m_layoutName(layoutName) {}

// Deletes the widget directly. Unlike DestroyWindow it neither calls OnDestroy nor ends the main
// loop. The timers have no Qt parent, so they must be deleted by hand.
SHostWnd::~SHostWnd() {
    for (QTimer* t : m_timers) {
        delete t;
    }
    m_timers.clear();
    if (SApplication* app = SApplication::Instance()) {
        app->RemoveHost(this);
    }
    if (m_widget) {
        m_widget->Detach();
        delete m_widget.data();
    }
}

SHostWnd* SHostWnd::FromWidget(QWidget* topLevel) {
    auto* w = qobject_cast<SHostWidget*>(topLevel);
    return w ? w->Host() : nullptr;
}

// A layout that cannot be loaded does not make this fail: an empty <SOUI/> takes its place and the
// window is still made. False means that the window exists already or that there is no application
// object.
bool SHostWnd::Create(QWidget* owner) {
    if (IsWindow()) {
        return false;
    }
    SXmlDoc doc;
    SApplication* app = SApplication::Instance();
    if (m_layoutName.isEmpty() || !app || !app->Resources().LoadXml(m_layoutName, &doc)) {
        VQ_LOG("window %s has no layout; it stays empty", qPrintable(m_layoutName));
        doc.ParseString(QStringLiteral("<SOUI/>"), m_layoutName);
    }
    return CreateFromDoc(doc, owner);
}

// Runs before the widget exists: the values are only stored in members here, and CreateFromDoc
// applies them afterwards. A value that does not parse is logged and the loop goes on with the
// next attribute.
void SHostWnd::ApplyHostAttributes(const SXmlDoc& doc, const pugi::xml_node& soui) {
    const SUiDef* def = SApplication::Instance() ? &SApplication::Instance()->UiDef() : nullptr;
    for (pugi::xml_attribute a = soui.first_attribute(); a; a = a.next_attribute()) {
        const QString name = Utf8(a.name());
        const QString value = Utf8(a.value());
        // Stored as written and before the name is looked at, so attributes unknown here are kept
        // too.
        m_hostAttrs.insert(name, value);
        bool ok = true;
        int w = 0;
        int h = 0;
        if (name == u"name") {
            m_name = value;
        } else if (name == u"trCtx") {
            m_trCtx = value;
            m_hasTrCtx = true;
        } else if (name == u"title") {
            // Only string references are resolved here. Translation waits for SetWindowTitle,
            // which needs the untranslated text again when the language changes.
            m_title = def ? def->ResolveString(value) : value;
        } else if (name == u"bigIcon") {
            m_bigIcon = value;
        } else if (name == u"smallIcon") {
            m_smallIcon = value;
        } else if (name == u"width") {
            ok = SLayoutParam::ParseDimension(value, &m_width);
        } else if (name == u"height") {
            ok = SLayoutParam::ParseDimension(value, &m_height);
        } else if (name == u"minSize") {
            ok = ParseIntPair(value, &w, &h);
            m_minSize = QSize(w, h);
        } else if (name == u"resizable" || name == u"resize") {
            m_resizable = ToBool(value);
        } else if (name == u"appWnd") {
            m_appWnd = ToBool(value);
        } else if (name == u"toolWindow") {
            m_toolWindow = ToBool(value);
        } else if (name == u"translucent") {
            m_translucent = ToBool(value);
        } else if (name == u"margin" || name == u"frameSize") {
            QMargins m;
            ok = ParseEdges(value, &m);
        } else if (name == u"sendWheel2Hover" || name == u"wndType" || name == u"alpha") {
            // Qt sends the wheel to the control under the cursor; the window type has no
            // equivalent here.
        } else {
            VQ_LOG("unknown attribute %s of <SOUI> (%s)", qPrintable(name),
                   qPrintable(doc.Locate(soui)));
            continue;
        }
        if (!ok) {
            VQ_LOG("attribute %s=\"%s\" of <SOUI> not understood (%s)", qPrintable(name),
                   qPrintable(value), qPrintable(doc.Locate(soui)));
        }
    }
}

// True means that the element was taken; on false CreateFromDoc logs it as unknown. The tag is
// compared in lower case, so its spelling may vary in case.
bool SHostWnd::OnLayoutElement(const SXmlDoc& doc, const pugi::xml_node& el) {
    const QString tag = Utf8(el.name()).toLower();
    if (tag != u"buttontext") {
        return false;
    }
    QHash<QString, QString> attrs;
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        attrs.insert(Utf8(a.name()), Utf8(a.value()));
    }
    Q_UNUSED(doc);
    // A second element of this tag replaces the attributes of the first.
    m_extras.insert(tag, attrs);
    return true;
}

// The order matters: attributes first, as they decide the window flags and size, then styles and
// skins, then the widget, the root control, the layout and last the init message. Once the two
// checks at the start have passed it returns true, even for a document with the wrong root
// element, which gives an empty window.
bool SHostWnd::CreateFromDoc(const SXmlDoc& doc, QWidget* owner) {
    if (IsWindow()) {
        return false;
    }
    SApplication* app = SApplication::Instance();
    if (!app) {
        VQ_LOG("no toolkit application: window %s not created", qPrintable(m_layoutName));
        return false;
    }
    const pugi::xml_node soui = doc.Root();
    pugi::xml_node rootEl;
    if (soui && std::string_view(soui.name()) == "SOUI") {
        ApplyHostAttributes(doc, soui);
        for (pugi::xml_node el = soui.first_child(); el; el = el.next_sibling()) {
            if (el.type() != pugi::node_element) {
                continue;
            }
            const std::string_view tag = el.name();
            if (tag == "root") {
                if (rootEl) {
                    VQ_LOG("second <root> left out (%s)", qPrintable(doc.Locate(el)));
                } else {
                    // Only remembered here and built after the loop, so that a <style> or <skin>
                    // that follows <root> in the document is loaded before the controls are made.
                    rootEl = el;
                }
            } else if (tag == "style") {
                // Style classes stay with this window, whereas the skins below go into the
                // application's pool.
                LoadStyleClasses(doc, el, &m_localClasses);
            } else if (tag == "skin") {
                app->Skins().Load(doc, el, app->SkinFactory(), app->Resources());
            } else if (!OnLayoutElement(doc, el)) {
                VQ_LOG("unknown element <%s> of <SOUI> left out (%s)", el.name(),
                       qPrintable(doc.Locate(el)));
            }
        }
    } else if (soui) {
        VQ_LOG("layout %s has root <%s>, not <SOUI>; the window stays empty",
               qPrintable(doc.Where()), soui.name());
    }

    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_toolWindow) {
        flags |= Qt::Tool;
    }
    // The owner becomes the Qt parent, so destroying the owner destroys this widget too. The
    // widget has to exist before AfterFirstFrame is called, which drops its callback without one.
    m_widget = new SHostWidget(this, owner, flags);
    m_widget->setObjectName(m_name);
    if (m_translucent) {
        m_widget->setAttribute(Qt::WA_TranslucentBackground);
    }
    // Decoding every size of the icon and handing it to the desktop is not part of the first
    // frame.
    AfterFirstFrame([this] { ApplyWindowIcon(); });
    app->AddHost(this);

    // The factory may supply a class of its own for the root; a plain SWindow serves when it has
    // none.
    SWindow* root = app->Factory().Create(QStringLiteral("root"));
    if (!root) {
        root = new SWindow();
    }
    root->SetObjectClass(QStringLiteral("root"));
    root->setParent(m_widget);
    m_root = root;
    if (rootEl) {
        SBuildContext ctx;
        ctx.doc = &doc;
        ctx.localClasses = &m_localClasses;
        root->InitFromXml(ctx, rootEl);
    }
    // This does not bring up the window: the top-level widget is shown through ShowWindow.
    root->show();
    SetWindowTitle(m_title);

    // A negative width or height means that the content decides it. With width 400 and height -1
    // nothing is set here, and DoLayout later fixes the window at 400 by the root's desired
    // height.
    const bool autoSize = m_width < 0 || m_height < 0;
    if (!autoSize) {
        const QSize size(qMax(0, m_width), qMax(0, m_height));
        if (m_resizable) {
            m_widget->resize(size);
            m_widget->setMinimumSize(m_minSize);
        } else {
            m_widget->setFixedSize(size);
        }
    }
    // Comes before the init message, so that its handler finds the controls built and placed.
    DoLayout();
    // The handler's answer is not used. It may already have called EndDialog, which
    // SHostDialog::DoModal checks after creation.
    SendMessage(wm::kInitDialog);
    return true;
}

// Does nothing when there is no window, so a second call is harmless. The host object itself
// stays.
void SHostWnd::DestroyWindow() {
    if (!m_widget) {
        return;
    }
    // Called while the widget and the controls still exist, so an override can read their state
    // one last time.
    OnDestroy();
    for (QTimer* t : m_timers) {
        delete t;
    }
    m_timers.clear();
    // Callbacks still waiting for the first paint are dropped here, not when the widget is finally
    // deleted.
    delete m_firstFrameWatch.data();
    SHostWidget* w = m_widget.data();
    // Cleared before hide(), so that whatever the hiding sets off finds no window in this host.
    // The root needs no deletion of its own, being a child of the widget.
    m_widget = nullptr;
    m_root = nullptr;
    w->Detach();
    w->hide();
    // Deferred: the caller may be a handler of one of the window's controls.
    w->deleteLater();
    if (SApplication* app = SApplication::Instance()) {
        app->RemoveHost(this);
        // An application window takes the program's main loop down with it.
        if (m_appWnd) {
            app->MainLoop().Quit(0);
        }
    }
}

QString SHostWnd::Tr(const QString& source) const {
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(source, TrContext()) : source;
}

SWindow* SHostWnd::FindChildByName(const QString& name, int depth) const {
    if (!m_root) {
        return nullptr;
    }
    // The search below covers the root's children, so the root is tested here. An empty name must
    // not match a root that has no name.
    if (m_root->GetName() == name && !name.isEmpty()) {
        return m_root;
    }
    return m_root->FindChildByName(name, depth);
}

SWindow* SHostWnd::FindChildByID(int id, int depth) const {
    if (!m_root) {
        return nullptr;
    }
    if (m_root->GetID() == id) {
        return m_root;
    }
    return m_root->FindChildByID(id, depth);
}

void SHostWnd::ApplyWindowIcon() {
    SApplication* app = SApplication::Instance();
    if (!app || !m_widget) {
        return;
    }
    // The desktop scales what it shows from these; the largest sizes would only cost memory.
    const QIcon big = app->Resources().Icon(m_bigIcon, kWindowIconMaxSize);
    const QIcon small = app->Resources().Icon(m_smallIcon, kWindowIconMaxSize);
    // The big icon wins and the small one is the fallback. With neither, the window keeps the icon
    // it has by default.
    if (!big.isNull() || !small.isNull()) {
        m_widget->setWindowIcon(!big.isNull() ? big : small);
    }
}

// The callback never runs inside this call: it is queued when the first frame has been painted, or
// else left with the watch. Without a window, or when it is empty, it is dropped.
void SHostWnd::AfterFirstFrame(std::function<void()> then) {
    if (!m_widget || !then) {
        return;
    }
    if (m_firstFramePainted) {
        QTimer::singleShot(0, this, std::move(then));
        return;
    }
    if (!m_firstFrameWatch) {
        m_firstFrameWatch = new SFirstFrameWatch(m_widget.data(), this);
    }
    m_firstFrameWatch->Add(std::move(then));
}

// ----------------------------------------------------------------------------------- window

void SHostWnd::ShowWindow(int cmd) {
    if (!m_widget) {
        return;
    }
    switch (cmd) {
        case sw::kHide:
            m_widget->hide();
            break;
        case sw::kShowMinimized:
            m_widget->showMinimized();
            break;
        case sw::kShowNoActivate:
            m_widget->setAttribute(Qt::WA_ShowWithoutActivating);
            m_widget->show();
            break;
        case sw::kShowNormal:
        case sw::kRestore:
            // The attribute stays on the widget after an earlier kShowNoActivate and would keep
            // this show from activating the window.
            m_widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
            m_widget->showNormal();
            m_widget->raise();
            m_widget->activateWindow();
            break;
        default:
            m_widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
            m_widget->show();
            break;
    }
}

bool SHostWnd::IsVisible() const {
    return m_widget && m_widget->isVisible();
}

bool SHostWnd::IsMinimized() const {
    return m_widget && m_widget->isMinimized();
}

void SHostWnd::SetForeground() {
    if (m_widget) {
        m_widget->raise();
        m_widget->activateWindow();
    }
}

void SHostWnd::SetTopMost(bool topMost) {
    if (!m_widget) {
        return;
    }
    // Changing the flags of a shown widget would hide it; the native window takes it in place.
    if (QWindow* handle = m_widget->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topMost);
        return;
    }
    // Without a native window the flag is kept on the widget and takes effect when the native
    // window is made.
    m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
}

QRect SHostWnd::GetWindowRect() const {
    return m_widget ? m_widget->geometry() : QRect();
}

void SHostWnd::Move(const QPoint& topLeft) {
    if (m_widget) {
        // An explicit move marks the widget with WA_Moved, which keeps SHostDialog::DoModal from
        // centring it.
        m_widget->move(topLeft);
    }
}

void SHostWnd::CentreWindow(QWidget* over) {
    if (!m_widget) {
        return;
    }
    // The caller may pass a control, but its whole window is what counts. If that is hidden or
    // null, the middle of the screen's available area is used instead.
    if (over) {
        over = over->window();
    }
    QScreen* screen = over && over->isVisible() ? over->screen() : m_widget->screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    QRect frame = m_widget->geometry();
    frame.moveCenter(over && over->isVisible() ? over->geometry().center() : area.center());
    // Keeps the window inside the available area. With an area from 0 to 1919 and a width of 400,
    // the left edge may be at most 1919 - 400 + 1 = 1520. For a width of 2000 that sum is -80, and
    // the inner qMax raises it to 0, so the bounds stay in order and the left edge remains
    // visible.
    frame.moveLeft(
        qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(
        qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
    m_widget->move(frame.topLeft());
}

QPoint SHostWnd::ClientToScreen(const QPoint& pt) const {
    return m_widget ? m_widget->mapToGlobal(pt) : pt;
}

void SHostWnd::SetWindowTitle(const QString& raw) {
    // Keeps the untranslated text, from which OnLanguageChanged makes the title again. Before the
    // window exists this is all that happens.
    m_title = raw;
    if (m_widget) {
        m_widget->setWindowTitle(Tr(raw));
    }
}

// ----------------------------------------------------------------------------------- layout

void SHostWnd::ScheduleLayout(bool now) {
    if (!m_widget) {
        return;
    }
    if (now) {
        DoLayout();
        return;
    }
    // Requests made before the event loop runs again share one pass: three calls in one handler
    // lead to a single DoLayout.
    if (m_layoutQueued) {
        return;
    }
    m_layoutQueued = true;
    QTimer::singleShot(0, m_widget.data(), [this] {
        // Cleared first, so that a request made during the layout queues another pass and is not
        // lost.
        m_layoutQueued = false;
        DoLayout();
    });
}

void SHostWnd::DoLayout() {
    if (!m_widget || !m_root) {
        return;
    }
    SWindow* root = m_root.data();
    if (m_width < 0 || m_height < 0) {
        const QSize want = root->GetDesiredSize(-1, -1);
        QRect geometry = m_widget->geometry();
        geometry.setSize(
            QSize(m_width < 0 ? want.width() : m_width, m_height < 0 ? want.height() : m_height));
        // An unchanged size skips the block, so OnAutoSize is asked only when the window is to be
        // resized. It may alter both size and position before they are applied. A resize event can
        // bring control back into DoLayout from setFixedSize.
        if (geometry.size() != m_widget->size()) {
            OnAutoSize(&geometry);
            m_widget->setFixedSize(geometry.size());
            m_widget->move(geometry.topLeft());
        }
    }
    // Without a size of its own the root fills the window (a fixed-size one; an auto-sized
    // window takes the root's content size).
    SLayoutParam lp = root->LayoutParam();
    // Changes the local copy only; the root's own parameters stay as the layout gave them. A root
    // with positions of its own is left alone.
    if (lp.posCount == 0 && lp.width == kSizeContent && m_width >= 0) {
        lp.width = kSizeParent;
    }
    if (lp.posCount == 0 && lp.height == kSizeContent && m_height >= 0) {
        lp.height = kSizeParent;
    }
    std::vector<SLayoutItem> items{
        {&lp, [root](int w, int h) { return root->GetDesiredSize(w, h); }, true, {}}};
    LayoutItems(SLayoutKind::kAnchor, kGravityStart, 0, m_widget->rect(), items);
    root->setGeometry(items[0].result);
    root->UpdateChildrenPosition();
    // Needs the final rectangles, so it follows the placing of the children.
    OrderFocusAsDrawn();
    // Controls may have moved under or away from a resting pointer.
    if (SApplication* app = SApplication::Instance()) {
        app->ScheduleHoverCheck();
    }
}

void SHostWnd::OnAutoSize(QRect*) {}

// --------------------------------------------------------------------------------- messages

qintptr SHostWnd::SendMessage(unsigned message, quintptr wParam, qintptr lParam) {
    SMsg msg;
    msg.hwnd = this;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    qintptr result = 0;
    // The handler has run when this returns, and PreTranslateMessage is not asked. The result
    // stays 0 for a message that nobody handles.
    ProcessMessage(msg, &result);
    return result;
}

void SHostWnd::PostMessage(unsigned message, quintptr wParam, qintptr lParam) {
    // Runs from the event loop after the caller has gone on, and not at all if the host is deleted
    // first. The parameters are copied as plain numbers, so a pointer passed in lParam must stay
    // valid until then.
    QMetaObject::invokeMethod(
        this,
        [this, message, wParam, lParam] {
            if (!IsWindow()) {
                return;  // as for a window handle that is gone
            }
            SMsg msg;
            msg.hwnd = this;
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            SApplication* app = SApplication::Instance();
            // A loop that returns true has consumed the message, and no handler sees it.
            if (app && app->CurrentLoop().PreTranslateMessage(&msg)) {
                return;
            }
            qintptr result = 0;
            ProcessMessage(msg, &result);
        },
        Qt::QueuedConnection);
}

bool SHostWnd::SetTimer(int id, int milliseconds) {
    if (!m_widget || milliseconds < 0) {
        return false;
    }
    // A reference to the slot in the map, null for a new id. A known id keeps its timer and only
    // gets the new interval: SetTimer(1, 100) and then SetTimer(1, 500) leave one timer at 500 ms.
    // It repeats until KillTimer or the end of the window.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, this,
                         [this, id] { SendMessage(wm::kTimer, static_cast<quintptr>(id)); });
    }
    timer->start(milliseconds);
    return true;
}

bool SHostWnd::KillTimer(int id) {
    // Taken out of the map at once, so the same id can be set again right away and gets a new
    // timer while the old one awaits deletion.
    QTimer* timer = m_timers.take(id);
    if (!timer) {
        return false;
    }
    // The timer may be the one whose timeout is running now.
    timer->stop();
    timer->deleteLater();
    return true;
}

void SHostWnd::RegisterTimelineHandler(ITimelineHandler* handler) {
    // Null and repeated handlers are ignored, so each is called once per tick. The pointers are
    // not owned: a handler must unregister before it is destroyed.
    if (!handler || std::find(m_timeline.begin(), m_timeline.end(), handler) != m_timeline.end()) {
        return;
    }
    m_timeline.push_back(handler);
    if (!m_frameTimer) {
        m_frameTimer = new QTimer(this);
        m_frameTimer->setInterval(10);
        connect(m_frameTimer, &QTimer::timeout, this, [this] {
            // A handler may unregister itself (or another) while it runs.
            const std::vector<ITimelineHandler*> handlers = m_timeline;
            for (ITimelineHandler* h : handlers) {
                // A handler removed earlier in this tick is skipped, since it may be gone already.
                // One added during the tick is first called in the next.
                if (std::find(m_timeline.begin(), m_timeline.end(), h) != m_timeline.end()) {
                    h->OnNextFrame();
                }
            }
        });
    }
    // Also restarts the timer after UnregisterTimelineHandler stopped it with the last handler.
    m_frameTimer->start();
}

void SHostWnd::UnregisterTimelineHandler(ITimelineHandler* handler) {
    m_timeline.erase(std::remove(m_timeline.begin(), m_timeline.end(), handler), m_timeline.end());
    if (m_timeline.empty() && m_frameTimer) {
        m_frameTimer->stop();
    }
}

// Returns whether the message was handled; the handler's answer goes into result, which is 0 where
// a handler has none to give.
bool SHostWnd::ProcessMessage(SMsg& msg, qintptr* result) {
    *result = 0;
    switch (msg.message) {
        case wm::kInitDialog:
            *result = OnInitDialog() ? 1 : 0;
            return true;
        case wm::kClose:
            OnClose();
            return true;
        case wm::kCommand:
            // The low 16 bits hold the id and the next 16 the code: 0x00020001 gives id 1 and code
            // 2. A plain kIdOk, as SHostDialog sends it, therefore arrives with code 0.
            OnCommand(static_cast<int>(msg.wParam & 0xffff),
                      static_cast<int>((msg.wParam >> 16) & 0xffff));
            return true;
        case wm::kTimer:
            OnTimer(static_cast<int>(msg.wParam));
            return true;
        case wm::kDeviceChange:
            *result = OnDeviceChange(msg.wParam, msg.lParam);
            return true;
        case wm::kLanguageChanged:
            OnLanguageChanged();
            return true;
        case wm::kSysCommand:
            if (!m_widget) {
                return false;
            }
            // The low four bits do not take part in the comparison: 0x1235 is treated as 0x1230.
            if ((msg.wParam & 0xfff0) == wm::kScMinimize) {
                m_widget->showMinimized();
            } else if ((msg.wParam & 0xfff0) == wm::kScMaximize) {
                m_widget->showMaximized();
            } else if ((msg.wParam & 0xfff0) == wm::kScRestore) {
                m_widget->showNormal();
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

bool SHostWnd::OnInitDialog() {
    return true;
}
// By default closing destroys the window. SHostDialog overrides this to end its modal loop, and
// DoModal then destroys the window.
void SHostWnd::OnClose() {
    DestroyWindow();
}
void SHostWnd::OnCommand(int, int) {}
void SHostWnd::OnTimer(int) {}
qintptr SHostWnd::OnDeviceChange(quintptr, qintptr) {
    return 0;
}
bool SHostWnd::OnEvent(SEvent&) {
    return false;
}
void SHostWnd::OnDestroy() {}
bool SHostWnd::OnUnhandledKey(int, Qt::KeyboardModifiers) {
    return false;
}

// Sets the tab order by where the controls lie, row by row and from left to right, whatever their
// order in the layout document. It relies on the geometry that DoLayout has just set.
void SHostWnd::OrderFocusAsDrawn() {
    if (!m_widget || !m_root) {
        return;
    }
    struct Item {
        QWidget* widget;
        QRect rect;  // in the window
    };
    std::vector<Item> items;
    QList<SWindow*> all = m_root->findChildren<SWindow*>();
    // findChildren covers all descendants but not the root itself.
    all.prepend(m_root.data());
    for (SWindow* w : all) {
        if (w->focusPolicy() & Qt::TabFocus) {
            // Window coordinates make controls from different containers comparable.
            items.push_back({w, QRect(w->mapTo(m_widget.data(), QPoint(0, 0)), w->size())});
        }
    }
    if (items.size() < 2) {
        return;
    }
    // Rows: a control whose middle lies within the height of the row begun above joins it.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.rect.center().y() < b.rect.center().y();
    });
    std::vector<std::vector<Item>> rows;
    for (const Item& item : items) {
        // The items are sorted by their middles, and the first of a row sets its limit. If that
        // one has y 10 and height 30, its bottom is 39: a control with its middle at 38 joins the
        // row, one at 40 begins the next.
        if (rows.empty() || item.rect.center().y() > rows.back().front().rect.bottom()) {
            rows.emplace_back();
        }
        rows.back().push_back(item);
    }
    QWidget* previous = nullptr;
    for (std::vector<Item>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Item& a, const Item& b) { return a.rect.x() < b.rect.x(); });
        for (const Item& item : row) {
            if (previous) {
                // Links neighbours across row ends too: rows A B and C give A to B, then B to C.
                QWidget::setTabOrder(previous, item.widget);
            }
            previous = item.widget;
        }
    }
}

// Subscribed handlers come first; OnEvent gets the event only if none of them took it.
bool SHostWnd::OnFireEvent(SEvent& evt) {
    if (m_events.Fire(evt)) {
        return true;
    }
    return OnEvent(evt);
}

void SHostWnd::OnLanguageChanged() {
    // Passing the stored text again translates it anew for the language now in use.
    SetWindowTitle(m_title);
    if (m_root) {
        m_root->OnLanguageChanged();
    }
}

}  // namespace qv7
