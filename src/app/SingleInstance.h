// CSingleInstance: one instance of the program per user.
//
// The first instance holds a lock file and listens on a local socket, both in the user's runtime
// folder (mode 0700) and both named after the lock name and the user id. A later start finds the
// lock held, connects, asks the first instance to show its main window and exits. The lock is the
// kernel's (flock) and goes with its process, so a crashed instance leaves none. Only a start of
// the same user is answered.
//
// Thread: the UI thread; the Qt application object must exist (the socket needs its event loop).
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace qv7 {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Result {
        kFirst,    // this process holds the lock and listens for later starts
        kRunning,  // another live instance holds the lock
        kFailed,   // the lock could not be taken for another reason (logged)
    };

    explicit CSingleInstance(const QString& name, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // Tries to take the lock without waiting. On kFirst the socket listens at once.
    Result Acquire();
    // Asks the running instance to show its main window; waits at most `timeoutMs` for it to
    // answer. False when no instance answered (none runs, or it is still starting and does not
    // listen before the time-out).
    bool AskRunningInstanceToShow(int timeoutMs = 3000);
    // Stops listening and releases the lock. Safe to call more than once.
    void Release();
    bool Held() const { return held_; }

    // Paths used (for tests and log lines).
    QString LockPath() const { return lockPath_; }
    QString SocketPath() const { return socketPath_; }

signals:
    // A later start asked for the main window.
    void ShowRequested();

private:
    struct Client;

    bool Listen();
    void OnNewConnection();
    void OnClientReadable(std::uint64_t id);
    void DropClient(std::uint64_t id);

    QString lockPath_;
    QString socketPath_;
    int lockFd_ = -1;
    int serverFd_ = -1;
    std::unique_ptr<QSocketNotifier> serverNotifier_;
    std::map<std::uint64_t, std::unique_ptr<Client>> clients_;
    std::uint64_t nextClient_ = 0;
    bool held_ = false;
};

}  // namespace qv7
