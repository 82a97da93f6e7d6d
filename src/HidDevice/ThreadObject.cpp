/*
 * Runs a derived class's Run on a thread and ends it by request. CreateThread gives each thread
 * its own Events, AskToQuit sets quit, and EndThread waits for ended before it joins or detaches.
 */
#include "HidDevice/ThreadObject.h"

#include <system_error>

#include "common/Log.h"

namespace qv7 {

CThreadObject::~CThreadObject() {
    if (m_thread.joinable()) {
        AskToQuit();
        EndThread(1000);
    }
}

// Any earlier thread must have gone through EndThread first: assigning to a joinable std::thread
// terminates the program.
bool CThreadObject::CreateThread() {
    auto events = std::make_shared<Events>();
    try {
        m_thread = std::thread([this, events] { Body(events); });
    } catch (const std::system_error& e) {
        VQ_LOG("cannot create a thread: %s", e.what());
        return false;
    }
    m_events = events;
    events->running.Wait(-1);
    return true;
}

void CThreadObject::Body(std::shared_ptr<Events> events) {
    events->running.Set();
    events->quit.Reset();
    Run(*events);
    events->running.Reset();
    events->ended.Set();
}

void CThreadObject::AskToQuit() {
    if (m_events) {
        m_events->quit.Set();
    }
}

// Does not ask the thread to quit; the caller does that beforehand, as the destructor does.
bool CThreadObject::EndThread(int timeoutMs) {
    if (!m_thread.joinable()) {
        return true;
    }
    const bool ended = m_events->ended.Wait(timeoutMs);
    if (ended) {
        m_thread.join();
    } else {
        VQ_LOG("worker thread did not end within %d ms; it is left to end by itself", timeoutMs);
        m_thread.detach();
    }
    m_events.reset();
    return ended;
}

}  // namespace qv7
