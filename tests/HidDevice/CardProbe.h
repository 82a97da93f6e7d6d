// Sits between the manager and a virtual card and watches what the manager does to the card:
// it counts writes, notices any use after CloseDevice, and can hold a write back to release it
// later (a reply that comes late).
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/VqEvent.h"

namespace qv7::test {

class CardProbe final : public ICommunicateDevice {
public:
    explicit CardProbe(ICommunicateDevice& card) : m_card(card) {}

    // The first write is held back; the next write releases it to the card and is itself lost.
    bool holdFirstWrite = false;

    bool IsOpen() override { return m_card.IsOpen(); }
    bool OpenDevice() override {
        m_closed = false;
        return m_card.OpenDevice();
    }
    void CloseDevice() override {
        m_closed = true;
        m_card.CloseDevice();
    }
    bool Write(const uint8_t* data, int length) override {
        Touch();
        const int n = ++m_writes;
        writeSeen.Set();
        if (holdFirstWrite && n == 1) {
            std::lock_guard lock(m_mutex);
            m_held.assign(data, data + length);
            return true;
        }
        if (holdFirstWrite && n == 2) {
            std::lock_guard lock(m_mutex);
            return m_card.Write(m_held.data(), static_cast<int>(m_held.size()));
        }
        return m_card.Write(data, length);
    }
    bool Read(const uint8_t** out, int timeoutMs) override {
        Touch();
        return m_card.Read(out, timeoutMs);
    }
    void AbortRead() override { m_card.AbortRead(); }
    int GetInputLength() override { return m_card.GetInputLength(); }
    int GetOutputLength() override { return m_card.GetOutputLength(); }

    int Writes() const { return m_writes; }
    int CallsAfterClose() const { return m_afterClose; }

    VqEvent writeSeen{VqEvent::Mode::AutoReset, false};

private:
    void Touch() {
        if (m_closed) {
            ++m_afterClose;
        }
    }

    ICommunicateDevice& m_card;
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_writes{0};
    std::atomic<int> m_afterClose{0};
    std::mutex m_mutex;
    std::vector<uint8_t> m_held;
};

}  // namespace qv7::test
