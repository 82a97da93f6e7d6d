// Without a session bus the program runs as before: its log says that the board cannot be
// controlled from outside, its window works, and qv7ctl says why it cannot reach it.
#include "mainwnd/Desktop.h"
#include "qv7ctl/Qv7ctlRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

TEST(RemoteNoBusE2eTest, TheProgramRunsOnAndSaysSo) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Program program(home.path() + QStringLiteral("/share"));
    ASSERT_FALSE(program.WaitForMainWindow().isEmpty());
    const QString log = home.path() + QStringLiteral("/share/BriveloQv7/qv7.log");
    EXPECT_TRUE(WaitFor([&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains("no session bus") && program.Running();
    })) << "the log does not say it";

    const test::ToolRun run =
        test::RunQv7ctl({QStringLiteral("stop")}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no session bus")) << run.err.constData();

    EXPECT_TRUE(program.Running());
    program.Terminate();
    EXPECT_EQ(program.Finish(), 0);
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv, {"--no-dbus", "--no-pulse"});
}
