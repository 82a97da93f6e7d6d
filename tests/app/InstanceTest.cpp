// The real program: first start, hand-over to a running instance, quit signals, and a lock left
// by a killed instance. Each test gives the program its own data and runtime folders.
#include "library/ProfileBytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Starts the built program as a child process and judges it from outside, by its log on standard
// error, its exit code and the files it leaves. Program wraps one such process: WaitForLog gathers
// the log until a text appears, Signal asks for the end, and Finish collects the exit code.
// InstanceTest supplies the environment that the programs of one test share, which lets them find
// each other's lock and socket. A test must wait for a log line before it sends a signal, since
// the process may not be ready earlier.
class Program {
public:
    // Does not wait for the start. A program that cannot be started shows up later, as false from
    // WaitForLog or -1000 from Finish.
    Program(const QProcessEnvironment& env, const QStringList& args = {}) {
        process_.setProcessEnvironment(env);
        process_.setProgram(qEnvironmentVariable("QV7_BINARY_DIR") + "/bin/qv7");
        process_.setArguments(args);
        process_.start();
    }
    // Ends a program that a failed ASSERT left running. Programs are locals of the test body, so
    // this happens before the fixture removes its folder.
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits until the program's log shows `text`; false after 10 s or when it ended first.
    bool WaitForLog(const QString& text) {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            // Read before the state is looked at, so the last lines of a program that has just
            // ended still count. Appending first also finds a text that arrived in two pieces.
            log_ += process_.readAllStandardError();
            if (QString::fromUtf8(log_).contains(text)) {
                return true;
            }
            if (process_.state() == QProcess::NotRunning) {
                return false;
            }
            // No event loop runs in these tests, so this wait is also what lets QProcess take in
            // output and notice the end. The short limit brings the loop back to the deadline.
            process_.waitForReadyRead(100);
        }
        return false;
    }
    // Waits for the end; returns the exit code, or -1000 when it did not end normally in 10 s.
    int Finish() {
        // waitForFinished also returns false for a process whose end was already noticed, so call
        // this once and not after WaitForLog has seen the program end.
        if (!process_.waitForFinished(10000) || process_.exitStatus() != QProcess::NormalExit) {
            // Lies outside the 0 to 255 of real exit codes, so it cannot be mistaken for one.
            return -1000;
        }
        log_ += process_.readAllStandardError();
        return process_.exitCode();
    }
    // Only for a running program: processId() is 0 otherwise, and kill with 0 would signal the
    // test's own process group.
    void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Holds just what WaitForLog and Finish have gathered so far; call Finish first to see the
    // last lines.
    QString Log() const { return QString::fromUtf8(log_); }

private:
    QProcess process_;
    QByteArray log_;
};

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        runtime_ = dir_.path() + "/run";
        // Private from the beginning, as the program passes over a runtime folder that others can
        // enter.
        ASSERT_EQ(::mkdir(QFile::encodeName(runtime_).constData(), 0700), 0);
        env_ = QProcessEnvironment::systemEnvironment();
        // Lets the program show its window without a display.
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("HOME", dir_.path() + "/home");
        env_.insert("XDG_DATA_HOME", dir_.path() + "/fresh/share");  // not there yet
        env_.insert("XDG_RUNTIME_DIR", runtime_);
    }

    QString DataFolder() const { return dir_.path() + "/fresh/share/BriveloQv7"; }

    QTemporaryDir dir_;
    QString runtime_;
    QProcessEnvironment env_;
};

TEST_F(InstanceTest, FirstStartCreatesTheFolderAndTheFirstRunSettings) {
    Program first(env_);
    // The settings are read or made after the toolkit's set-up, before the main window shows.
    ASSERT_TRUE(first.WaitForLog("main window")) << qPrintable(first.Log());
    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
    // Compared byte by byte, so the encoding and the line ends count as well as the settings
    // themselves.
    EXPECT_EQ(qv7test::ReadAll(DataFolder() + "/qv2enconfig.ini"),
              qv7test::Utf16File(qv7test::FirstRunSettingsText()));
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/qv7.log"));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Finish(), 0);
}

TEST_F(InstanceTest, WithoutAnyDisplayTheProgramSaysSoInOneLineAndEnds) {
    QProcessEnvironment env = env_;
    // The platform has to go along with the two display variables, since "offscreen" would start
    // without either of them.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    Program program(env);
    EXPECT_EQ(program.Finish(), 1) << "a normal end, no abort";
    // Without SkipEmptyParts the line end would add an empty second entry.
    const QStringList lines = program.Log().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << qPrintable(program.Log());
    EXPECT_TRUE(lines[0].startsWith("qv7: no display")) << qPrintable(lines[0]);
}

TEST_F(InstanceTest, SecondStartAsksTheFirstToShowItselfAndExitsZero) {
    Program first(env_, {"-hide"});
    ASSERT_TRUE(first.WaitForLog("started")) << qPrintable(first.Log());
    // Done twice, because the first program must go on listening after it has answered one
    // request.
    for (int i = 0; i < 2; ++i) {
        Program second(env_);
        EXPECT_EQ(second.Finish(), 0);
        EXPECT_FALSE(second.Log().contains("started")) << "the second start runs nothing";
    }
    EXPECT_TRUE(first.WaitForLog("asked to show the main window"));
    EXPECT_TRUE(first.Running());
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Finish(), 0);
    // QDir::System is needed for sockets, which are neither plain files nor folders to QDir.
    QStringList left =
        QDir(runtime_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // The sound server's client library keeps its own folder there; it is not ours to remove.
    left.removeAll(QStringLiteral("pulse"));
    EXPECT_EQ(left, QStringList()) << "lock and socket are gone after a clean end";
}

TEST_F(InstanceTest, QuitSignalsEndTheProgramCleanly) {
    // Both passes share the fixture's folders, so the second start also follows a clean end of the
    // first.
    for (int number : {SIGTERM, SIGINT}) {
        Program program(env_);
        ASSERT_TRUE(program.WaitForLog("started")) << qPrintable(program.Log());
        program.Signal(number);
        EXPECT_EQ(program.Finish(), 0) << number;
        EXPECT_TRUE(program.Log().contains("ended")) << number;
    }
}

TEST_F(InstanceTest, LockOfAKilledInstanceDoesNotBlockTheNextStart) {
    {
        Program crashed(env_);
        ASSERT_TRUE(crashed.WaitForLog("started"));
        crashed.Signal(SIGKILL);
        // Here -1000 is the wanted result: death by a signal is not a normal end.
        EXPECT_EQ(crashed.Finish(), -1000);
    }
    ASSERT_FALSE(QDir(runtime_).entryList(QDir::Files | QDir::System).isEmpty())
        << "the killed instance left its lock and socket behind";
    Program next(env_);
    ASSERT_TRUE(next.WaitForLog("started")) << qPrintable(next.Log());
    // A third start shows that the second program really took over the lock and the socket, and
    // did not merely get past the old ones.
    Program later(env_);
    EXPECT_EQ(later.Finish(), 0);
    EXPECT_TRUE(next.WaitForLog("asked to show the main window"));
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Finish(), 0);
}

// Changes with every write that replaces or rewrites the file.
std::pair<ino_t, int64_t> Stamp(const QString& path) {
    struct stat st {};
    // Looks at the path itself, so a link put in place of the file would change the stamp.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return {0, 0};
    }
    // The inode changes when a new file is renamed over the old one, and the change time when the
    // file is written in place. The cast comes before the multiplication to keep it in 64 bits: 2
    // s and 5 ns give 2000000005.
    return {st.st_ino, static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

TEST_F(InstanceTest, AStartWithTheHotkeysOnLeavesTheSettingsFileAsItIs) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    const QString settings = DataFolder() + "/qv2enconfig.ini";
    const QByteArray text = qv7test::Utf16File(qv7test::FirstRunSettingsText());
    // Makes sure the hotkeys are on in the default text, or the test would not show what its name
    // says. mid(2) drops the two leading bytes of the encoded text, which belong at the start of a
    // file and would not be found in the middle.
    ASSERT_TRUE(text.contains(qv7test::Utf16File("EnableHotKey=1").mid(2)));
    ASSERT_TRUE(qv7test::WriteAll(settings, text));
    // Taken after the test's own write, so any difference later comes from the program.
    const auto before = Stamp(settings);
    Program program(env_);
    ASSERT_TRUE(program.WaitForLog("main window")) << qPrintable(program.Log());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Finish(), 0);
    EXPECT_EQ(Stamp(settings), before) << "nothing changed, so nothing was written";
}

// Opening a FIFO for reading can block until a writer comes, and a zero device has no end. The
// program must report either as unreadable, start anyway and leave the path alone when it ends.
TEST_F(InstanceTest, ASettingsPathThatIsNoFileIsNeitherWaitedOnNorReplaced) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    const QString settings = DataFolder() + "/qv2enconfig.ini";
    // A device node of the test's own when it may make one, so that a save replacing it would
    // harm nothing; else the machine's, which the test's user cannot replace.
    const QString node = dir_.path() + "/zero";
    // Making a device node usually takes privileges, so failure is expected and merely selects the
    // fallback. Major 1, minor 5 is the zero device on Linux, the same as /dev/zero.
    const bool ownNode =
        ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    const QString device = ownNode ? node : QStringLiteral("/dev/zero");
    const struct {
        const char* what;
        // A function and not a finished file, because both cases use the same path and must be
        // made one after the other.
        std::function<bool()> make;
        mode_t kind;  // of what the path leads to afterwards
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0; },
         S_IFIFO},
        {"link to a device", [&] { return QFile::link(device, settings); }, S_IFCHR},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left; a link is removed itself, not its target. In the
        // first pass there is nothing to remove, so the result is ignored.
        QFile::remove(settings);
        ASSERT_TRUE(c.make()) << c.what;
        Program program(env_);
        ASSERT_TRUE(program.WaitForLog("main window")) << c.what << qPrintable(program.Log());
        EXPECT_TRUE(program.Log().contains("cannot read the settings file")) << c.what;
        program.Signal(SIGTERM);
        EXPECT_EQ(program.Finish(), 0) << c.what;
        struct stat st {};
        // stat follows the link where lstat would not, so the second case sees the device. A save
        // over the path would show up as a regular file.
        ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind) << c.what;
    }
}

TEST_F(InstanceTest, LeftoversOfKilledRunsGoAtTheNextStart) {
    // A process id that surely names no process now: one that has just ended.
    QProcess ended;
    // The shell prints its own process id. Waiting for its end also reaps it, so the id does not
    // linger as a zombie that still looks alive.
    ended.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 dead = ended.readAllStandardOutput().trimmed().toLongLong();
    // toLongLong gives 0 for text that is no number, which would make the names below meaningless.
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime_ + "/tmp").constData(), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    // The process id stands between the prefix and the dot: for 4321 the name is VqW4321.a1B2c3.
    // The next file differs in carrying the id of this test, which runs throughout.
    const QString decoderLeft = runtime_ + QString("/tmp/VqW%1.a1B2c3").arg(dead);
    const QString inUse =
        runtime_ + QString("/tmp/VqW%1.d4E5f6").arg(QCoreApplication::applicationPid());
    // This name holds no process id, so nothing in it can tell whether its writer still runs.
    const QString saveLeft = DataFolder() + "/qv2enconfig.ini.Zx81Qp";
    for (const QString& path : {decoderLeft, inUse, saveLeft}) {
        ASSERT_TRUE(qv7test::WriteAll(path, "left"));
    }
    Program program(env_);
    ASSERT_TRUE(program.WaitForLog("main window")) << qPrintable(program.Log());
    EXPECT_FALSE(QFileInfo::exists(decoderLeft)) << "of a process that is gone";
    EXPECT_TRUE(QFileInfo::exists(inUse)) << "of a process that runs";
    EXPECT_FALSE(QFileInfo::exists(saveLeft));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Finish(), 0);
}

TEST_F(InstanceTest, WithoutXdgRuntimeDirSingleInstanceHoldsInAFolderOthersCannotMakeFirst) {
    env_.remove("XDG_RUNTIME_DIR");
    const QString tmp = dir_.path() + "/tmp";
    // TMPDIR must exist before the start, as the fallback folder is made inside it.
    ASSERT_TRUE(QDir().mkpath(tmp));
    env_.insert("TMPDIR", tmp);
    // What another local user could put at a fixed fallback name before the first start.
    ASSERT_TRUE(qv7test::WriteAll(tmp + QString("/qv7-runtime-%1").arg(::getuid()), "taken"));
    Program first(env_, {"-hide"});
    ASSERT_TRUE(first.WaitForLog("started")) << qPrintable(first.Log());
    Program second(env_);
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_FALSE(second.Log().contains("started")) << qPrintable(second.Log());
    EXPECT_TRUE(first.WaitForLog("asked to show the main window"));
    // The program writes the folder's path into its data folder. That record is how the second
    // start found the first one's lock without XDG_RUNTIME_DIR.
    const QString folder =
        QString::fromUtf8(qv7test::ReadAll(DataFolder() + "/runtime-folder")).trimmed();
    EXPECT_TRUE(folder.startsWith(tmp + QString("/qv7-runtime-%1-").arg(::getuid())))
        << qPrintable(folder);
    struct stat st {};
    // With lstat a link to a folder would fail the S_ISDIR check below.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden).isEmpty())
        << "the lock and the socket are there";
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Finish(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // A core application without a GUI, so the test process needs no display of its own; only the
    // programs it starts deal with one.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
