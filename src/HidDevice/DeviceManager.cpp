/*
 * Pairs a request written to the card with the report that answers it. The requester puts the
 * expected code into the waiting slot, writes, and sleeps on an event; the receive thread compares
 * byte 0 of an incoming report with that code, then fills the slot and wakes the requester, or
 * passes the report to the protocol. Connect starts the receive cycle before it lets requests in.
 * Disconnect shuts requests out first, waits for the one in flight, stops the loop and then closes
 * the device. Neither the state mutex nor the slot's lock is held during a device read or write.
 */
#include "HidDevice/DeviceManager.h"

#include <cstring>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/ICommProtocol.h"
#include "common/Log.h"

namespace qv7 {

// One request from start to end: it waits for the request before it, marks the device as in use
// (Disconnect waits for that), and hands the request to the protocol, which seals its checksum.
class CDeviceManager::Request {
public:
    // The mutex is taken before EnterRequest runs, so a requester that had to queue looks at the
    // connection only when its turn comes and fails if the card went away meanwhile.
    Request(CDeviceManager& manager, DeviceReport& request)
        : m_manager(manager), m_serial(manager.m_requestMutex) {
        m_entered = manager.EnterRequest(device, protocol);
        if (m_entered) {
            protocol->NotifyReport(request);
            protocol->SetChecksum(request);
        }
    }
    ~Request() {
        // Runs before m_serial is unlocked, so the next requester enters only after this one is
        // counted out and m_inFlight stays at 0 or 1.
        if (m_entered) {
            m_manager.LeaveRequest();
        }
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    explicit operator bool() const { return m_entered; }

    ICommunicateDevice* device = nullptr;
    ICommProtocol* protocol = nullptr;

private:
    CDeviceManager& m_manager;
    std::unique_lock<std::mutex> m_serial;
    bool m_entered = false;
};

CDeviceManager::CDeviceManager() {
    // Started in the body, when the locks and events that the loop uses have been constructed;
    // m_recvThread itself is declared before them.
    if (!m_recvThread.StartThread(this)) {
        VQ_LOG("the receive thread could not be started");
    }
}

CDeviceManager::~CDeviceManager() {
    bool connected = false;
    {
        std::lock_guard lock(m_stateMutex);
        connected = m_device != nullptr;
    }
    // Called after the lock is released, because Disconnect takes the same non-recursive mutex.
    if (connected) {
        Disconnect();
    }
    m_recvThread.StopThread();
}

QString CDeviceManager::DeviceName() {
    std::lock_guard lock(m_stateMutex);
    return m_device ? m_device->Name() : QString();
}

bool CDeviceManager::IsConnected() {
    std::lock_guard lock(m_stateMutex);
    return m_device && m_device->IsOpen();
}

bool CDeviceManager::Connect(ICommunicateDevice* device, ICommProtocol* protocol) {
    if (!device || !protocol) {
        return false;
    }
    bool hasDevice = false;
    {
        std::lock_guard lock(m_stateMutex);
        hasDevice = m_device != nullptr;
    }
    if (hasDevice) {
        Disconnect();
    }
    {
        std::lock_guard lock(m_stateMutex);
        m_device = device;
        m_protocol = protocol;
    }
    if (!device->IsOpen() && !device->OpenDevice()) {
        // No receive cycle has begun and no request has been let in, so forgetting the two
        // pointers undoes everything.
        std::lock_guard lock(m_stateMutex);
        m_device = nullptr;
        m_protocol = nullptr;
        return false;
    }
    if (device->GetOutputLength() != protocol->GetReportLength()) {
        VQ_LOG("the device's output report is %d bytes (after the report id), not %d: refused",
               device->GetOutputLength(), protocol->GetReportLength());
        Disconnect();
        return false;
    }
    // Disconnect leaves this event set; without the reset, the pause after a failed read would end
    // at once. The pointers, the connection number and m_receiving must all be in place before
    // BeginReceive, because the loop copies or tests them as it starts.
    m_stopReceiving.Reset();
    ++m_connection;
    m_receiving = 1;
    {
        std::lock_guard lock(m_stateMutex);
        m_cycleStarted = true;
    }
    m_recvThread.BeginReceive();
    m_accepting = true;
    protocol->Attach(this);
    return true;
}

void CDeviceManager::Disconnect() {
    ICommunicateDevice* device = nullptr;
    ICommProtocol* protocol = nullptr;
    bool cycleStarted = false;
    {
        std::unique_lock lock(m_stateMutex);
        // Cleared under the mutex that EnterRequest holds while it tests the flag and counts
        // itself in, so a request is either refused or seen by the wait below.
        m_accepting = false;
        // Wakes a request that waits for its reply; it sees m_accepting and fails.
        m_replyEvent.Set();
        m_requestLeft.wait(lock, [this] { return m_inFlight == 0; });
        device = m_device;
        protocol = m_protocol;
        cycleStarted = m_cycleStarted;
    }
    // Reset before the loop is told to end; done later, it could erase the loop's signal and make
    // the wait below run its full 3000 ms.
    m_loopStopped.Reset();
    m_receiving = 0;
    ++m_connection;
    // The loop may be in its pause or inside Read: the event ends the pause, AbortRead is for the
    // read.
    m_stopReceiving.Set();
    if (device) {
        device->AbortRead();
    }
    // Without a receive cycle there is no loop to wait for (a refused card, say), and waiting
    // would only freeze the caller.
    if (cycleStarted && !m_loopStopped.Wait(3000)) {
        VQ_LOG("the receive loop did not stop within 3000 ms");
    }
    if (device) {
        device->CloseDevice();
    }
    if (protocol) {
        protocol->Detach();
    }
    std::lock_guard lock(m_stateMutex);
    m_device = nullptr;
    m_protocol = nullptr;
    m_cycleStarted = false;
}

bool CDeviceManager::EnterRequest(ICommunicateDevice*& device, ICommProtocol*& protocol) {
    std::lock_guard lock(m_stateMutex);
    if (!m_accepting || !m_device || !m_protocol) {
        return false;
    }
    device = m_device;
    protocol = m_protocol;
    ++m_inFlight;
    return true;
}

void CDeviceManager::LeaveRequest() {
    {
        // The count changes under the mutex, so a Disconnect between testing it and going to sleep
        // cannot miss the change.
        std::lock_guard lock(m_stateMutex);
        --m_inFlight;
    }
    m_requestLeft.notify_all();
}

void CDeviceManager::ClearWaiting() {
    std::lock_guard lock(m_lock);
    // From here on a late reply matches nothing and goes to OnUnsolicitedReport.
    m_awaitedCode = 0;
    m_waitingEvent = nullptr;
}

// Failed writes, time-outs and rejected replies each use up one try, so the waits add up to at
// most tries * timeoutMs: 5 * 100 = 500 ms for the remote switch. Time spent queueing behind
// another request comes on top.
bool CDeviceManager::SendAndReceive(DeviceReport& request, DeviceReport& reply, int tries,
                                    int timeoutMs) {
    Request current(*this, request);
    if (!current) {
        m_lastFailure = RequestFailure::kNotConnected;
        return false;
    }
    ICommunicateDevice* device = current.device;
    ICommProtocol* protocol = current.protocol;
    // After a failure the caller finds zeros here, or the last rejected answer if one came. When
    // not connected, the reply is left untouched.
    reply = DeviceReport{};
    // Reset before the first look at m_accepting, so that a Disconnect's wake-up is never lost.
    m_replyEvent.Reset();
    // The card answers with the command plus 1: 0x32 is answered by 0x33.
    const uint8_t awaited = static_cast<uint8_t>(request[0] + 1);
    {
        // The slot is armed before the first write, so even an immediate answer finds it.
        std::lock_guard lock(m_lock);
        m_awaitedCode = awaited;
        m_waitingEvent = &m_replyEvent;
        m_waitingBuffer = DeviceReport{};
    }
    const int length = protocol->GetReportLength();
    bool written = false;
    bool answered = false;
    bool cancelled = false;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!m_accepting) {
            VQ_LOG("request cancelled: the card was disconnected. cmd=0x%02x", request[0]);
            cancelled = true;
            break;
        }
        if (!device->Write(request.data(), length)) {
            VQ_LOG("Send failed. cmd=0x%02x", request[0]);
            continue;
        }
        written = true;
        // A matching reply that comes after its attempt timed out is taken by the next wait.
        if (m_replyEvent.Wait(timeoutMs)) {
            if (!m_accepting) {
                VQ_LOG("request cancelled: the card was disconnected. cmd=0x%02x", request[0]);
                cancelled = true;
                break;
            }
            {
                std::lock_guard lock(m_lock);
                reply = m_waitingBuffer;
            }
            if (protocol->CheckReply(reply, awaited)) {
                ClearWaiting();
                protocol->NotifyReport(reply);
                m_lastFailure = RequestFailure::kNone;
                return true;
            }
            answered = true;
        }
        VQ_LOG("WaitTimeout. cmd=0x%02x", request[0]);
    }
    ClearWaiting();
    // The most telling cause wins over the order of tries: one failed write, one rejected reply
    // and one time-out together give kBadReply.
    m_lastFailure = cancelled  ? RequestFailure::kNotConnected
                    : answered ? RequestFailure::kBadReply
                    : written  ? RequestFailure::kNoAnswer
                               : RequestFailure::kWriteFailed;
    return false;
}

// Takes its turn like SendAndReceive but leaves the waiting slot and m_lastFailure alone; true
// means written, not accepted by the card.
bool CDeviceManager::SendNotReceive(DeviceReport& request) {
    Request current(*this, request);
    if (!current) {
        return false;
    }
    const int length = current.protocol->GetReportLength();
    // Testing m_accepting before each attempt lets a waiting Disconnect go on after the write in
    // progress.
    for (int attempt = 0; attempt < 5 && m_accepting; ++attempt) {
        if (current.device->Write(request.data(), length)) {
            return true;
        }
        VQ_LOG("send failed. cmd=0x%02x", request[0]);
    }
    return false;
}

void CDeviceManager::RecvThreadProc() {
    ICommunicateDevice* device = nullptr;
    ICommProtocol* protocol = nullptr;
    uint64_t connection = 0;
    {
        // One call serves one connection: it works on these copies and ends when the number moves
        // on.
        std::lock_guard lock(m_stateMutex);
        device = m_device;
        protocol = m_protocol;
        connection = m_connection;
    }
    const auto current = [&] { return m_receiving == 1 && m_connection == connection; };
    while (current() && device && protocol) {
        const uint8_t* report = nullptr;
        const bool ok = device->Read(&report, -1);
        // The connection may have ended during the read, so its result is dropped before it is
        // looked at.
        if (!current()) {
            break;
        }
        if (!ok) {
            VQ_LOG("CDeviceManager::RecvThreadProc() -- read returned %d", 0);
            // Keeps a device whose reads fail at once from spinning the thread.
            m_stopReceiving.Wait(200);
            continue;
        }
        if (!report) {
            continue;
        }
        bool copied = false;
        {
            // Match, copy and signal happen under one lock, so the requester cannot clear the slot
            // between them. The report must hold at least kReportLength bytes.
            std::lock_guard lock(m_lock);
            if (m_awaitedCode != 0 && m_awaitedCode == report[0] && m_waitingEvent) {
                std::memcpy(m_waitingBuffer.bytes, report, kReportLength);
                m_waitingEvent->Set();
                copied = true;
            }
        }
        if (!copied) {
            DeviceReport unsolicited;
            std::memcpy(unsolicited.bytes, report, kReportLength);
            // Called without m_lock, so the protocol's handler does not hold up a requester.
            protocol->OnUnsolicitedReport(unsolicited);
        }
    }
    // Say the cycle began as number 1. Disconnect sets m_receiving to 0 and the number to 2, so
    // the cycle signals. If it ends only after the next Connect (number 3, m_receiving 1), both
    // tests fail and it stays silent, so it cannot be taken for the new loop.
    if (m_connection == connection || m_receiving == 0) {
        m_loopStopped.Set();
    }
}

}  // namespace qv7
