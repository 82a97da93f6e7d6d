// The real program on the Wayland desktops of scripts/testenv (Weston, a GlobalShortcuts portal on
// the private session bus): started with its own data folder and settings, its log read as it
// runs, its board asked over the session bus (remote/BoardService.h), the card sink recorded.
#pragma once

#include "common/DesktopTestMain.h"
#include "common/TestEnvironment.h"
#include "library/AppConfig.h"
#include "playback/MonitorRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <map>
#include <memory>

namespace qv7::wayland {

// Polls roughly every 20 ms and runs Qt's events before each check, so D-Bus signals and process
// output can arrive during the wait. The check after the loop means `done` runs even with an `ms`
// of 0, and a condition met during the last sleep still counts.
inline bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (done()) {
            return true;
        }
        QThread::msleep(20);
    }
    return done();
}

// Blocks without running Qt's events, for at most 30 seconds, and returns only standard output. A
// command ended by a crash gives status -1.
inline QString Shell(const QString& command, int* status = nullptr) {
    QProcess process;
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    process.waitForFinished(30000);
    if (status) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A file that can't be opened reads as empty, so callers can poll for a log that does not exist
// yet.
inline QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the settings the program will find: these hotkeys, the switch on.
inline void WriteSettings(const QString& dataHome, const std::map<int, uint32_t>& hotkeys,
                          bool enabled = true) {
    const QString folder = dataHome + QStringLiteral("/BriveloQv7");
    QDir().mkpath(folder);
    CAppConfig config;
    config.LoadSettings(folder, nullptr);
    // Clearing after the load makes a second call replace the hotkeys of the first instead of
    // adding to them.
    config.hotkeyMap.clear();
    for (const auto& [id, code] : hotkeys) {
        // The modifiers sit above bit 16 and the key below: (6 << 16) | 0x78 is 0x60078, which the
        // tests expect as Ctrl+Shift+F9.
        config.hotkeyMap[id] = code;
    }
    config.StoreHotKeysEnabled(enabled ? 1 : 0);
    // A failed assertion returns from this function only; the test is marked as failed, but its
    // caller runs on.
    ASSERT_TRUE(config.SaveAll());
}

// The program, on the platform `platform` ("wayland" or "xcb").
class Program {
public:
    // Returns once the process has started, which does not mean the board is ready; wait for a log
    // line or for Board::Up() before using it.
    Program(const QString& dataHome, const QString& platform, const QStringList& arguments = {},
            const QString& display = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // Without a display the program inherits the DISPLAY of the test's own environment.
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        process_.setProcessEnvironment(env);
        process_.setProgram(QString::fromStdString(qv7test::BinaryDir()) +
                            QStringLiteral("/bin/qv7"));
        process_.setArguments(arguments);
        process_.start();
        process_.waitForStarted();
    }
    ~Program() {
        // Reached with a live process when a failed assertion leaves the test before Stop(), or
        // when Stop() ran out of time; the program must not outlive its test.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Searches everything logged since the start, so a text that appeared earlier matches at once.
    // It can't be used to wait for a second occurrence of the same line.
    bool WaitForLog(const QString& text, int ms = 15000) {
        return WaitFor(
            [&] {
                log_ += process_.readAllStandardError();
                return QString::fromUtf8(log_).contains(text);
            },
            ms);
    }
    QString Log() {
        log_ += process_.readAllStandardError();
        return QString::fromUtf8(log_);
    }
    // SIGTERM, then the exit code of a normal end (-1000 otherwise).
    int Stop() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        // After a timeout the process is still running, and the destructor kills it.
        if (!process_.waitForFinished(15000) || process_.exitStatus() != QProcess::NormalExit) {
            return -1000;
        }
        // Collects what the program wrote while shutting down, so that Log() still has it after
        // Stop().
        log_ += process_.readAllStandardError();
        return process_.exitCode();
    }

private:
    QProcess process_;
    QByteArray log_;
};

// Counts the board's PlaybackStarted signals.
class StartCounter : public QObject {
    Q_OBJECT

public:
    int count = 0;

public slots:
    // The signature must agree with the SLOT text in Board's constructor, which is matched by name
    // at run time and not by the compiler.
    void OnStarted(int) { ++count; }
};

// The running program's board on the session bus.
class Board {
public:
    // The empty service name accepts the signal from any sender, so a Board can be made before the
    // program has registered its name.
    Board() : bus_(QDBusConnection::sessionBus()) {
        bus_.connect(QString(), QStringLiteral("/com/brivelo/qv7"),
                     QStringLiteral("com.brivelo.qv7.Board"), QStringLiteral("PlaybackStarted"),
                     &starts_, SLOT(OnStarted(int)));
    }
    // Effects started since this object was made.
    int Starts() {
        // Signals are counted only when events run, so pending ones are delivered before the count
        // is read.
        QCoreApplication::processEvents();
        return starts_.count;
    }
    // Asks the bus and not the program, so it can be polled while the program is still starting.
    // The interface is null when there is no bus connection.
    bool Up() const {
        return bus_.interface() &&
               bus_.interface()->isServiceRegistered(QStringLiteral("com.brivelo.qv7")).value();
    }
    QDBusMessage Call(const QString& method, const QVariantList& args = {},
                      const QString& iface = QStringLiteral("com.brivelo.qv7.Board")) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("com.brivelo.qv7"), QStringLiteral("/com/brivelo/qv7"), iface, method);
        m.setArguments(args);
        return bus_.call(m, QDBus::Block, 5000);
    }
    int Playing() {
        const QDBusMessage r = Call(QStringLiteral("Playing"));
        // -2 marks a reply without arguments, kept apart from the -1 that the tests wait for after
        // a stop.
        return r.arguments().isEmpty() ? -2 : r.arguments().first().toInt();
    }
    void Stop() { Call(QStringLiteral("Stop")); }
    void SetHotKeysEnabled(bool on) {
        // The standard Set call takes interface, property and a variant; the QDBusVariant wrapper
        // gives the value that variant type on the bus.
        Call(QStringLiteral("Set"),
             {QStringLiteral("com.brivelo.qv7.Board"), QStringLiteral("HotKeysEnabled"),
              QVariant::fromValue(QDBusVariant(on))},
             QStringLiteral("org.freedesktop.DBus.Properties"));
    }
    // The text under each effect's button, by id.
    std::map<int, QString> Labels() {
        std::map<int, QString> labels;
        const QDBusMessage r = Call(QStringLiteral("List"));
        if (r.arguments().isEmpty()) {
            return labels;
        }
        // The list is read in sequence, so all four fields of an entry must be extracted in this
        // order, even though only the id and the hotkey text are kept.
        const QDBusArgument list = r.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            int id = 0;
            QString tab, name, hotkey;
            list.beginStructure();
            list >> id >> tab >> name >> hotkey;
            list.endStructure();
            labels[id] = hotkey;
        }
        list.endArray();
        return labels;
    }
    // Fetches the whole list on each call; an unknown id gives an empty string, as does a failed
    // fetch.
    QString Label(int id) { return Labels()[id]; }

private:
    QDBusConnection bus_;
    StartCounter starts_;
};

// Records the card's sink while it lives.
class CardSink {
public:
    explicit CardSink(const QString& file)
        : file_(file), recorder_(QStringLiteral("brivelo_qv7"), file) {}
    // Wait for this before triggering an effect, or its beginning may be missing from the
    // recording.
    bool Ready() { return recorder_.WaitUntilRecording(); }
    // Whether something sounded since the recording began, while it goes on.
    bool Sounded() {
        QFile file(file_);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray bytes = file.readAll();
        // The file may end in half a sample while it is being written; the division drops the odd
        // byte, so 5 bytes give 2 samples and 4 bytes are copied.
        std::vector<int16_t> samples(static_cast<std::size_t>(bytes.size() / 2));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return qv7::test::SoundingRms(samples) > 0;
    }

private:
    QString file_;
    qv7::test::MonitorRecorder recorder_;
};

using qv7test::RunDesktopTests;

}  // namespace qv7::wayland
