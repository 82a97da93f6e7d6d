/*
 * Runs scripts/testenv through the shell to start and stop an environment that lives in a fresh
 * folder under /tmp. The constructor makes the folder, starts the script and copies the variables
 * from its env file into this process; the destructor stops it and deletes the folder. The folder
 * name is the shared state: once set, it makes the destructor clean up, even after a failed start.
 */
#include "common/TestEnvironment.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace qv7test {

std::string SourceDir() {
    const char* dir = std::getenv("QV7_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string BinaryDir() {
    const char* dir = std::getenv("QV7_BINARY_DIR");
    return dir ? dir : ".";
}

TestEnvironment::TestEnvironment(std::vector<std::string> options) {
    char pattern[] = "/tmp/qv7-testenv-XXXXXX";
    // On failure dir_ stays empty, which tells the destructor that there is nothing to stop or
    // remove.
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return;
    }
    dir_ = pattern;
    std::string command = "'" + SourceDir() + "/scripts/testenv' start '" + dir_ + "'";
    for (const auto& option : options) {
        // Options are appended unquoted, so the shell splits them at spaces and interprets special
        // characters.
        command += " " + option;
    }
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "test environment did not start: %s\n", command.c_str());
        return;
    }
    std::ifstream env(dir_ + "/env");
    std::string line;
    while (std::getline(env, line)) {
        // Lines look like "export NAME=VALUE".
        const std::string prefix = "export ";
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string assignment = line.substr(prefix.size());
        // Splitting at the first '=' keeps later ones in the value: A=b=c sets A to b=c.
        const auto eq = assignment.find('=');
        if (eq != std::string::npos) {
            ::setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 1);
        }
    }
    ok_ = true;
}

TestEnvironment::~TestEnvironment() {
    if (dir_.empty()) {
        return;
    }
    const std::string command = "'" + SourceDir() + "/scripts/testenv' stop '" + dir_ + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "test environment did not stop cleanly: %s\n", dir_.c_str());
    }
    const std::string remove = "rm -rf '" + dir_ + "'";
    if (std::system(remove.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
}

int TestEnvironment::shell(const std::string& command) const {
    const std::string full = ". '" + dir_ + "/env' && " + command;
    const int status = std::system(full.c_str());
    // A command ended by a signal, or a shell that could not be started, gives -1, which no real
    // exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv7test
