/*
 * Spawns one program and follows it by process id until it has been reaped. pid_ is the whole
 * state: Start fills it, and it goes back to -1 when the spawn fails or when Running or Terminate
 * collects the child. Running therefore changes the object, although it reads like a query. Start
 * overwrites pid_ unseen, so an earlier child has to be ended before another is started.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace qv7bench {

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : env) {
            // The "=" in the comparison keeps longer names apart: an override of HOME drops
            // "HOME=/root" but leaves "HOMEPAGE=x".
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced) {
            envStrings.push_back(entry);
        }
    }
    for (const auto& [name, value] : env) {
        envStrings.push_back(name + "=" + value);
    }
    // These pointers lead into envStrings, which must neither grow nor go away before the spawn.
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes a path and does not search PATH. It returns the error number itself, which
    // is why errno is not read.
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(error));
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) {
        return false;
    }
    // WNOHANG returns 0 while the child runs. Once it is reaped the system may reuse the id, so
    // pid_ is cleared before anything can signal it again.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

long ChildProcess::RssKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The label is six characters long; stol skips the blanks after it and stops at the
            // unit, so "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

double ChildProcess::Terminate(std::chrono::milliseconds grace) {
    if (pid_ <= 0) {
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    kill(pid_, SIGTERM);
    while (std::chrono::steady_clock::now() - start < grace) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The pause bounds how finely the end is timed: about a millisecond, plus scheduling.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace qv7bench
