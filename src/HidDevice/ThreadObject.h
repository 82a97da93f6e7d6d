// Base of the program's worker-thread objects.
//
// The thread body signals the running event, resets the quit event, calls Run and resets the
// running event. No thread is ever killed from outside: a worker is asked to end through its own
// events, and one that still does not end in time is logged and detached. Each thread has events
// of its own (a run): a detached thread that ends later touches only its own, so a new thread can
// be started at once and is never disturbed by the old one.
#pragma once

#include <memory>
#include <thread>

#include "HidDevice/VqEvent.h"

namespace qv7 {

class CThreadObject {
public:
    // The events of one thread, shared by the thread and its object for as long as either needs
    // them.
    struct Events {
        VqEvent running{VqEvent::Mode::ManualReset, false};
        VqEvent quit{VqEvent::Mode::ManualReset, false};
        VqEvent ended{VqEvent::Mode::ManualReset, false};
    };

    CThreadObject() = default;
    // The derived class must have ended the thread in its own destructor (Run is virtual); this
    // one only asks a still running thread to quit, waits up to 1000 ms and then detaches it.
    virtual ~CThreadObject();
    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    // The thread's work; `events` are those of the thread that runs it.
    virtual int Run(Events& events) = 0;

    // A thread of this object runs (the current one; a detached one does not count).
    bool IsRunning() const { return m_events && m_events->running.IsSet(); }

protected:
    // Creates the thread and waits until its body runs. False when it could not be created.
    bool CreateThread();
    // Asks the current thread to quit (its quit event).
    void AskToQuit();
    // Waits up to timeoutMs for the body to end; then joins it, or logs and detaches it.
    // Either way the object has no thread afterwards. Returns whether it ended in time. Call
    // from the thread that created it.
    bool EndThread(int timeoutMs);
    bool HasThread() const { return m_thread.joinable(); }

private:
    void Body(std::shared_ptr<Events> events);

    std::shared_ptr<Events> m_events;
    std::thread m_thread;
};

}  // namespace qv7
