// Random reports from the card into a connected device manager: whatever arrives, a request
// either fails or ends with a reply that passes the check, and nothing crashes or hangs.
//
// Input: records of 41 bytes, one released per write of the manager. Byte 0 of a record steers
// it: bit 0 releases the next record with it, bit 1 gives it the awaited reply code, bit 2 gives
// it a correct checksum (so that the deeper checks are reached). Bytes 1-40 are the report.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "HidDevice/Checksum.h"
#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/DeviceManager.h"
#include "HidDevice/Protocol.h"

namespace {

using qv7::DeviceReport;
using qv7::kReportLength;

class ScriptedCard final : public qv7::ICommunicateDevice {
public:
    void Load(const uint8_t* data, std::size_t size) {
        std::lock_guard lock(m_mutex);
        m_script.clear();
        m_ready.clear();
        for (std::size_t at = 0; at + 1 + kReportLength <= size; at += 1 + kReportLength) {
            Record record;
            record.flags = data[at];
            std::memcpy(record.report, data + at + 1, kReportLength);
            m_script.push_back(record);
        }
    }

    bool IsOpen() override { return m_open; }
    bool OpenDevice() override { return m_open = true; }
    void CloseDevice() override { m_open = false; }
    bool Write(const uint8_t* data, int length) override {
        if (length != kReportLength) {
            std::abort();
        }
        {
            std::lock_guard lock(m_mutex);
            bool more = true;
            while (more && !m_script.empty()) {
                Record record = m_script.front();
                m_script.pop_front();
                if (record.flags & 2) {
                    record.report[0] = static_cast<uint8_t>(data[0] + 1);
                }
                if (record.flags & 4) {
                    record.report[39] = qv7::ComputeChecksum(record.report, kReportLength - 1);
                }
                m_ready.push_back(record);
                more = record.flags & 1;
            }
        }
        m_changed.notify_all();
        return true;
    }
    bool Read(const uint8_t** out, int) override {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_aborted || !m_ready.empty(); });
        if (m_aborted) {
            m_aborted = false;
            std::memset(m_buffer, 0, sizeof m_buffer);
        } else {
            std::memcpy(m_buffer, m_ready.front().report, kReportLength);
            m_ready.pop_front();
        }
        *out = m_buffer;
        return true;
    }
    void AbortRead() override {
        {
            std::lock_guard lock(m_mutex);
            m_aborted = true;
        }
        m_changed.notify_all();
    }
    int GetInputLength() override { return kReportLength; }
    int GetOutputLength() override { return kReportLength; }

private:
    struct Record {
        uint8_t flags = 0;
        uint8_t report[kReportLength] = {};
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Record> m_script;
    std::deque<Record> m_ready;
    bool m_aborted = false;
    bool m_open = false;
    uint8_t m_buffer[64] = {};
};

struct Link {
    Link() {
        if (!manager.Connect(&card, &protocol)) {
            std::abort();
        }
    }
    ScriptedCard card;
    qv7::CParameterController protocol;
    qv7::CDeviceManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One connection for the whole run: connecting costs a fixed pause. Left to the process.
    static Link* link = new Link;
    link->card.Load(data, size);
    const uint8_t commands[] = {0x92, 0x94, 0x32};
    for (uint8_t command : commands) {
        DeviceReport request;
        request[0] = command;
        DeviceReport reply;
        if (link->manager.SendAndReceive(request, reply, 2, 2)) {
            if (reply[0] != command + 1 || reply[3] != qv7::kStatusAccepted ||
                reply[39] != qv7::ComputeChecksum(reply.data(), kReportLength - 1)) {
                std::abort();
            }
        }
    }
    return 0;
}
