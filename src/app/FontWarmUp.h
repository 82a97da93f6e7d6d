// Reading the desktop's font configuration (a few dozen files and caches, some milliseconds)
// on a thread of its own while Qt sets itself up, so that the first text the main window
// measures does not wait for it.
#pragma once

#include <thread>

namespace qv7 {

class CFontWarmUp {
public:
    CFontWarmUp();
    // Waits for the thread: the library's state must not be read while the process ends.
    ~CFontWarmUp();
    CFontWarmUp(const CFontWarmUp&) = delete;
    CFontWarmUp& operator=(const CFontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace qv7
