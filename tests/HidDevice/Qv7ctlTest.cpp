// qv7ctl end to end, against the virtual card.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "HidDevice/VirtualCard/VirtualCard.h"

namespace qv7 {
namespace {

// Runs the qv7ctl program as a child process and judges it by its exit status, its two output
// streams and the files it leaves in a virtual card's folder. The Qv7ctlTool fixture gives each
// test a fresh folder with a present file, so one run of the tool affects the next only through
// files there. Load passes through Qv7ctl, and Read fetches what the card stored. Across the
// tests, status 0 means done, 1 a request that could not be carried out and 2 wrong usage.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Gives exitCode -1 and no output if the tool cannot start or runs past 240000 ms, and -2 if it
// crashed, so neither looks like one of the tool's own statuses. QV7_BINARY_DIR must name the
// folder that holds bin.
ToolRun Qv7ctl(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7ctl"), args);
    ToolRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A WAV in the card's format with `samples` 16-bit samples.
QByteArray CardWav(int samples) {
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i) {
        // Mixing in i >> 8 keeps the pattern from repeating after 256 bytes: byte 0 is 0 but byte
        // 256 is 1, so a shifted stretch shows.
        data[i] = static_cast<char>((i * 13) ^ (i >> 8));
    }
    QByteArray header(44, 0);
    // The parameter type sets the width written: qToLittleEndian stores four bytes for a quint32
    // and two for a quint16.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
    header.replace(0, 4, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 5000 samples give 10036 here in a
    // file of 10044 bytes.
    put32(4, static_cast<quint32>(data.size() + 36));
    header.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    // With one channel of 2-byte samples, 48000 samples a second make the 96000 bytes a second
    // below.
    put32(24, 48000);
    put32(28, 96000);
    put16(32, 2);
    put16(34, 16);
    header.replace(36, 4, "data");
    put32(40, static_cast<quint32>(data.size()));
    return header + data;
}

class Qv7ctlTool : public ::testing::Test {
protected:
    void SetUp() override {
        card = root.path() + QStringLiteral("/card");
        // The tool finds the card only while this file exists. Writing it also creates the card's
        // folder, through mkpath in Write.
        Write(CVirtualCard::PresentFile(card), {});
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test records the failure and runs
    // on.
    void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString& path) {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = root.path() + QLatin1Char('/') + name;
        Write(path, bytes);
        return path;
    }
    // At a gain of 100 %, so that a card-format file arrives as it is.
    ToolRun Load(const QString& key, const QString& path) {
        return Qv7ctl({QStringLiteral("--virtual-card"), card, QStringLiteral("load"), key, path,
                       QStringLiteral("--volume"), QStringLiteral("100")});
    }

    QTemporaryDir root;
    QString card;
};

TEST_F(Qv7ctlTool, HelpListsEveryCommand) {
    const ToolRun run = Qv7ctl({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"devices", "load KEY FILE", "remote [on|off]", "--virtual-card DIR",
                             "play EFFECT", "list [--json]", "--version"}) {
        EXPECT_TRUE(run.out.contains(word)) << word;
    }
    const ToolRun load = Qv7ctl({QStringLiteral("load"), QStringLiteral("--help")});
    EXPECT_EQ(load.exitCode, 0);
    EXPECT_TRUE(load.out.contains("1,400,000"));
    EXPECT_EQ(Qv7ctl({QStringLiteral("explode")}).exitCode, 2);
    EXPECT_EQ(Qv7ctl({}).exitCode, 2);
}

TEST_F(Qv7ctlTool, LoadStoresExactlyTheFilesBytes) {
    const QByteArray wav = CardWav(5000);
    const ToolRun run = Load(QStringLiteral("B"), File(QStringLiteral("effect.wav"), wav));
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("loaded 10044 bytes into key B"));
    // Key B is number 2. The comparison includes the 44 header bytes: the card keeps the whole WAV
    // file, not just its samples.
    EXPECT_TRUE(Read(CVirtualCard::KeyFile(card, 2)) == wav);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
}

TEST_F(Qv7ctlTool, LongFilesAreCutAt1400000Bytes) {
    // 700100 samples make 1400244 bytes, 244 over the limit. The expected result is a plain
    // prefix, so the header counts towards the limit and keeps its old size fields.
    const QByteArray wav = CardWav(700100);
    const ToolRun run = Load(QStringLiteral("4"), File(QStringLiteral("long.wav"), wav));
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(Read(CVirtualCard::KeyFile(card, 4)) == wav.left(1400000));
}

TEST_F(Qv7ctlTool, FailuresEndWithStatus1AndOneLine) {
    const QString wav = File(QStringLiteral("effect.wav"), CardWav(500));
    // The answer counts include the start request: no_answer_after 6 covers the start and five
    // blocks, so 5 * 32 = 160 bytes went through, and bad_checksum_after 4 leaves three good
    // blocks, 96 bytes. remove_after_blocks counts blocks alone, so 3 also gives 96.
    struct Case {
        const char* name;
        QByteArray faults;  // DIR/faults; empty: none
        bool unplugged;
        QString file;
        const char* reason;
    } cases[] = {
        {"no answer to block 5", "no_answer_after 6\n", false, wav,
         "the card stopped answering during the download into key C, after 160 of 1044 bytes "
         "(3 tries of 100 ms)"},
        {"start refused", "bad_status_after 0\n", false, wav,
         "the card refused the download into key C before it began: its answers had a wrong "
         "checksum or status"},
        {"bad checksum from block 4", "bad_checksum_after 4\n", false, wav,
         "the card refused the download into key C after 96 of 1044 bytes"},
        {"card removed", "remove_after_blocks 3\n", false, wav,
         "the card was unplugged during the download into key C, after 96 of 1044 bytes"},
        {"wrong output report", "output_length 64\n", false, wav, "output report of 64 bytes"},
        {"no card", "", true, wav, "no BRIVELO QV7 card found"},
        {"not audio", "", false, File(QStringLiteral("notes.txt"), "hello"), "holds no audio"},
        {"missing file", "", false, root.path() + QStringLiteral("/none.wav"), "cannot read"},
    };
    for (const Case& c : cases) {
        // The cases share one card folder, so the faults of the last case must go. Key C is
        // cleared so that the final check speaks of this run alone.
        QFile::remove(CVirtualCard::FaultsFile(card));
        QFile::remove(CVirtualCard::KeyFile(card, 3));
        if (!c.faults.isEmpty()) {
            Write(CVirtualCard::FaultsFile(card), c.faults);
        }
        if (c.unplugged) {
            QFile::remove(CVirtualCard::PresentFile(card));
        } else {
            // Puts the card back after a case that left it without its present file.
            Write(CVirtualCard::PresentFile(card), {});
        }
        const ToolRun run = Load(QStringLiteral("c"), c.file);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err.count('\n'), 1) << c.name << ": " << run.err.constData();
        EXPECT_TRUE(run.err.startsWith("qv7ctl: ")) << c.name;
        EXPECT_TRUE(run.err.contains(c.reason)) << c.name << ": " << run.err.constData();
        EXPECT_FALSE(QFile::exists(CVirtualCard::KeyFile(card, 3))) << c.name;
    }
}

TEST_F(Qv7ctlTool, WrongUsageEndsWithStatus2) {
    const QString wav = File(QStringLiteral("effect.wav"), CardWav(10));
    // Keys are A to D or 1 to 4, so E and 0 lie just outside.
    EXPECT_EQ(Load(QStringLiteral("E"), wav).exitCode, 2);
    EXPECT_EQ(Load(QStringLiteral("0"), wav).exitCode, 2);
    EXPECT_EQ(
        Qv7ctl({QStringLiteral("--virtual-card"), card, QStringLiteral("load"), wav}).exitCode, 2);
    EXPECT_EQ(Qv7ctl({QStringLiteral("remote"), QStringLiteral("maybe")}).exitCode, 2);
    EXPECT_EQ(Qv7ctl({QStringLiteral("--virtual-card")}).exitCode, 2);
}

TEST_F(Qv7ctlTool, RemoteSwitchAndDeviceList) {
    // The option follows the command here, precedes it in Load and is joined with = below; the
    // three forms must give the same card.
    ToolRun run = Qv7ctl(
        {QStringLiteral("remote"), QStringLiteral("off"), QStringLiteral("--virtual-card"), card});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Read(CVirtualCard::RemoteFile(card)), "off\n");

    run = Qv7ctl({QStringLiteral("--virtual-card=") + card, QStringLiteral("devices")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(
        (card + QStringLiteral("  319d:0033  input 40 output 40 bytes, ready")).toUtf8()))
        << run.out.constData();
    // What the virtual card was last switched to; a card never tells.
    run = Qv7ctl({QStringLiteral("remote"), QStringLiteral("--virtual-card"), card});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "remote control is off\n");
    // With no virtual card named there is no record to read back, so the query fails instead of
    // guessing.
    run = Qv7ctl({QStringLiteral("remote")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("qv7ctl: the card cannot tell")) << run.err.constData();

    run = Qv7ctl({QStringLiteral("--virtual-card"), card, QStringLiteral("devices"),
                  QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Unparsable text gives a null document, whose array is empty, so the size check stops the
    // test before devices[0] is read.
    const QJsonArray devices = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(devices.size(), 1) << run.out.constData();
    EXPECT_EQ(devices[0][QStringLiteral("path")].toString(), card);
    EXPECT_EQ(devices[0][QStringLiteral("vendor")].toString(), QStringLiteral("319d"));
    EXPECT_EQ(devices[0][QStringLiteral("product")].toString(), QStringLiteral("0033"));
    EXPECT_TRUE(devices[0][QStringLiteral("ready")].toBool());
    EXPECT_EQ(devices[0][QStringLiteral("outputLength")].toInt(), 40);

    QFile::remove(CVirtualCard::PresentFile(card));
    run = Qv7ctl({QStringLiteral("--virtual-card"), card, QStringLiteral("devices")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "qv7ctl: no BRIVELO QV7 card found\n");
    run = Qv7ctl({QStringLiteral("--virtual-card"), card, QStringLiteral("devices"),
                  QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(QJsonDocument::fromJson(run.out).array().size(), 0) << run.out.constData();
}

TEST_F(Qv7ctlTool, VersionAndTheBoardWithoutASessionBus) {
    ToolRun run = Qv7ctl({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "qv7ctl " + qgetenv("QV7_VERSION") + "\n");

    // No bus, so no program to reach: every board command says so in one line.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(card) + "/no-bus");
    // These commands are well formed, so status 1 comes from the missing bus and not from their
    // arguments.
    const QList<QStringList> commands = {
        {"play", "3600"}, {"stop"}, {"list", "--json"}, {"volume", "50"}, {"hotkeys"}};
    for (const QStringList& command : commands) {
        run = Qv7ctl(command);
        EXPECT_EQ(run.exitCode, 1) << command.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains("no session bus")) << run.err.constData();
    }
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Here the arguments alone decide: 101 is over the volume range, play lacks its effect and
    // stop takes no argument.
    for (const QStringList& command : QList<QStringList>{{"play"},
                                                         {"volume", "101"},
                                                         {"volume", "x"},
                                                         {"hotkeys", "maybe"},
                                                         {"list", "--yaml"},
                                                         {"stop", "now"}}) {
        EXPECT_EQ(Qv7ctl(command).exitCode, 2) << command.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace qv7
