// Request and reply exchanges with the card over a transport (CDeviceManager).
//
// A dedicated receive thread reads every report while a card is connected and hands the one that
// answers the waiting request to the requester; all other reports go to the protocol, which drops
// them. Requests are served one at a time: a second requester waits until the first is done.
//
// Disconnect may come from the UI thread while another thread is inside SendAndReceive (the card
// was unplugged during a download): the request is woken and fails, and Disconnect closes the
// device only after that request has left it, so the caller may destroy the transport as soon as
// Disconnect returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "HidDevice/DataRecvThread.h"
#include "HidDevice/ICommDeviceMgmt.h"
#include "HidDevice/VqEvent.h"
#include "HidDevice/VqLock.h"

namespace qv7 {

class CDeviceManager final : public ICommDeviceMgmt {
public:
    // Starts the receive thread, which idles until the first Connect.
    CDeviceManager();
    // Stops the receive thread. A manager still connected is disconnected first, so that the
    // thread never reads from a device its owner is about to destroy.
    ~CDeviceManager() override;

    bool IsConnected() override;
    bool Connect(ICommunicateDevice* device, ICommProtocol* protocol) override;
    void Disconnect() override;
    bool SendAndReceive(DeviceReport& request, DeviceReport& reply, int tries,
                        int timeoutMs) override;
    bool SendNotReceive(DeviceReport& request) override;
    void RecvThreadProc() override;
    QString DeviceName() override;
    RequestFailure LastRequestFailure() override { return m_lastFailure; }

    // False when the receive thread could not be started (the manager is then unusable).
    bool HasReceiveThread() const { return m_recvThread.IsRunning(); }

private:
    class Request;
    // Takes the device and protocol for one request; false when not connected.
    bool EnterRequest(ICommunicateDevice*& device, ICommProtocol*& protocol);
    void LeaveRequest();
    void ClearWaiting();

    CDataRecvThread m_recvThread;

    // Connection state, guarded by m_stateMutex. m_accepting is also read without it, as the
    // signal to a waiting request that the card is going away.
    std::mutex m_stateMutex;
    std::condition_variable m_requestLeft;
    ICommunicateDevice* m_device = nullptr;
    ICommProtocol* m_protocol = nullptr;
    std::atomic<bool> m_accepting{false};
    int m_inFlight = 0;
    bool m_cycleStarted = false;

    // Serialises requests: one waiting slot.
    std::mutex m_requestMutex;

    // The waiting slot, guarded by m_lock. The receive thread copies the awaited reply into
    // m_waitingBuffer; the requester copies it out under the same lock.
    VqLock m_lock;
    uint8_t m_awaitedCode = 0;
    VqEvent* m_waitingEvent = nullptr;
    DeviceReport m_waitingBuffer;

    VqEvent m_loopStopped{VqEvent::Mode::ManualReset, false};
    VqEvent m_replyEvent{VqEvent::Mode::AutoReset, false};
    // Cuts the pause after a failed read short when the loop is asked to end.
    VqEvent m_stopReceiving{VqEvent::Mode::ManualReset, false};
    std::atomic<int> m_receiving{0};
    // Counts connections: a receive cycle that outlived its connection (a Read that did not
    // return) sees that it is no longer the current one and ends without touching anything.
    std::atomic<uint64_t> m_connection{0};
    std::atomic<RequestFailure> m_lastFailure{RequestFailure::kNone};
};

}  // namespace qv7
