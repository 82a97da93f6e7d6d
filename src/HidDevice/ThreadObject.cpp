#include "HidDevice/ThreadObject.h"

#include <system_error>

#include "common/Log.h"

namespace qv7 {

CThreadObject::~CThreadObject() {
    if (m_thread.joinable()) {
        m_quit.Set();
        EndThread(1000);
    }
}

bool CThreadObject::CreateThread() {
    m_ended.Reset();
    try {
        m_thread = std::thread([this] { Body(); });
    } catch (const std::system_error& e) {
        VQ_LOG("cannot create a thread: %s", e.what());
        return false;
    }
    m_running.Wait(-1);
    return true;
}

void CThreadObject::Body() {
    m_running.Set();
    m_quit.Reset();
    Run();
    m_running.Reset();
    m_ended.Set();
}

bool CThreadObject::EndThread(int timeoutMs) {
    if (!m_thread.joinable()) {
        return true;
    }
    if (m_ended.Wait(timeoutMs)) {
        m_thread.join();
        return true;
    }
    VQ_LOG("worker thread did not end within %d ms; it is left to end by itself", timeoutMs);
    m_thread.detach();
    return false;
}

}  // namespace qv7
