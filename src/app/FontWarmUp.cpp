#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace qv7 {

CFontWarmUp::CFontWarmUp() {
    try {
        // The library makes its configuration once, safely against a second thread asking at
        // the same time (Qt's font database, on the UI thread).
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration itself when it first needs it.
    }
}

CFontWarmUp::~CFontWarmUp() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace qv7
