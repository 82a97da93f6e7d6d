#include "toolkit/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace qv7 {
namespace {

struct WarmUp {
    std::mutex mutex;
    std::thread thread;
    bool started = false;

    // The process may end before anyone waited (a second start that only hands over).
    ~WarmUp() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};

WarmUp& State() {
    static WarmUp state;
    return state;
}

}  // namespace

void StartFontConfigWarmUp() {
    WarmUp& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.started) {
        return;
    }
    state.started = true;
    try {
        state.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration itself when it first needs it.
    }
}

void AwaitFontConfig() {
    WarmUp& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.thread.joinable()) {
        state.thread.join();
    }
}

}  // namespace qv7
