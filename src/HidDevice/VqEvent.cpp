/*
 * Lets threads sleep until another thread signals, with the flag and the condition variable
 * sharing one mutex. Set calls made before a Wait merge into one signal.
 */
#include "HidDevice/VqEvent.h"

#include <chrono>
#include <thread>

namespace qv7 {

void VqEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    // An auto-reset event releases one waiter; a manual-reset event all of them.
    if (m_autoReset) {
        m_changed.notify_one();
    } else {
        m_changed.notify_all();
    }
}

void VqEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool VqEvent::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool VqEvent::Wait(int timeoutMs) {
    // The flag is tested and cleared under one lock, so two waiters can't consume the same
    // auto-reset signal. A time-out of 0 just polls.
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0) {
        m_changed.wait(lock, [this] { return m_set; });
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return m_set; })) {
        return false;
    }
    if (m_autoReset) {
        m_set = false;
    }
    return true;
}

void PauseMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qv7
