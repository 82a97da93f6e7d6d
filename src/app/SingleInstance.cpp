#include "app/SingleInstance.h"

#include "common/UserFolders.h"
#include "common/Log.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace qv7 {
namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kShowAnswer = "ok\n";
// A client that says nothing sensible within this time is dropped.
constexpr int kClientTimeoutMs = 2000;
constexpr qint64 kMaxRequestBytes = 64;

}  // namespace

CSingleInstance::CSingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    const QString folder = UserRuntimeFolder();
    if (!folder.isEmpty()) {
        const QString base = folder + QStringLiteral("/qv7-") + name + QLatin1Char('-') +
                             QString::number(::getuid());
        lockPath_ = base + QStringLiteral(".lock");
        socketPath_ = base + QStringLiteral(".socket");
    }
    connect(&server_, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

CSingleInstance::~CSingleInstance() {
    Release();
}

CSingleInstance::Result CSingleInstance::Acquire() {
    if (lockPath_.isEmpty()) {
        VQ_LOG("no private runtime folder: cannot check for a running instance");
        return Result::kFailed;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Stale only when its process is gone (the lock file names the process), never by age: a
    // long run must not make its lock look abandoned.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError error = lock_->error();
        lock_.reset();
        if (error == QLockFile::LockFailedError) {
            return Result::kRunning;
        }
        VQ_LOG("cannot take the instance lock %s (error %d)", qUtf8Printable(lockPath_),
               static_cast<int>(error));
        return Result::kFailed;
    }
    held_ = true;
    // A socket file left by a crashed instance would make listen() fail.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_)) {
        VQ_LOG("cannot listen on %s (%s): a later start cannot bring this one forward",
               qUtf8Printable(socketPath_), qUtf8Printable(server_.errorString()));
    }
    return Result::kFirst;
}

bool CSingleInstance::AskRunningInstanceToShow(int timeoutMs) {
    if (socketPath_.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    // The first instance takes its lock a moment before it listens: retry until the deadline.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            QThread::msleep(50);
            continue;
        }
        socket.write(kShowRequest);
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
        QByteArray answer;
        while (!answer.contains('\n') && answer.size() < kMaxRequestBytes &&
               socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            answer += socket.readAll();
        }
        return answer == kShowAnswer;
    }
    return false;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* client = server_.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        QTimer::singleShot(kClientTimeoutMs, client, [client] { client->abort(); });
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) {
                if (client->bytesAvailable() > kMaxRequestBytes) {
                    client->abort();
                }
                return;
            }
            const QByteArray request = client->readLine(kMaxRequestBytes);
            if (request != kShowRequest) {
                VQ_LOG("unknown request from a later start ignored");
                client->abort();
                return;
            }
            client->write(kShowAnswer);
            client->flush();
            client->disconnectFromServer();
            emit ShowRequested();
        });
    }
}

void CSingleInstance::Release() {
    if (server_.isListening()) {
        server_.close();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
    held_ = false;
}

}  // namespace qv7
