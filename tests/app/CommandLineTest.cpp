// --help and --version answer and end before the program starts: no window, lock or folder.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace qv7 {
namespace {

// What AnswerInfoSwitch writes for the arguments, and whether it answered.
std::string Answer(std::vector<std::string> arguments, bool* answered) {
    // argv points into name and into the strings of arguments, which is a copy owned by this
    // function. Neither may be resized or moved before AnswerInfoSwitch has returned.
    std::vector<char*> argv;
    std::string name = "qv7";
    argv.push_back(name.data());
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    // A real stream is needed because AnswerInfoSwitch writes to a FILE*; the temporary file is
    // read back and removes itself when closed.
    std::FILE* out = std::tmpfile();
    *answered = AnswerInfoSwitch(static_cast<int>(argv.size()), argv.data(), out);
    // Besides going back to the start, this is the step that C requires between writing to a
    // stream and reading from it.
    std::rewind(out);
    std::string text;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    return text;
}

// The arguments are taken from left to right and the first information switch decides.
// "--virtual-card" uses up the argument after it, so a "--help" in that place is a folder name and
// the program starts.
TEST(CommandLineTest, HelpAndVersionAnswerTheRestStarts) {
    // Must outlive the table below, which keeps pointers into it from c_str().
    const std::string version = std::string("qv7 ") + ProgramVersion() + "\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool answered;
        const char* starts;  // the beginning of what is written
    } cases[] = {
        {"help", {"--help"}, true, "Usage: qv7"},
        {"short help", {"-h"}, true, "Usage: qv7"},
        {"version", {"--version"}, true, version.c_str()},
        {"short version", {"-v"}, true, version.c_str()},
        {"after the program's own switch", {"-hide", "--version"}, true, version.c_str()},
        {"the first wins", {"--version", "--help"}, true, version.c_str()},
        {"none", {}, false, ""},
        {"hidden start", {"-hide"}, false, ""},
        {"a card folder named --help", {"--virtual-card", "--help"}, false, ""},
        {"unknown", {"--frobnicate"}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool answered = false;
        const std::string text = Answer(c.arguments, &answered);
        EXPECT_EQ(answered, c.answered);
        // A prefix check: rfind with position 0 gives 0 when the text starts with the expected
        // words and npos otherwise.
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        if (!c.answered) {
            // Needed on its own, because the empty prefix of these rows matches whatever was
            // written.
            EXPECT_TRUE(text.empty());
        }
    }
    // With an empty version the rows above would still agree, as both sides would read "qv7 " and
    // a line end.
    EXPECT_NE(ProgramVersion(), std::string());
}

// The real program without any display: it answers and ends instead of aborting for want of one,
// and makes no data folder.
TEST(CommandLineTest, TheProgramAnswersWithoutADisplay) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess process;
        // Starts out empty instead of copying the test's environment, so no DISPLAY,
        // WAYLAND_DISPLAY or QT_QPA_PLATFORM reaches the program.
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        process.setProcessEnvironment(env);
        // The build folder comes from the test's own environment, not from the one handed to the
        // program.
        process.start(qEnvironmentVariable("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7"),
                      {QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(20000));
        // An abort for want of a display would show here as a crash; the exit code means something
        // only after a normal end.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        EXPECT_TRUE(out.startsWith(option == std::string("--help") ? QStringLiteral("Usage: qv7")
                                                                   : QStringLiteral("qv7 ")))
            << out.toStdString();
        // XDG_DATA_HOME names a folder that did not exist before, so finding it would mean the
        // program had gone on to its start-up.
        EXPECT_FALSE(QDir(home.path() + QStringLiteral("/share")).exists());
    }
}

}  // namespace
}  // namespace qv7
