// Host windows: top-level windows built from a layout ("LAYOUT:..."), and the message map the
// program's windows override.
//
// The SHostWnd object may live on the stack; the native window (Widget()) is made by Create and
// goes away with DestroyWindow, after which the object can be created again. Handlers:
// override ProcessMessage for a whole message map (call the base for what you do not handle),
// or the typed virtuals it calls: OnInitDialog, OnClose, OnCommand, OnTimer, OnDeviceChange,
// OnEvent. UI thread only, except PostMessage.
#pragma once

#include "toolkit/Events.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/UiDef.h"
#include "toolkit/Window.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

namespace pugi {
class xml_node;
}

namespace qv7 {

class SWindow;
class SXmlDoc;
// ShowWindow commands (Windows values).
namespace sw {
inline constexpr int kHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowNoActivate = 4;
inline constexpr int kShow = 5;
inline constexpr int kRestore = 9;
}  // namespace sw

class SHostWnd;
class SFirstFrameWatch;

// A control that animates: called every 10 ms while registered with its host window.
class ITimelineHandler {
public:
    virtual ~ITimelineHandler() = default;
    virtual void OnNextFrame() = 0;
};

// The native window of a host; it forwards to its SHostWnd.
class SHostWidget : public QWidget {
    Q_OBJECT

public:
    SHostWidget(SHostWnd* host, QWidget* owner, Qt::WindowFlags flags);
    SHostWnd* Host() const { return m_host; }
    void Detach() { m_host = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A key no control took (a dialog's Enter and Escape).
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SHostWnd* m_host;
};

class SHostWnd : public QObject {
    Q_OBJECT

public:
    explicit SHostWnd(const QString& layoutName = QString());
    ~SHostWnd() override;

    // Builds the window (hidden) from the layout, then sends the init message. `owner` keeps the
    // window above it. A missing or malformed layout gives an empty window (logged). False when
    // the window exists already.
    bool Create(QWidget* owner = nullptr);
    // The same from a parsed document (message box template, tests).
    bool CreateFromDoc(const SXmlDoc& doc, QWidget* owner = nullptr);
    bool IsWindow() const { return !m_widget.isNull(); }
    // Destroys the native window and its controls (deferred, so a control's own handler may
    // call it). Ends the application's loop for the application main window.
    void DestroyWindow();

    QWidget* Widget() const { return m_widget.data(); }
    SWindow* GetRoot() const { return m_root.data(); }
    static SHostWnd* FromWidget(QWidget* topLevel);

    const QString& LayoutName() const { return m_layoutName; }
    const QString& Name() const { return m_name; }
    // "trCtx" of the layout, else its name.
    QString TrContext() const { return m_hasTrCtx ? m_trCtx : m_name; }
    QString Tr(const QString& source) const;
    bool IsAppWnd() const { return m_appWnd; }
    // Classes of the layout's own <style> block.
    const SClassTable& LocalClasses() const { return m_localClasses; }
    // Attributes of an extra element of the layout (<buttonText>): name -> value.
    QHash<QString, QString> ExtraAttributes(const QString& element) const {
        return m_extras.value(element.toLower());
    }
    // Raw attribute of the <SOUI> element ("minSize"); empty when absent.
    QString HostAttribute(const QString& name) const { return m_hostAttrs.value(name); }

    // ---- finding controls
    SWindow* FindChildByName(const QString& name, int depth = -1) const;
    SWindow* FindChildByID(int id, int depth = -1) const;
    template <class T>
    T* FindChildByName2(const QString& name, int depth = -1) const {
        return qobject_cast<T*>(FindChildByName(name, depth));
    }
    template <class T>
    T* FindChildByID2(int id, int depth = -1) const {
        return qobject_cast<T*>(FindChildByID(id, depth));
    }

    // ---- window
    void ShowWindow(int cmd);
    bool IsVisible() const;
    bool IsMinimized() const;
    void SetForeground();
    void SetTopMost(bool topMost);
    QRect GetWindowRect() const;
    void Move(const QPoint& topLeft);
    // Centres the window over `over` when that is a visible window, else on the work area of its
    // screen, kept inside that work area.
    void CentreWindow(QWidget* over = nullptr);
    QPoint ClientToScreen(const QPoint& pt) const;
    void SetWindowTitle(const QString& raw);
    // Runs `then` from the event loop once the window has painted its first frame (soon, when it
    // has painted already): work the first frame does not need waits for it, so the window shows
    // sooner. Dropped when the window goes first.
    void AfterFirstFrame(std::function<void()> then);

    // ---- layout
    // Lays the window out soon (coalesced), or now.
    void ScheduleLayout(bool now = false);
    void UpdateLayout() { ScheduleLayout(true); }

    // ---- messages
    // Runs the message map now (UI thread).
    qintptr SendMessage(unsigned message, quintptr wParam = 0, qintptr lParam = 0);
    // Queues the message for the UI thread (any thread); the running loop's filters see it,
    // then the message map. The caller must keep this object alive during the call itself;
    // a message for a window gone meanwhile is dropped.
    void PostMessage(unsigned message, quintptr wParam = 0, qintptr lParam = 0);
    // Timers by id; setting an existing id restarts it with the new interval.
    bool SetTimer(int id, int milliseconds);
    bool KillTimer(int id);
    bool HasTimer(int id) const { return m_timers.contains(id); }

    // Animation ticks every 10 ms while at least one handler is registered. The handler is not
    // owned; unregister it before it goes (registering twice registers once).
    void RegisterTimelineHandler(ITimelineHandler* handler);
    void UnregisterTimelineHandler(ITimelineHandler* handler);

    // ---- events
    SEventSet& GetEventSet() { return m_events; }
    int SubscribeEvent(int eventId, EventHandler handler) {
        return m_events.Subscribe(eventId, std::move(handler));
    }
    // A control's event its own subscribers left: the host's subscribers, then OnEvent.
    bool OnFireEvent(SEvent& evt);

    // Translates the title and every text again.
    virtual void OnLanguageChanged();

protected:
    // The message map; true when handled, with the result in `*result`.
    virtual bool ProcessMessage(SMsg& msg, qintptr* result);
    // After the window is built, before it is shown. The return is the init message's result.
    virtual bool OnInitDialog();
    // The close message (close button of the system, Alt+F4, PostMessage(kClose)). Default:
    // DestroyWindow.
    virtual void OnClose();
    virtual void OnCommand(int id, int code);
    virtual void OnTimer(int id);
    // `data` points to the sender's own record, valid during the call.
    virtual qintptr OnDeviceChange(quintptr event, qintptr data);
    virtual bool OnEvent(SEvent& evt);
    // Just before the native window goes.
    virtual void OnDestroy();
    // A key press that no control of the window took; true when used.
    virtual bool OnUnhandledKey(int qtKey, Qt::KeyboardModifiers modifiers);
    // Orders the focus chain as the controls are drawn: rows from the top, each from the left.
    // Runs with every layout, so that controls made later take their place in it too.
    void OrderFocusAsDrawn();
    // The window of an auto-sized layout (width or height -1) is about to take `*geometry`;
    // adjust it to place the window.
    virtual void OnAutoSize(QRect* geometry);

    // Extra element of the layout's <SOUI> (not root, style, skin): true when read.
    virtual bool OnLayoutElement(const SXmlDoc& doc, const pugi::xml_node& el);
    friend class SHostWidget;
    friend class SFirstFrameWatch;

private:
    void ApplyHostAttributes(const SXmlDoc& doc, const pugi::xml_node& soui);
    void ApplyWindowIcon();
    void DoLayout();

    QString m_layoutName;
    QPointer<SHostWidget> m_widget;
    QPointer<SWindow> m_root;
    QString m_name;
    QString m_title;
    QString m_trCtx;
    bool m_hasTrCtx = false;
    bool m_appWnd = false;
    bool m_toolWindow = false;
    bool m_translucent = false;
    bool m_resizable = false;
    int m_width = 0;
    int m_height = 0;
    QSize m_minSize;
    QString m_bigIcon;
    QString m_smallIcon;
    QPointer<SFirstFrameWatch> m_firstFrameWatch;
    bool m_firstFramePainted = false;
    QHash<QString, QString> m_hostAttrs;
    QHash<QString, QHash<QString, QString>> m_extras;
    SClassTable m_localClasses;
    QHash<int, QTimer*> m_timers;
    QTimer* m_frameTimer = nullptr;
    std::vector<ITimelineHandler*> m_timeline;
    SEventSet m_events;
    bool m_layoutQueued = false;
};

}  // namespace qv7
