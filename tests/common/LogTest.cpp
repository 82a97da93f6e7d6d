/*
 * Checks the log through its public calls: lines caught by a callback that copies them into a
 * local list, and a log file in a temporary folder read back from disk. The sink is process-wide
 * state, so a test that installs one removes it before it looks at the result. The name cases need
 * no sink, because they call the shortening function directly.
 */
#include "common/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Captured {
    std::vector<std::string> lines;
};

// The context pointer carries the Captured of the running test, because a plain function pointer
// cannot hold state. The line is copied, so it stays valid after the call.
void Capture(const char* line, void* context) {
    static_cast<Captured*>(context)->lines.emplace_back(line);
}

struct NameCase {
    const char* pretty;
    const char* expected;
};

TEST(LogTest, FunctionNamesAreReducedToClassAndMethod) {
    // Return type, parameters, trailing const and the qv7 namespace are dropped. The harder rows
    // have a comma and spaces inside template arguments, or parentheses in the name itself, as in
    // operator().
    const NameCase cases[] = {
        {"bool CDeviceManager::SendAndReceive(DeviceReport&, int)",
         "CDeviceManager::SendAndReceive"},
        {"int main(int, char**)", "main"},
        {"void qv7::InstallThing()", "InstallThing"},
        {"std::vector<std::pair<int, int> > CFoo::Bar(int) const", "CFoo::Bar"},
        {"static void CThreadObject::Run()", "CThreadObject::Run"},
        {"CAppContext::CAppContext()", "CAppContext::CAppContext"},
        {"bool Cmp::operator()(int) const", "Cmp::operator()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv7::ShortFunctionName(c.pretty), c.expected) << c.pretty;
    }
}

TEST(LogTest, LineHasMessageFunctionFileAndLine) {
    Captured captured;
    qv7::SetLogCallback(Capture, &captured);
    qv7::LogWrite("bool CDeviceManager::SendAndReceive(int)", "HidDevice/DeviceManager.cpp", 42,
                  "reply %d of %s", 3, "x");
    // Captured lives on this stack frame, so the callback has to be gone before the test returns,
    // even through a failed ASSERT.
    qv7::SetLogCallback(nullptr, nullptr);
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0],
              "reply 3 of x CDeviceManager::SendAndReceive HidDevice/DeviceManager:42\n");
}

TEST(LogTest, LongMessagesAreCutAtTheBuffer) {
    Captured captured;
    qv7::SetLogCallback(Capture, &captured);
    const std::string longText(20000, 'a');
    qv7::LogWrite("void f()", "x.cpp", 1, "%s", longText.c_str());
    qv7::SetLogCallback(nullptr, nullptr);
    ASSERT_EQ(captured.lines.size(), 1u);
    // The terminating null takes the last byte of the buffer, so 20000 characters come out as
    // kLogBufferSize - 1.
    EXPECT_EQ(captured.lines[0].size(), qv7::kLogBufferSize - 1);
}

TEST(LogTest, LogFileIsRotatedAndStaysBounded) {
    const auto dir = std::filesystem::temp_directory_path() / "qv7-logtest";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "qv7.log").string();
    ASSERT_TRUE(qv7::InstallLogFile(path, 1000));
    // A line such as number 499 takes about 45 bytes, so 500 of them far exceed the 1000-byte
    // limit and force many rotations.
    for (int i = 0; i < 500; ++i) {
        qv7::LogWrite("void f()", "x.cpp", i, "line number %d of the rotation test", i);
    }
    qv7::UninstallLogFile();
    EXPECT_LE(std::filesystem::file_size(path), 1000u);
    // This file_size overload throws when the file is missing, so the check also proves that a
    // rotated file exists.
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);
    std::ifstream in(path);
    std::string last, line;
    while (std::getline(in, line)) {
        last = line;
    }
    // The newest line must be in the current file, not in the rotated one.
    EXPECT_NE(last.find("line number 499 "), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(LogTest, UnwritableLogFileIsRefused) {
    EXPECT_FALSE(qv7::InstallLogFile("/nonexistent-folder/qv7.log"));
}

}  // namespace
