// A waitable event with the two reset behaviours the device link relies on:
// manual-reset (stays signalled until Reset) and auto-reset (one successful Wait consumes it).
// Every method is safe from any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace qv7 {

class VqEvent {
public:
    enum class Mode { ManualReset, AutoReset };

    VqEvent(Mode mode, bool signalled) : m_autoReset(mode == Mode::AutoReset), m_set(signalled) {}
    VqEvent(const VqEvent&) = delete;
    VqEvent& operator=(const VqEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until signalled or until timeoutMs has passed; a negative time-out waits without
    // limit. True when signalled (and, for an auto-reset event, consumed).
    bool Wait(int timeoutMs);

private:
    const bool m_autoReset;
    bool m_set;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Sleeps for ms milliseconds (the fixed pauses of the device link).
void PauseMs(int ms);

}  // namespace qv7
