// The device manager's receive thread: idles until BeginReceive, then runs the target's
// RecvThreadProc, once per connection.
#pragma once

#include <atomic>
#include <memory>

#include "HidDevice/ThreadObject.h"

namespace qv7 {

class ICommDeviceMgmt;

class CDataRecvThread final : public CThreadObject {
public:
    CDataRecvThread() = default;
    ~CDataRecvThread() override;

    int Run(Events& events) override;
    // Starts the thread for `target` (not owned). False without a target or when it runs.
    bool StartThread(ICommDeviceMgmt* target);
    // Ends the thread: an idle loop wakes and ends at once; a receive cycle that does not end
    // within 2000 ms is left to end by itself (logged), and touches nothing of a thread started
    // after it.
    void StopThread();
    // Starts one receive cycle (called by Connect once the receiving flag is set). If the
    // previous cycle has not ended within 2000 ms, the thread is replaced first.
    void BeginReceive();

private:
    // What one thread waits on and is told by; a replaced thread keeps its own.
    struct Loop {
        std::atomic<int> keepGoing{1};
        VqEvent go{VqEvent::Mode::AutoReset, false};
        VqEvent idle{VqEvent::Mode::AutoReset, true};
        ICommDeviceMgmt* target = nullptr;
    };

    std::shared_ptr<Loop> m_loop;
    // Handed from StartThread to the thread it creates.
    std::shared_ptr<Loop> m_starting;
};

}  // namespace qv7
