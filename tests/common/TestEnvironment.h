// A private end-to-end environment for one test process: a virtual display and/or a PulseAudio
// server with the null sinks of scripts/testenv. The constructor starts it and puts its
// variables (DISPLAY, XDG_RUNTIME_DIR, PULSE_SERVER) into this process's environment, so that a
// QGuiApplication or QAudioSink made afterwards uses it; the destructor stops it.
#pragma once

#include <string>
#include <vector>

namespace qv7test {

class TestEnvironment {
public:
    // `options` are those of scripts/testenv start: "--no-x", "--no-pulse", "--no-card-sink",
    // "--tray".
    explicit TestEnvironment(std::vector<std::string> options = {});
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    bool ok() const { return ok_; }
    // The folder holding the environment's files (logs, runtime folder).
    const std::string& dir() const { return dir_; }
    // Runs a shell command with the environment's variables set; returns its exit status.
    int shell(const std::string& command) const;

private:
    std::string dir_;
    bool ok_ = false;
};

// The source and build folders of the project, as ctest passes them.
std::string SourceDir();
std::string BinaryDir();

}  // namespace qv7test
