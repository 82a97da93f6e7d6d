// SNotifyCenter: events raised on any thread, delivered to their subscribers on the UI thread
// (the thread that made the centre), in the order they were raised.
//
// Event ids are registered (with a name) before they are raised; an unregistered event is
// dropped with a log line. A subscriber may give a guard object: once that object is gone its
// handlers are not called any more (a dialog that subscribes need not outlive queued events).
#pragma once

#include "toolkit/Events.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <mutex>
#include <vector>

namespace qv7 {

class SNotifyCenter : public QObject {
    Q_OBJECT

public:
    explicit SNotifyCenter(QObject* parent = nullptr);
    ~SNotifyCenter() override;

    // The centre, or null while there is none. The first one made is the one returned.
    static SNotifyCenter* Instance();

    // Any thread. False when the id is registered already (its first name stays).
    bool RegisterEventMap(int eventId, const QString& name);
    bool IsEventRegistered(int eventId) const;
    void UnregisterEventMap(int eventId);

    // UI thread. Tokens are never 0.
    int SubscribeEvent(int eventId, EventHandler handler, QObject* guard = nullptr);
    int SubscribeEvent(const QString& eventName, EventHandler handler, QObject* guard = nullptr);
    void UnsubscribeEvent(int token);

    // UI thread: delivers now. True when a subscriber handled it.
    bool FireEventSync(SEvent& evt);
    // Any thread: queues the event for the UI thread and returns at once. False (dropped,
    // logged) for an unregistered event id.
    bool FireEventAsync(std::unique_ptr<SEvent> evt);

private:
    mutable std::mutex m_mutex;  // guards m_events only; subscribers are UI-thread data
    QHash<int, QString> m_events;
    SEventSet m_subscribers;
};

}  // namespace qv7
