// The real program while it downloads into a key of a slow virtual card: SIGTERM and the tray's
// Exit end it at once (the card is left as after an unplug), the tray's Show and Exit work while
// the load dialog is open, and a second loader of the same card (qv7ctl, or the program) is
// refused with "the card is busy with another load".
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

const QPoint kFirstHostButton(123, 120);  // "Come to the stage" (3600, 441,248 bytes)
const QSize kLoadDialogSize(352, 152);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShutdownE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir().mkpath(CardDir());
        QFile(CardDir() + QStringLiteral("/present")).open(QIODevice::WriteOnly);
        // 13,790 blocks at 20 ms each: minutes, so a download is surely running when it matters.
        QFile faults(CardDir() + QStringLiteral("/faults"));
        ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
        faults.write("latency_ms 20\n");
    }
    void TearDown() override {
        if (program_ && program_->Running()) {
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
        }
    }

    void Start(const QStringList& extra = {}) {
        program_ = std::make_unique<Program>(
            home_.path() + QStringLiteral("/share"),
            QStringList{QStringLiteral("--virtual-card"), CardDir()} + extra);
    }
    QString CardDir() const { return home_.path() + QStringLiteral("/card"); }
    QString Log() const {
        return QString::fromUtf8(
            ReadAll(home_.path() + QStringLiteral("/share/BriveloQv7/qv7.log")));
    }
    bool BlocksSent() const {
        return ReadAll(CardDir() + QStringLiteral("/traffic.log")).contains("> 94");
    }
    bool LoadDialogShown() {
        for (const QString& w : VisibleWindows(program_->Pid())) {
            if (Geometry(w).size() == kLoadDialogSize) {
                return true;
            }
        }
        return false;
    }
    // The first host effect's menu, "Save to device", "Button A".
    void LoadThroughTheMenu(const QString& window) {
        Click(window, kFirstHostButton, 3);
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows(program_->Pid()).size() > 1; }))
            << "the effect menu did not show";
        Shell(QStringLiteral("xdotool key --delay 150 Down Right Return"));
    }
    // Right click on the tray icon, then the menu's item (1 Show, 2 Exit).
    void ChooseInTrayMenu(int item) {
        const QString tray = program_->WaitForTrayIcon(20000);
        ASSERT_FALSE(tray.isEmpty()) << "no tray icon";
        const int before = VisibleWindows(program_->Pid()).size();
        Click(tray, QRect(QPoint(), Geometry(tray).size()).center(), 3);
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows(program_->Pid()).size() > before; }))
            << "the tray menu did not show";
        QString keys;
        for (int i = 0; i < item; ++i) {
            keys += QStringLiteral(" Down");
        }
        Shell(QStringLiteral("xdotool key --delay 150 %1 Return").arg(keys));
    }
    void StartLoadAndWaitForBlocks() {
        const QString window = program_->WaitForMainWindow();
        ASSERT_FALSE(window.isEmpty());
        LoadThroughTheMenu(window);
        ASSERT_TRUE(WaitFor([&] { return LoadDialogShown(); })) << "no load dialog";
        ASSERT_TRUE(WaitFor([&] { return BlocksSent(); })) << "the download did not begin";
    }

    QTemporaryDir home_;
    std::unique_ptr<Program> program_;
};

TEST_F(ShutdownE2eTest, SigtermDuringADownloadEndsTheProgramAtTheNextBlock) {
    Start();
    StartLoadAndWaitForBlocks();
    program_->Terminate();
    // The download had minutes to go; the program ends long before.
    EXPECT_EQ(program_->Finish(10000), 0);
    EXPECT_TRUE(Log().contains("stopped") || Log().contains("cut off")) << qPrintable(Log());
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key1.wav")));
}

TEST_F(ShutdownE2eTest, ExitFromTheTrayWhileTheLoadDialogIsOpenEndsTheProgram) {
    Start();
    StartLoadAndWaitForBlocks();
    ChooseInTrayMenu(2);
    EXPECT_EQ(program_->Finish(10000), 0);
    EXPECT_TRUE(Log().contains("exit asked while a dialog is open")) << qPrintable(Log());
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key1.wav")));
}

TEST_F(ShutdownE2eTest, ShowFromTheTrayWhileTheLoadDialogIsOpenShowsTheWindow) {
    Start({QStringLiteral("-hide")});
    ASSERT_FALSE(program_->WaitForTrayIcon(20000).isEmpty());
    // Asked from outside, the load runs its dialog over the hidden window.
    int status = -1;
    const QString answer =
        Shell(QStringLiteral("gdbus call --session --dest com.brivelo.qv7 --object-path "
                             "/com/brivelo/qv7 --method com.brivelo.qv7.Board.LoadIntoKey 3600 A"),
              &status);
    ASSERT_EQ(status, 0) << qPrintable(answer);
    ASSERT_TRUE(WaitFor([&] { return LoadDialogShown(); })) << "no load dialog";
    ASSERT_FALSE(program_->MainWindowVisible());
    ChooseInTrayMenu(1);
    EXPECT_TRUE(WaitFor([&] { return program_->MainWindowVisible(); })) << "Show did nothing";
    EXPECT_TRUE(LoadDialogShown()) << "the load goes on";
}

TEST_F(ShutdownE2eTest, ASecondLoaderOfTheSameCardIsRefusedEitherWay) {
    Start();
    StartLoadAndWaitForBlocks();
    // qv7ctl while the program downloads.
    const QString wav = home_.path() + QStringLiteral("/effect.wav");
    QFile::copy(
        QString::fromStdString(qv7test::SourceDir()) + QStringLiteral("/res/wave/ZCR_CCYX.wav"),
        wav);
    const QString qv7ctl =
        QString::fromStdString(qv7test::BinaryDir()) + QStringLiteral("/bin/qv7ctl");
    const QString load = QStringLiteral(
                             "XDG_DATA_HOME='%1/share' '%2' --virtual-card '%3' load B '%4' "
                             "--volume 50 2>&1")
                             .arg(home_.path(), qv7ctl, CardDir(), wav);
    int status = -1;
    const QString said = Shell(load, &status);
    EXPECT_EQ(status, 1) << qPrintable(said);
    EXPECT_TRUE(said.contains("the card is busy with another load")) << qPrintable(said);
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key2.wav")));
    program_->Terminate();
    ASSERT_EQ(program_->Finish(10000), 0);

    // The program while qv7ctl downloads.
    QProcess other;
    other.start(QStringLiteral("bash"), {QStringLiteral("-c"), load});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(WaitFor([&] {
        return ReadAll(CardDir() + QStringLiteral("/traffic.log")).count("> 94") > 20;
    })) << "qv7ctl's download did not begin";
    Start();
    const QString window = program_->WaitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    LoadThroughTheMenu(window);
    EXPECT_TRUE(WaitFor([&] { return Log().contains("busy with another load"); }))
        << qPrintable(Log());
    other.kill();
    other.waitForFinished();
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv, {"--tray"});
}
