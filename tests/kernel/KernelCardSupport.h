// What the kernel lane's guest cases share: waiting with a deadline, the card's nodes as udev
// lists them, the card emulator as a child process, and the program's device link on the
// machine's hidraw devices following udev.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/Device/HidrawBus.h"
#include "HidDevice/DevicePresence.h"
#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/PresenceNotifier.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/VirtualCard/CardModel.h"

namespace qv7 {

// Generous: the guest runs without hardware virtualisation. Waiting ends as soon as the
// condition holds; the limit only keeps a broken case from hanging the lane.
constexpr int kWaitMs = 30000;

// Runs the event loop until the condition holds; false when the limit passed first.
bool WaitFor(const std::function<bool()>& condition, int ms = kWaitMs);

// The hidraw nodes udev lists for these ids.
std::vector<HidrawNode> NodesOf(uint16_t vendor, uint16_t product);

// The card emulator (qv7-kernel-card beside the test), one process per test; its state folder
// holds the faults, traffic.log and the keys.
class KernelCard {
public:
    KernelCard(const QString& transport, QStringList extra = {}) : m_transport(transport) {
        m_args = QStringList{QStringLiteral("--dir"), Dir(), QStringLiteral("--transport"),
                             transport, QStringLiteral("--ready"), ReadyFile(),
                             QStringLiteral("--log"), Dir() + QStringLiteral("/card.log")} +
                 extra;
    }
    // A failed case keeps what the card saw in its log (the state folder goes with the test).
    ~KernelCard() {
        Stop();
        if (::testing::Test::HasFailure()) {
            std::printf("--- the card's log\n%s", Log().c_str());
        }
    }

    QString Dir() const { return m_dir.path(); }
    void SetFaults(const QByteArray& text) {
        QFile file(CCardModel::FaultsFile(Dir()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Starts the emulator and waits for its card's nodes (`nodes` of them) to be listed by udev.
    bool Start(std::size_t nodes = 1) {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/qv7-kernel-card");
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program, m_args);
        if (!m_process.waitForStarted() ||
            !WaitFor([this] { return QFile::exists(ReadyFile()); })) {
            ADD_FAILURE() << "qv7-kernel-card did not start: " << Log();
            return false;
        }
        return WaitForNodes(nodes);
    }
    bool WaitForNodes(std::size_t nodes) {
        const bool ok = WaitFor([nodes] {
            const std::vector<HidrawNode> found =
                NodesOf(CCardModel::kVendorId, CCardModel::kProductId);
            if (found.size() != nodes) {
                return false;
            }
            for (const HidrawNode& node : found) {
                if (::access(QFile::encodeName(node.path).constData(), R_OK | W_OK) != 0) {
                    return false;
                }
            }
            return true;
        });
        if (!ok) {
            ADD_FAILURE() << "udev does not list " << nodes << " node(s) of the card: " << Log();
        }
        return ok;
    }
    void Unplug() { ::kill(static_cast<pid_t>(m_process.processId()), SIGUSR1); }
    void Plug() { ::kill(static_cast<pid_t>(m_process.processId()), SIGUSR2); }
    void Stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(kWaitMs);
        }
    }
    std::string Log() const {
        QFile file(Dir() + QStringLiteral("/card.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    QByteArray StoredKey(int key) const {
        QFile file(CCardModel::KeyFile(Dir(), key));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool HasStoredKey(int key) const { return QFile::exists(CCardModel::KeyFile(Dir(), key)); }

private:
    QString ReadyFile() const { return Dir() + QStringLiteral("/ready"); }

    QString m_transport;
    QTemporaryDir m_dir;
    QStringList m_args;
    QProcess m_process;
};

// The program's device link on the machine's hidraw devices, following udev.
class Link {
public:
    explicit Link(bool follow = true) : builder(std::make_unique<CHidrawBus>()) {
        EXPECT_TRUE(builder.Init(&protocol));
        presence = std::make_unique<CDevicePresence>(builder, identity);
        presence->SetSkinHook([this](uint32_t kind) { skins.push_back(kind); });
        if (follow) {
            notifier = std::make_unique<CPresenceNotifier>(
                builder.Bus().CreatePresenceMonitor(),
                [this](const DeviceChange& change) { presence->OnDeviceChange(change); });
            EXPECT_TRUE(notifier->IsWatching());
        }
    }
    ~Link() {
        notifier.reset();
        if (builder.Manager() && builder.Manager()->IsConnected()) {
            builder.Manager()->Disconnect();
        }
    }
    bool Connected() { return builder.Manager()->IsConnected(); }

    CParameterController protocol;
    CHidDeviceBuilder builder;
    DeviceIdentity identity;
    std::unique_ptr<CDevicePresence> presence;
    std::unique_ptr<CPresenceNotifier> notifier;
    std::vector<uint32_t> skins;
};

}  // namespace qv7
