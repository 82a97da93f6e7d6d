// qv7ctl autostart through the real program: which file it writes, what the session does with
// the entry (validated by desktop-file-validate, launched by GLib's desktop entry reader), and
// what it says when it cannot do its work.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <ostream>

// Failures show texts, not UTF-16 code units.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Runs the built command line tool as a child process with a controlled HOME and XDG_CONFIG_HOME,
// then checks its exit code, its output and the files it leaves. Each test works in a temporary
// folder of its own, which keeps the user's real autostart entry out of play. The helpers start a
// process and collect its result, read and write files, and pick single values out of an entry.
// Parameterized tests cover the choice of folder and the quoting of the command; where a case
// allows it, the written entry is launched and a small script standing in for the program reports
// how it was called.
struct Result {
    // Stays -1 when the program did not start, timed out or crashed, which matches none of the
    // exit codes 0, 1 and 2 that the tests expect; err then holds the reason.
    int code = -1;
    QString out;
    QString err;
};

QString BuiltQv7ctl() {
    return qEnvironmentVariable("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7ctl");
}

// The environment of a run: the test's own, with HOME and XDG_CONFIG_HOME as given (unset when
// nullopt).
QProcessEnvironment Environment(const std::optional<QString>& home,
                                const std::optional<QString>& xdgConfigHome) {
    // Both variables are removed first, so that a nullopt leaves them truly unset instead of
    // inherited from the test's own environment. An empty string is still inserted: set but empty
    // is a case of its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (home) {
        env.insert(QStringLiteral("HOME"), *home);
    }
    if (xdgConfigHome) {
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), *xdgConfigHome);
    }
    return env;
}

// Blocks until the program ends, for at most 30 seconds. Callers see a failed start, a timeout and
// a crash alike as code -1 with a text in err, so a hanging program fails its test instead of
// stalling the run.
Result RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                  const QString& workingDir = QString()) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) {
        process.setWorkingDirectory(workingDir);
    }
    process.start(program, args);
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return result;
    }
    result.code = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// A file that is missing or cannot be opened reads as empty, the same as an empty file. The wait
// for the launched program relies on this while the record does not exist yet.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The value of KEY in an entry, as written.
QString EntryValue(const QString& path, const QString& key) {
    // The match is anchored at the line's start and includes the equals sign, so asking for Exec
    // does not find the TryExec line. The first match wins, and escapes are left as they are in
    // the file. A missing key gives a marker such as <no Exec>, which can't be mistaken for an
    // empty value.
    for (const QString& line : QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('='))) {
            return line.mid(key.size() + 1);
        }
    }
    return QStringLiteral("<no %1>").arg(key);
}

// desktop-file-validate's complaints about FILE; empty when it accepts it.
QString ValidatorComplaints(const QString& file) {
    const Result result = RunProgram(QStringLiteral("desktop-file-validate"), {file},
                                     QProcessEnvironment::systemEnvironment());
    // The exit code decides, so mere warnings with code 0 pass. The added word keeps the text
    // non-empty even when the validator fails without printing anything; a validator that is not
    // installed also shows up here, through code -1.
    return result.code == 0 ? QString() : result.out + result.err + QStringLiteral("(rejected)");
}

// Gives each test a fresh folder with a home and a separate configuration folder. Only the home is
// created: the configuration folder is left for the tool to make, unless a test does so itself.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFileInfo(BuiltQv7ctl()).isExecutable()) << BuiltQv7ctl().toStdString();
        m_home = m_dir.filePath(QStringLiteral("home"));
        m_config = m_dir.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(m_home));
    }

    // Passes both folders, so the entry is expected under m_config and not under the home's
    // .config. Another qv7ctl can be given to test a copy installed elsewhere.
    Result Autostart(const QStringList& args, const QString& qv7ctl = BuiltQv7ctl()) {
        return RunProgram(qv7ctl, QStringList{QStringLiteral("autostart")} + args,
                          Environment(m_home, m_config));
    }
    QString Entry() const { return m_config + QStringLiteral("/autostart/qv7.desktop"); }

    // A qv7ctl copied into FOLDER (under the test's folder), with a stand-in qv7 beside it that
    // records how it was started, unless withProgram is false.
    QString InstallInto(const QString& folder, bool withProgram) {
        const QString dir = m_dir.filePath(folder);
        const QString qv7ctl = dir + QStringLiteral("/qv7ctl");
        // Copying the tool matters because it looks for qv7 in its own folder. If this fails, the
        // empty return value lets the caller's ASSERT end the test, since ADD_FAILURE alone does
        // not stop it.
        if (!QDir().mkpath(dir) || !QFile::copy(BuiltQv7ctl(), qv7ctl) ||
            !QFile::setPermissions(qv7ctl, QFile::permissions(BuiltQv7ctl()))) {
            ADD_FAILURE() << "cannot install qv7ctl into " << dir.toStdString();
            return {};
        }
        if (withProgram) {
            const QString stub = dir + QStringLiteral("/qv7");
            // The script writes its own path and then each argument on a line of its own, so a
            // wrongly split or joined argument shows. The record lies directly in the test's
            // folder, not in FOLDER, so the odd characters of the folder names under test do not
            // get inside the script's single quotes.
            const QByteArray script =
                "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + Record().toLocal8Bit() + "'\n";
            if (!WriteFile(stub, script) ||
                !QFile::setPermissions(stub,
                                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                ADD_FAILURE() << "cannot write " << stub.toStdString();
            }
        }
        return qv7ctl;
    }
    QString Record() const { return m_dir.filePath(QStringLiteral("started-with")); }

    QTemporaryDir m_dir;
    QString m_home;
    QString m_config;
};

TEST_F(AutostartTest, StateIsThePresenceOfTheEntry) {
    Result result = Autostart({});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("autostart: off\n"));

    result = Autostart({QStringLiteral("on")});
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    ASSERT_TRUE(QFileInfo(Entry()).isFile());
    EXPECT_EQ(ValidatorComplaints(Entry()), QString());
    // The expected command has no quotes, so this holds for a build folder whose path contains no
    // character that needs quoting.
    EXPECT_EQ(EntryValue(Entry(), QStringLiteral("Exec")),
              QFileInfo(BuiltQv7ctl()).absolutePath() + QStringLiteral("/qv7 -hide"));
    result = Autostart({});
    EXPECT_EQ(result.out, QStringLiteral("autostart: on (%1)\n").arg(Entry()));

    // A desktop's session settings may have disabled the entry; switching on again restores it.
    ASSERT_TRUE(WriteFile(Entry(), ReadFile(Entry()) + "Hidden=true\n"));
    ASSERT_EQ(Autostart({QStringLiteral("on")}).code, 0);
    // Switching on rewrites the entry as a whole instead of keeping an existing file, so the
    // appended line is gone.
    EXPECT_FALSE(ReadFile(Entry()).contains("Hidden"));

    result = Autostart({QStringLiteral("off")});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    result = Autostart({QStringLiteral("off")});
    EXPECT_EQ(result.code, 0) << "switching off twice is no failure";
    EXPECT_EQ(Autostart({}).out, QStringLiteral("autostart: off\n"));
}

// One row of the folder rules. The optionals keep two inputs apart: nullopt leaves the variable
// unset, while QString() sets it to an empty text.
struct FolderCase {
    const char* name;
    std::optional<QString> home;  // "@" stands for the test's folder
    std::optional<QString> xdgConfigHome;
    QString entry;  // where the entry lands; empty: qv7ctl must refuse
};

class AutostartFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AutostartFolderTest, FollowsTheXdgRules) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Rows are built before the temporary folder exists, so its path is filled in here. An unset
    // variable stays unset, and an empty or relative text passes through unchanged.
    const auto expand = [&](const std::optional<QString>& text) -> std::optional<QString> {
        if (!text) {
            return std::nullopt;
        }
        return QString(*text).replace(QLatin1Char('@'), dir.path());
    };
    const FolderCase& row = GetParam();
    // Started inside the temporary folder, so that a relative path, if it were used, would create
    // its files where the checks below can see them. The home folder of the rows is not created
    // beforehand; the tool has to make the whole path.
    const Result result =
        RunProgram(BuiltQv7ctl(), {QStringLiteral("autostart"), QStringLiteral("on")},
                   Environment(expand(row.home), expand(row.xdgConfigHome)), dir.path());
    if (row.entry.isEmpty()) {
        EXPECT_EQ(result.code, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("no folder for the autostart entry")))
            << result.err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing may be written anywhere";
        return;
    }
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(*expand(row.entry)).isFile()) << result.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("relative"))))
        << "a relative XDG_CONFIG_HOME must not be used";
}

// An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. With
// no usable HOME either, there is no folder left and the tool must refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartFolderTest,
    ::testing::Values(FolderCase{"config_home_when_set", QStringLiteral("@/home"),
                                 QStringLiteral("@/cfg"),
                                 QStringLiteral("@/cfg/autostart/qv7.desktop")},
                      FolderCase{"home_when_unset", QStringLiteral("@/home"), std::nullopt,
                                 QStringLiteral("@/home/.config/autostart/qv7.desktop")},
                      FolderCase{"home_when_empty", QStringLiteral("@/home"), QString(),
                                 QStringLiteral("@/home/.config/autostart/qv7.desktop")},
                      FolderCase{"home_when_relative", QStringLiteral("@/home"),
                                 QStringLiteral("relative"),
                                 QStringLiteral("@/home/.config/autostart/qv7.desktop")},
                      FolderCase{"refused_without_either", std::nullopt, std::nullopt, QString()},
                      FolderCase{"refused_with_relative_home", QStringLiteral("relative"),
                                 std::nullopt, QString()}),
    [](const ::testing::TestParamInfo<FolderCase>& row) { return row.param.name; });

struct ExecCase {
    const char* name;
    QString folder;  // where qv7ctl and qv7 are installed, under the test's folder
    QString exec;    // the Exec line written; "@" stands for the test's folder
    bool launch;     // whether GLib can start it (it looks for the program before expanding %%)
};

// Takes the fixture from AutostartTest and adds only the parameter interface, because
// TestWithParam would bring in a second ::testing::Test base.
class AutostartExecTest : public AutostartTest, public ::testing::WithParamInterface<ExecCase> {};

TEST_P(AutostartExecTest, SessionStartsTheProgramBesideQv7ctl) {
    const ExecCase& row = GetParam();
    const QString qv7ctl = InstallInto(row.folder, true);
    ASSERT_FALSE(qv7ctl.isEmpty());
    const Result result = Autostart({QStringLiteral("on")}, qv7ctl);
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    const QString program = QFileInfo(qv7ctl).absolutePath() + QStringLiteral("/qv7");
    EXPECT_EQ(EntryValue(Entry(), QStringLiteral("Exec")),
              QString(row.exec).replace(QLatin1Char('@'), m_dir.path()));
    EXPECT_EQ(ValidatorComplaints(Entry()), QString());
    // The entry's text and validity are checked for each row; the launch is skipped for the
    // percent row, which GLib cannot start.
    if (!row.launch) {
        return;
    }
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin) is needed to launch the entry";
    const Result launched = RunProgram(gio, {QStringLiteral("launch"), Entry()},
                                       QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(launched.code, 0) << launched.err.toStdString();
    // The launcher may return before the started script has written its record, so the file is
    // polled every 20 ms for up to 10 seconds. On a timeout the comparison below fails with an
    // empty text.
    QDeadlineTimer deadline(10000);
    while (ReadFile(Record()).isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    // Shows that the escaped path was turned back into the real folder name, and that -hide
    // arrived as an argument of its own.
    EXPECT_EQ(QString::fromLocal8Bit(ReadFile(Record())), program + QStringLiteral("\n-hide\n"));
}

// Two layers of escaping apply. Inside the quotes a dollar, double quote, backtick or backslash
// gets a backslash; then the entry's string rules double each backslash. So $ is written as \\$ in
// the file, and one backslash becomes four, which the C++ literal doubles once more to eight. A
// space or semicolon needs just the quotes, and a percent sign is doubled without them.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartExecTest,
    ::testing::Values(
        ExecCase{"plain", QStringLiteral("bin"), QStringLiteral("@/bin/qv7 -hide"), true},
        ExecCase{"space", QStringLiteral("my apps"), QStringLiteral("\"@/my apps/qv7\" -hide"),
                 true},
        ExecCase{"shell_characters", QStringLiteral("a$b\"c`d;e"),
                 QStringLiteral("\"@/a\\\\$b\\\\\"c\\\\`d;e/qv7\" -hide"), true},
        ExecCase{"backslash", QStringLiteral("back\\slash"),
                 QStringLiteral("\"@/back\\\\\\\\slash/qv7\" -hide"), true},
        ExecCase{"percent", QStringLiteral("50%"), QStringLiteral("@/50%%/qv7 -hide"), false}),
    [](const ::testing::TestParamInfo<ExecCase>& row) { return row.param.name; });

TEST_F(AutostartTest, WithoutQv7BesideItTheSessionLooksItUpOnPath) {
    const QString qv7ctl = InstallInto(QStringLiteral("alone"), false);
    ASSERT_FALSE(qv7ctl.isEmpty());
    ASSERT_EQ(Autostart({QStringLiteral("on")}, qv7ctl).code, 0);
    // With no program beside the tool there is no path to write, so the bare name is used. TryExec
    // lets a desktop ignore the entry when no qv7 is found on PATH.
    EXPECT_EQ(EntryValue(Entry(), QStringLiteral("Exec")), QStringLiteral("qv7 -hide"));
    EXPECT_EQ(EntryValue(Entry(), QStringLiteral("TryExec")), QStringLiteral("qv7"));
    EXPECT_EQ(ValidatorComplaints(Entry()), QString());
}

TEST_F(AutostartTest, FailuresSayWhyAndLoseNothing) {
    // The autostart folder's place is taken by a file.
    ASSERT_TRUE(QDir().mkpath(m_config));
    // A plain file stands where the folder must go. Its content is compared afterwards to show
    // that the failed attempt did not replace it, and it is removed so that the next step can
    // create a folder at that place.
    const QString blocker = m_config + QStringLiteral("/autostart");
    ASSERT_TRUE(WriteFile(blocker, "mine"));
    Result result = Autostart({QStringLiteral("on")});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot create the folder")))
        << result.err.toStdString();
    EXPECT_EQ(ReadFile(blocker), QByteArray("mine"));
    ASSERT_TRUE(QFile::remove(blocker));

    // The entry's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(Entry() + QStringLiteral("/inside")));
    // Both directions must fail on a folder: off may not delete it, and on may not put a file in
    // its place. The inner folder shows that nothing was cleared out.
    result = Autostart({QStringLiteral("off")});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("it is a folder"))) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(Entry() + QStringLiteral("/inside")).isDir());
    result = Autostart({QStringLiteral("on")});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write"))) << result.err.toStdString();
    ASSERT_TRUE(QDir(Entry()).removeRecursively());

    // The entry's place is taken by a FIFO: it is not renamed over.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Entry()).constData(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, and there is none here. A tool that tried it
    // would hang until the run's time limit and give -1 instead of the expected 1.
    result = Autostart({QStringLiteral("on")});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("FIFO"))) << result.err.toStdString();
    struct stat st {};
    // lstat looks at the name itself without opening it, so the check cannot block on the FIFO.
    EXPECT_TRUE(::lstat(QFile::encodeName(Entry()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    ASSERT_TRUE(QFile::remove(Entry()));

    // A wrong command line gives code 2 and the usage text, apart from code 1 for a valid request
    // that could not be carried out. Two words that are each valid alone are refused together.
    for (const QStringList& args : {QStringList{QStringLiteral("maybe")},
                                    QStringList{QStringLiteral("on"), QStringLiteral("off")}}) {
        result = Autostart(args);
        EXPECT_EQ(result.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: qv7ctl")))
            << result.err.toStdString();
    }
}

}  // namespace
