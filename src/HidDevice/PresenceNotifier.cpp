/*
 * Turns readability of the monitor's descriptor into handler calls: the socket notifier fires
 * OnReadable, which reads the pending changes and hands them over one by one.
 */
#include "HidDevice/PresenceNotifier.h"

#include <QSocketNotifier>

namespace qv7 {

CPresenceNotifier::CPresenceNotifier(std::unique_ptr<IPresenceMonitor> monitor, Handler handler,
                                     QObject* parent)
    : QObject(parent), m_monitor(std::move(monitor)), m_handler(std::move(handler)) {
    if (m_monitor) {
        m_notifier = new QSocketNotifier(m_monitor->Fd(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CPresenceNotifier::OnReadable);
    }
}

CPresenceNotifier::~CPresenceNotifier() {
    // The notifier goes before the monitor closes the descriptor it watches.
    delete m_notifier;
    m_notifier = nullptr;
}

void CPresenceNotifier::OnReadable() {
    // Runs only through the notifier, which exists only with a monitor, so m_monitor needs no null
    // check here.
    for (const DeviceChange& change : m_monitor->ReadChanges()) {
        if (m_handler) {
            m_handler(change);
        }
    }
}

}  // namespace qv7
