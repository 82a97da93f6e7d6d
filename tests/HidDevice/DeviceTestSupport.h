// Helpers shared by the device-link tests: captured log lines, the virtual card's traffic, and a
// manager connected to a virtual card in a temporary state folder.
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HidDevice/DeviceManager.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/VirtualCard/VirtualCard.h"

namespace qv7::test {

// Collects the log lines written while it lives (from any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines();
    // Lines that contain `text`.
    int Count(const std::string& text);

private:
    static void Add(const char* line, void* self);
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// "92 00 ... ae": a report as the traffic log writes it.
std::string Hex(const DeviceReport& report);
// The lines of DIR/traffic.log without their line ends.
std::vector<std::string> ReadTraffic(const QString& dir);
// The traffic lines that start with `prefix` (for example "> 94").
std::vector<std::string> TrafficWith(const QString& dir, const std::string& prefix);

// A plugged virtual card in a temporary folder, connected to a manager.
struct ConnectedCard {
    explicit ConnectedCard(const VirtualCardFaults& faults = {});
    ~ConnectedCard();
    QString Dir() const { return folder.path(); }

    QTemporaryDir folder;
    CParameterController protocol;
    std::unique_ptr<CVirtualCard> card;
    CDeviceManager manager;
    bool connected = false;
};

}  // namespace qv7::test
