// The process frame in one process: folders, the command line, and the order in which the entry
// drives the parts that other subsystems supply.
#include "app/AppContext.h"
#include "app/AppEntry.h"
#include "common/UserFolders.h"

#include "library/ProfileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using qv7::CAppContext;

// Checks folders, the command line and the start and end of the program inside the test process,
// with shared state swapped underneath. ScopedEnv sets an environment variable for a scope and
// puts the old value back, so nested scopes must end in reverse order. The folder tests set
// variables first and then build a context or ask for a folder. EntryTest gives the context three
// fake parts, runs AppEntry and compares what the fakes wrote to a Journal. The Journal is
// declared before the context because the fakes still write to it from their destructors.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name) {
        // The old value is copied, since the pointer from getenv may dangle once the variable is
        // set again.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        // isNull, not isEmpty: QString() removes the variable, while QString("") sets it to an
        // empty value. The data folder test uses both.
        if (value.isNull()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value.toLocal8Bit().constData(), 1);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // The pointer is kept without a copy and is used again in the destructor, so the name must
    // outlive the object. The callers pass string literals.
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one that was set but empty; old_ is empty in both
    // cases.
    bool hadOld_ = false;
};

// The search is for "-hide" inside a single argument after argv[0]: "x-hideaway" matches, but "-"
// followed by "hide" does not add up to a match.
TEST(AppContextTest, HideIsAPlainCaseSensitiveSubstring) {
    struct Case {
        std::vector<const char*> args;
        bool hidden;
    };
    const Case cases[] = {
        {{"qv7"}, false},
        {{"qv7", "-hide"}, true},
        {{"qv7", "-onlydrv"}, false},
        {{"qv7", "-onlydrv", "-hide"}, true},
        {{"qv7", "x-hideaway"}, true},  // inside a longer word, as it always was
        {{"qv7", "-HIDE"}, false},
        {{"qv7", "-", "hide"}, false},
        {{"/opt/-hide/qv7"}, false},  // the program's own name is not part of the command line
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) {
            // The cast drops const from string literals, so the called function must not write
            // through argv. The vector has no null at its end either; argc is the only bound.
            argv.push_back(const_cast<char*>(a));
        }
        EXPECT_EQ(qv7::CommandLineAsksHidden(static_cast<int>(argv.size()), argv.data()), c.hidden)
            << c.args.back();
    }
}

TEST(AppContextTest, DataFolderFollowsTheXdgRulesAndIsCreated) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    // Stays set through the whole test, so that the cases without a usable XDG_DATA_HOME fall back
    // to a folder below the temporary one.
    ScopedEnv homeEnv("HOME", home);
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.path() + "/xdg/data");
        CAppContext context;
        EXPECT_EQ(context.dataFolder, dir.path() + "/xdg/data/BriveloQv7");
        EXPECT_TRUE(QFileInfo(context.dataFolder).isDir()) << "made with its missing parents";
    }
    // Unset, relative and empty are three separate ways to have no usable value, and they must
    // lead to the same fallback.
    for (const QString& xdg : {QString(), QString("relative/path"), QString("")}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        CAppContext context;
        EXPECT_EQ(context.dataFolder, home + "/.local/share/BriveloQv7") << qPrintable(xdg);
    }
    CAppContext context;
    // The contexts made above are destroyed by now, so Instance() has to follow the one that
    // lives.
    EXPECT_EQ(CAppContext::Instance(), &context);
    EXPECT_EQ(context.moduleFolder, QFileInfo(qv7::ExecutablePath()).path());
    EXPECT_FALSE(context.moduleFolder.endsWith('/'));
}

// Returns who owns the path and stores its permission bits in mode. lstat judges a link itself and
// not its target, so a link to a private folder would not pass for one. On "missing" the mode is
// left as it was.
QString ModeAndOwner(const QString& path, mode_t* mode) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return "missing";
    }
    *mode = st.st_mode & 07777;
    return st.st_uid == ::getuid() ? "ours" : "another's";
}

TEST(AppContextTest, RuntimeFolderIsPrivateAndCannotBeMadeFirstByAnotherUser) {
    QTemporaryDir dir;
    const QString open = dir.path() + "/open";
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString closed = dir.path() + "/closed";
    ASSERT_TRUE(QDir().mkdir(closed));
    ::chmod(QFile::encodeName(closed).constData(), 0700);
    {
        ScopedEnv env("XDG_RUNTIME_DIR", closed);
        // Mode 0700 and our own ownership let the folder be used as it is, without a fallback.
        EXPECT_EQ(qv7::UserRuntimeFolder(), closed);
    }
    const QString tmp = dir.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(tmp));
    // Decides where a fallback folder is made, so the paths checked below stay inside the test's
    // own folder.
    ScopedEnv tmpEnv("TMPDIR", tmp);
    ScopedEnv dataEnv("XDG_DATA_HOME", dir.path() + "/share");
    // Holds the path of the fallback. Its name cannot be worked out from the user id alone, so
    // later calls have to read it here.
    const QString record = dir.path() + "/share/BriveloQv7/runtime-folder";
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QString());
        EXPECT_EQ(qv7::UserRuntimeFolder(), QString()) << "no data folder: nothing is made";
    }
    // From here on there is a place for the record, so the same call that returned nothing above
    // can now make a folder.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/share/BriveloQv7"));
    // What another user would make first at the name a fixed fallback would use.
    ASSERT_TRUE(QDir().mkdir(tmp + QString("/qv7-runtime-%1").arg(::getuid())));
    ScopedEnv env("XDG_RUNTIME_DIR", open);  // others could enter it: not used
    const QString fallback = qv7::UserRuntimeFolder();
    // The dash after the user id matters: for user 1000 the taken name is qv7-runtime-1000, while
    // the fallback must start with qv7-runtime-1000- and go on from there.
    EXPECT_TRUE(fallback.startsWith(tmp + QString("/qv7-runtime-%1-").arg(::getuid())))
        << qPrintable(fallback);
    mode_t mode = 0;
    EXPECT_EQ(ModeAndOwner(fallback, &mode), "ours");
    // The mask in ModeAndOwner keeps the set-id and sticky bits, so equality with 0700 rules those
    // out as well.
    EXPECT_EQ(mode, 0700u);
    EXPECT_EQ(QString::fromUtf8(qv7test::ReadAll(record)).trimmed(), fallback);
    EXPECT_EQ(qv7::UserRuntimeFolder(), fallback) << "every process finds the same folder";

    // A recorded folder that is no longer private (or gone) is replaced by a new one.
    ::chmod(QFile::encodeName(fallback).constData(), 0755);
    const QString second = qv7::UserRuntimeFolder();
    // The folder with the loosened mode is abandoned rather than set back to 0700, because others
    // could have entered it in the meantime.
    EXPECT_NE(second, fallback);
    EXPECT_EQ(ModeAndOwner(second, &mode), "ours");
    EXPECT_EQ(QString::fromUtf8(qv7test::ReadAll(record)).trimmed(), second);
}

// Parts that write down what the frame asks of them.
struct Journal {
    std::vector<std::string> calls;
    bool toolkitOk = true;
    bool devicesOk = true;
    // How many more runs the window asks for: 2 gives three runs in total.
    int restarts = 0;
};

class FakeToolkit : public qv7::IToolkitPart {
public:
    explicit FakeToolkit(Journal& j) : j_(j) {}
    ~FakeToolkit() override { j_.calls.push_back("toolkit released"); }
    bool InitToolkit(CAppContext& context) override {
        // An empty settings path serves as a clock: the toolkit must be set up before the settings
        // have a path, the devices after. A wrong order shows up as "late toolkit" here or "early
        // devices" in FakeDevices.
        j_.calls.push_back(context.settings.SettingsPath().isEmpty() ? "toolkit" : "late toolkit");
        return j_.toolkitOk;
    }
    // Expected after each run, restarts included, and not just at the end.
    void ReleaseUiDefinition() override { j_.calls.push_back("ui definition released"); }

private:
    Journal& j_;
};

class FakeDevices : public qv7::IDevicePart {
public:
    explicit FakeDevices(Journal& j) : j_(j) {}
    ~FakeDevices() override { j_.calls.push_back("devices released"); }
    bool Start(CAppContext& context) override {
        j_.calls.push_back(context.settings.SettingsPath().isEmpty() ? "early devices" : "devices");
        return j_.devicesOk;
    }

private:
    Journal& j_;
};

class FakeMainWindow : public qv7::IMainWindowPart {
public:
    explicit FakeMainWindow(Journal& j) : j_(j) {}
    ~FakeMainWindow() override { j_.calls.push_back("main window part released"); }
    int Run(CAppContext& context, bool hidden) override {
        j_.calls.push_back(hidden ? "run hidden" : "run");
        if (j_.restarts > 0) {
            --j_.restarts;
            // The flag makes AppEntry call Run again. It is set only while restarts remain,
            // otherwise the loop would not end.
            context.restartFlag = 1;
        }
        return 0;
    }
    void ShowAndRaise() override { j_.calls.push_back("show"); }

private:
    Journal& j_;
};

class EntryTest : public ::testing::Test {
protected:
    // The runtime folder is made with mode 0700, because UserRuntimeFolder does not use one that
    // others can enter.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ::mkdir(QFile::encodeName(dir_.path() + "/run").constData(), 0700);
    }

    // Runs AppEntry with fresh fakes and returns its exit code. The two variables are declared
    // before the context, so they are still in place while the context is destroyed.
    int RunEntry(Journal& journal, std::vector<const char*> args) {
        ScopedEnv data("XDG_DATA_HOME", dir_.path() + "/data");
        ScopedEnv run("XDG_RUNTIME_DIR", dir_.path() + "/run");
        CAppContext context;
        context.mutexName = "entry-test";
        context.toolkit = std::make_unique<FakeToolkit>(journal);
        context.devices = std::make_unique<FakeDevices>(journal);
        context.mainWindowPart = std::make_unique<FakeMainWindow>(journal);
        std::vector<char*> argv;
        for (const char* a : args) {
            argv.push_back(const_cast<char*>(a));
        }
        const int code = qv7::AppEntry(context, static_cast<int>(argv.size()), argv.data());
        // Checked while the context still exists: AppEntry itself must have cleared these
        // pointers, not the context's destructor.
        EXPECT_EQ(context.instanceMutex, nullptr) << "the lock is released before the end";
        EXPECT_EQ(context.mainWindow, nullptr);
        EXPECT_EQ(context.moduleInstance, nullptr);
        return code;
    }

    QTemporaryDir dir_;
};

TEST_F(EntryTest, StartupRunsAndShutdownGoInOrderAndOnlyTheFirstRunIsHidden) {
    Journal journal;
    journal.restarts = 2;
    EXPECT_EQ(RunEntry(journal, {"qv7", "-onlydrv", "-hide"}), 0);
    // With restarts at 2 the window runs three times, and "-hide" counts for the first run alone.
    // At the end the window part goes first, then the toolkit, and the devices last.
    const std::vector<std::string> expected = {"toolkit",
                                               "devices",
                                               "run hidden",
                                               "ui definition released",
                                               "run",
                                               "ui definition released",
                                               "run",
                                               "ui definition released",
                                               "main window part released",
                                               "toolkit released",
                                               "devices released"};
    EXPECT_EQ(journal.calls, expected);
    EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/data/BriveloQv7/qv2enconfig.ini"));
    EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/data/BriveloQv7/qv7.log"));
}

TEST_F(EntryTest, FailedStartupReturnsMinusOneAndRunsNoWindow) {
    // The first pass fails the toolkit with working devices, the second pass the reverse, so both
    // exits from the start-up are taken.
    for (bool toolkitFails : {true, false}) {
        Journal journal;
        journal.toolkitOk = !toolkitFails;
        journal.devicesOk = toolkitFails;
        EXPECT_EQ(RunEntry(journal, {"qv7"}), -1);
        for (const std::string& call : journal.calls) {
            // rfind with position 0 tests the beginning of the text, which catches both "run" and
            // "run hidden".
            EXPECT_EQ(call.rfind("run", 0), std::string::npos) << call;
        }
        // The parts are released after a failed start too, in the usual order.
        EXPECT_EQ(journal.calls.back(), "devices released");
    }
}

// No window part is set, so Shutdown also has to cope with a missing one. The inner scope adds the
// destructor as a third chance to release something twice; the journal is read after it.
TEST_F(EntryTest, ShutdownTwiceDoesNothingMore) {
    Journal journal;
    {
        CAppContext context;
        context.toolkit = std::make_unique<FakeToolkit>(journal);
        context.devices = std::make_unique<FakeDevices>(journal);
        context.Shutdown();
        context.Shutdown();
    }
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"toolkit released", "devices released"}));
}

}  // namespace
