// The program's mutual-exclusion lock (the device manager's waiting slot is guarded by one).
// Usable with std::lock_guard / std::unique_lock.
#pragma once

#include <mutex>

namespace qv7 {

class VqLock {
public:
    VqLock() = default;
    virtual ~VqLock() = default;
    VqLock(const VqLock&) = delete;
    VqLock& operator=(const VqLock&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_mutex;
};

}  // namespace qv7
