// A program started as a user starts it (posix_spawn, output to /dev/null), stopped by its own
// process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace qv7bench {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // SIGKILL if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args` in this environment plus `env` (NAME, VALUE) over it. False
    // with a line on stderr when it cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env = {});
    pid_t Pid() const { return pid_; }
    bool Running();
    // Resident set size in kB from /proc, 0 when unknown.
    long RssKb() const;
    // SIGTERM, then waits up to `grace` for the end (SIGKILL after it). The time it took to
    // end, or a negative value when it had to be killed.
    double Terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(10000));

private:
    pid_t pid_ = -1;
};

}  // namespace qv7bench
