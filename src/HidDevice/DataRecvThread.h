// The device manager's receive thread: idles until BeginReceive, then runs the target's
// RecvThreadProc, once per connection.
#pragma once

#include <atomic>

#include "HidDevice/ThreadObject.h"

namespace qv7 {

class ICommDeviceMgmt;

class CDataRecvThread final : public CThreadObject {
public:
    CDataRecvThread() = default;
    ~CDataRecvThread() override;

    int Run() override;
    // Starts the thread for `target` (not owned). False without a target or when it runs.
    bool StartThread(ICommDeviceMgmt* target);
    // Ends the thread: an idle loop wakes and ends at once; a receive cycle that does not end
    // within 2000 ms is left to end by itself (logged).
    void StopThread();
    // Starts one receive cycle (called by Connect once the receiving flag is set). If the
    // previous cycle has not ended within 2000 ms, the thread is replaced first.
    void BeginReceive();

private:
    std::atomic<int> m_keepGoing{0};
    VqEvent m_go{VqEvent::Mode::AutoReset, false};
    VqEvent m_idle{VqEvent::Mode::AutoReset, true};
    std::atomic<ICommDeviceMgmt*> m_target{nullptr};
};

}  // namespace qv7
