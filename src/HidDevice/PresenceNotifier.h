// Watches a presence monitor on the UI thread's event loop and hands every change to a handler
// (normally CDevicePresence::OnDeviceChange). Lives on the thread that creates it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "HidDevice/DeviceBus.h"

class QSocketNotifier;

namespace qv7 {

class CPresenceNotifier : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const DeviceChange&)>;

    // Takes the monitor; a null monitor watches nothing.
    CPresenceNotifier(std::unique_ptr<IPresenceMonitor> monitor, Handler handler,
                      QObject* parent = nullptr);
    ~CPresenceNotifier() override;

    bool IsWatching() const { return m_notifier != nullptr; }

private:
    void OnReadable();

    std::unique_ptr<IPresenceMonitor> m_monitor;
    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace qv7
