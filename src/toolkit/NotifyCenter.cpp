#include "toolkit/NotifyCenter.h"

#include "common/Log.h"

#include <algorithm>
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
    const int token = m_nextToken++;
    m_subscribers.push_back({token, eventId, QString(),
                             std::make_shared<EventHandler>(std::move(handler)), guard,
                             guard != nullptr});
    return token;
}

int SNotifyCenter::SubscribeEvent(const QString& eventName, EventHandler handler, QObject* guard) {
    const int token = m_nextToken++;
    m_subscribers.push_back({token, -1, eventName,
                             std::make_shared<EventHandler>(std::move(handler)), guard,
                             guard != nullptr});
    return token;
}

void SNotifyCenter::UnsubscribeEvent(int token) {
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [token](const Subscriber& s) { return s.token == token; }),
                        m_subscribers.end());
}

bool SNotifyCenter::FireEventSync(SEvent& evt) {
    // Subscribers whose guard is gone leave first.
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [](const Subscriber& s) { return s.guarded && !s.guard; }),
                        m_subscribers.end());
    std::vector<int> tokens;
    for (const Subscriber& s : m_subscribers) {
        tokens.push_back(s.token);
    }
    for (const int token : tokens) {
        const auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                     [token](const Subscriber& s) { return s.token == token; });
        if (it == m_subscribers.end() || (it->guarded && !it->guard)) {
            continue;
        }
        const bool matches =
            it->eventId == evt.Id() || (it->eventId == -1 && it->eventName == evt.Name());
        if (!matches) {
            continue;
        }
        const std::shared_ptr<EventHandler> handler = it->handler;
        if ((*handler)(evt) || evt.handled) {
            evt.handled = true;
            return true;
        }
    }
    return false;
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
