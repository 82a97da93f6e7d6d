#include "loading/ThreadPriority.h"

#include "common/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

namespace qv7 {
namespace {

std::atomic<bool> g_keepNormal{false};

}  // namespace

void KeepWorkersAtNormalPriority() {
    g_keepNormal = true;
}

void LowerCurrentThreadPriority() {
    if (g_keepNormal) {
        return;
    }
    // On Linux the nice value belongs to the thread, so this leaves the rest of the process alone.
    const pid_t tid = ::gettid();
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0 && ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice + 5) == 0) {
        return;
    }
    VQ_LOG("cannot lower the thread priority: %s", std::strerror(errno));
}

}  // namespace qv7
