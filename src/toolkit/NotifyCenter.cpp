#include "toolkit/NotifyCenter.h"

#include "common/Log.h"

#include <atomic>

namespace qv7 {
namespace {

std::atomic<SNotifyCenter*> g_center{nullptr};

}  // namespace

SNotifyCenter::SNotifyCenter(QObject* parent) : QObject(parent) {
    SNotifyCenter* expected = nullptr;
    g_center.compare_exchange_strong(expected, this);
}

SNotifyCenter::~SNotifyCenter() {
    SNotifyCenter* expected = this;
    g_center.compare_exchange_strong(expected, nullptr);
}

SNotifyCenter* SNotifyCenter::Instance() {
    return g_center.load();
}

bool SNotifyCenter::RegisterEventMap(int eventId, const QString& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.contains(eventId)) {
        return false;
    }
    m_events.insert(eventId, name);
    return true;
}

bool SNotifyCenter::IsEventRegistered(int eventId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.contains(eventId);
}

void SNotifyCenter::UnregisterEventMap(int eventId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.remove(eventId);
}

int SNotifyCenter::SubscribeEvent(int eventId, EventHandler handler, QObject* guard) {
    return m_subscribers.Subscribe(eventId, std::move(handler), guard);
}

int SNotifyCenter::SubscribeEvent(const QString& eventName, EventHandler handler, QObject* guard) {
    return m_subscribers.Subscribe(eventName, std::move(handler), guard);
}

void SNotifyCenter::UnsubscribeEvent(int token) {
    m_subscribers.Unsubscribe(token);
}

bool SNotifyCenter::FireEventSync(SEvent& evt) {
    return m_subscribers.Fire(evt);
}

bool SNotifyCenter::FireEventAsync(std::unique_ptr<SEvent> evt) {
    if (!evt) {
        return false;
    }
    if (!IsEventRegistered(evt->Id())) {
        VQ_LOG("event %d (%s) is not registered; dropped", evt->Id(), qPrintable(evt->Name()));
        return false;
    }
    // The lambda owns the event; if the centre goes before it runs, Qt drops the call (and the
    // event with it).
    std::shared_ptr<SEvent> shared(std::move(evt));
    QMetaObject::invokeMethod(
        this, [this, shared] { FireEventSync(*shared); }, Qt::QueuedConnection);
    return true;
}

}  // namespace qv7
