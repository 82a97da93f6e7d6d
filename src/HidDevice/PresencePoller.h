// Following plug and unplug without a presence monitor (no udev monitor in a container, say): the
// bus is asked every second which supported cards there are, and what changed goes to the handler
// as the monitor's arrivals and removals would. Lives on the thread that creates it (the UI
// thread).
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

#include "HidDevice/DeviceBus.h"

namespace qv7 {

class CPresencePoller : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const DeviceChange&)>;
    static constexpr int kIntervalMs = 1000;

    // `bus` is not owned and outlives the poller. What the bus lists now is the starting point:
    // only later changes are handed on. Polls every `intervalMs` once Start is called.
    CPresencePoller(IDeviceBus& bus, Handler handler, int intervalMs = kIntervalMs,
                    QObject* parent = nullptr);

    void Start() { timer_.start(); }
    // Asks the bus once and hands on every removal, then every arrival (the timer calls it).
    void Poll();

private:
    // Path -> the ids of its card, for every supported card the bus lists.
    std::map<QString, std::pair<uint16_t, uint16_t>> List();

    IDeviceBus& bus_;
    Handler handler_;
    QTimer timer_;
    std::map<QString, std::pair<uint16_t, uint16_t>> known_;
};

}  // namespace qv7
