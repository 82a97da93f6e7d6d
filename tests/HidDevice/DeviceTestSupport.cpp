/*
 * Captures log lines, reads back the virtual card's traffic and sets up a connected card for the
 * device tests. While a LogCapture lives, the log calls its static Add, and a mutex guards the
 * list because lines come from any thread. A ConnectedCard plugs in and connects a card in its own
 * folder, whose traffic file the readers then search.
 */
#include "DeviceTestSupport.h"

#include <QFile>

#include "common/Log.h"

namespace qv7::test {

LogCapture::LogCapture() {
    SetLogCallback(&LogCapture::Add, this);
}

LogCapture::~LogCapture() {
    SetLogCallback(nullptr, nullptr);
}

void LogCapture::Add(const char* line, void* self) {
    auto* capture = static_cast<LogCapture*>(self);
    std::lock_guard lock(capture->m_mutex);
    capture->m_lines.emplace_back(line);
}

std::vector<std::string> LogCapture::Lines() {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::Count(const std::string& text) {
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const std::string& line : m_lines) {
        // Adds 0 or 1, so a line holding the text twice counts once.
        count += line.find(text) != std::string::npos;
    }
    return count;
}

std::string Hex(const DeviceReport& report) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < kReportLength; ++i) {
        if (i) {
            text += ' ';
        }
        text += kDigits[report[i] >> 4];
        text += kDigits[report[i] & 0xF];
    }
    return text;
}

std::vector<std::string> ReadTraffic(const QString& dir) {
    QFile file(CVirtualCard::TrafficFile(dir));
    std::vector<std::string> lines;
    // A missing file gives an empty list, the same as no traffic.
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The last line end leaves an empty piece after the split.
        if (!line.isEmpty()) {
            lines.push_back(line.toStdString());
        }
    }
    return lines;
}

std::vector<std::string> TrafficWith(const QString& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ReadTraffic(dir)) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

ConnectedCard::ConnectedCard(const VirtualCardFaults& faults) {
    // The present file must exist and the faults must be set before Connect, which already depends
    // on both.
    QFile present(CVirtualCard::PresentFile(folder.path()));
    present.open(QIODevice::WriteOnly);
    present.close();
    card = std::make_unique<CVirtualCard>(folder.path());
    card->SetFaults(faults);
    connected = manager.Connect(card.get(), &protocol);
}

ConnectedCard::~ConnectedCard() {
    manager.Disconnect();
}

}  // namespace qv7::test
