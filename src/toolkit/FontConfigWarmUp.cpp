#include "toolkit/FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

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

void ListFontsAhead() {
    WarmUp& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.started = true;
    try {
        // After the configuration (the thread before, or read here), Qt's list of fonts: its
        // functions may be called from any thread, and the UI thread's first font waits for it.
        state.thread = std::thread([previous = std::move(state.thread)]() mutable {
            if (previous.joinable()) {
                previous.join();
            } else {
                FcInit();
            }
            QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread: Qt lists the fonts itself when it first needs them.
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
