// Base of the program's worker-thread objects.
//
// The thread body signals the running event, resets the quit event, calls Run and resets the
// running event. No thread is ever killed from outside: a worker is asked to end through its own
// events, and one that still does not end in time is logged and detached.
#pragma once

#include <thread>

#include "HidDevice/VqEvent.h"

namespace qv7 {

class CThreadObject {
public:
    CThreadObject() = default;
    // The derived class must have ended the thread in its own destructor (Run is virtual); this
    // one only asks a still running thread to quit, waits up to 1000 ms and then detaches it.
    virtual ~CThreadObject();
    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    virtual int Run() = 0;

    bool IsRunning() const { return m_running.IsSet(); }

protected:
    // Creates the thread and waits until its body runs. False when it could not be created.
    bool CreateThread();
    // Waits up to timeoutMs for the body to end; then joins it, or logs and detaches it.
    // Returns whether it ended in time. Call from the thread that created it.
    bool EndThread(int timeoutMs);
    bool HasThread() const { return m_thread.joinable(); }

    VqEvent m_running{VqEvent::Mode::ManualReset, false};
    VqEvent m_quit{VqEvent::Mode::ManualReset, false};

private:
    void Body();

    VqEvent m_ended{VqEvent::Mode::ManualReset, false};
    std::thread m_thread;
};

}  // namespace qv7
