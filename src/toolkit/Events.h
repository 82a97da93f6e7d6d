// Toolkit events: what controls raise and hosts, handlers and the notification centre receive.
//
// An event is dispatched synchronously on the UI thread: first to the subscribers of the control
// that raised it, then (unless one of them set `handled`) to its host window. Events raised on
// other threads travel through SNotifyCenter.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qv7 {

class SWindow;

// Event ids; each has a name too (the second column), by which handlers may subscribe.
enum EventId : int {
    kEvtCmd = 10000,                 // "on_command": click, Space or Enter on a button
    kEvtCtxMenu = 10001,             // "on_context_menu": right click
    kEvtStateChanged = 8106,         // "on_state_changed": hover/pushed/checked/disabled bits
    kEvtSliderPos = 17000,           // "on_slider_pos": the slider moved by user input
    kEvtTabSelChanged = 8200,        // "on_tab_sel_changed"
    kEvtTextChanged = 8201,          // "on_text_changed": edit text or hotkey changed by the user
    kEvtSelChanged = 8202,           // "on_sel_changed": list or combo box selection
    kEvtDecoderFinished = 10030000,  // "on_event_decoder_staus": an MP3 decode has ended
};

// Window state bits.
inline constexpr unsigned kStateNormal = 0;
inline constexpr unsigned kStateHover = 0x01;
inline constexpr unsigned kStatePushed = 0x02;
inline constexpr unsigned kStateChecked = 0x04;
inline constexpr unsigned kStateDisabled = 0x10;

class SEvent {
public:
    SEvent(int id, const QString& name, QObject* sender = nullptr);
    virtual ~SEvent();
    SEvent(const SEvent&) = default;
    SEvent& operator=(const SEvent&) = default;

    int Id() const { return m_id; }
    const QString& Name() const { return m_name; }
    // The object that raised it; null once that object is gone (async events).
    QObject* Sender() const { return m_sender.data(); }
    SWindow* SenderWindow() const;
    // Id and name of the sending control, copied when the event is made.
    int IdFrom() const { return m_idFrom; }
    const QString& NameFrom() const { return m_nameFrom; }

    bool handled = false;

private:
    int m_id;
    QString m_name;
    QPointer<QObject> m_sender;
    int m_idFrom = 0;
    QString m_nameFrom;
};

struct EventCmd : SEvent {
    explicit EventCmd(SWindow* sender);
};

struct EventCtxMenu : SEvent {
    // `pt` in client coordinates of the host window.
    EventCtxMenu(SWindow* sender, QPoint pt);
    QPoint pt;
    // Set by a handler that wants no further context menu processing.
    bool cancel = false;
};

struct EventStateChanged : SEvent {
    EventStateChanged(SWindow* sender, unsigned oldState, unsigned newState);
    unsigned oldState;
    unsigned newState;
    bool CheckedChanged() const { return ((oldState ^ newState) & kStateChecked) != 0; }
};

struct EventSliderPos : SEvent {
    EventSliderPos(SWindow* sender, int pos);
    int pos;
};

struct EventTabSelChanged : SEvent {
    EventTabSelChanged(SWindow* sender, int oldSel, int newSel);
    int oldSel;
    int newSel;
};

struct EventTextChanged : SEvent {
    explicit EventTextChanged(SWindow* sender);
};

struct EventSelChanged : SEvent {
    EventSelChanged(SWindow* sender, int oldSel, int newSel);
    int oldSel;
    int newSel;
};

// A handler returns true when it handled the event; dispatch then stops.
using EventHandler = std::function<bool(SEvent&)>;

// Subscribers of one control or host (or of the notification centre). Handlers may subscribe
// and unsubscribe during dispatch; a handler removed during dispatch is not called afterwards.
// A handler with a guard object is dropped once the guard is gone.
class SEventSet {
public:
    // `eventId` 0 receives every event. Returns a token for Unsubscribe (never 0).
    int Subscribe(int eventId, EventHandler handler, QObject* guard = nullptr);
    int Subscribe(const QString& eventName, EventHandler handler, QObject* guard = nullptr);
    void Unsubscribe(int token);
    bool IsEmpty() const { return m_entries.empty(); }
    // Calls matching handlers in subscription order until one returns true or sets `handled`.
    bool Fire(SEvent& evt);

private:
    struct Entry {
        int token;
        int eventId;  // -1: by name
        QString eventName;
        std::shared_ptr<EventHandler> handler;
        QPointer<QObject> guard;
        bool guarded;
    };
    int Add(int eventId, const QString& eventName, EventHandler handler, QObject* guard);
    std::vector<Entry> m_entries;
    int m_nextToken = 1;
};

}  // namespace qv7
