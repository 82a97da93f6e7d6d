#include "app/SingleInstance.h"

#include "common/Log.h"
#include "common/UserFolders.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is a plain Unix socket with a notifier rather than Qt's local server: that one
// brings Qt's network library and its Kerberos and proxy libraries into every start (a megabyte
// of memory) for one line each way.
namespace qv7 {
namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kShowAnswer = "ok\n";
// A client that says nothing sensible within this time is dropped.
constexpr int kClientTimeoutMs = 2000;
constexpr qsizetype kMaxRequestBytes = 64;
constexpr int kListenBacklog = 8;

bool SocketAddress(const QString& path, sockaddr_un* address) {
    const QByteArray bytes = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof(address->sun_path)) {
        return false;
    }
    std::memcpy(address->sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// True when the peer of a connected socket runs as this user.
bool PeerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

// Waits for `fd` to become readable within `deadline`.
bool WaitReadable(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ms = static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
        const int r = ::poll(&p, 1, ms);
        if (r > 0) {
            return true;
        }
        if (r == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

struct CSingleInstance::Client {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
};

CSingleInstance::CSingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    const QString folder = UserRuntimeFolder();
    if (!folder.isEmpty()) {
        const QString base = folder + QStringLiteral("/qv7-") + name + QLatin1Char('-') +
                             QString::number(::getuid());
        lockPath_ = base + QStringLiteral(".lock");
        socketPath_ = base + QStringLiteral(".socket");
    }
}

CSingleInstance::~CSingleInstance() {
    Release();
}

CSingleInstance::Result CSingleInstance::Acquire() {
    if (lockPath_.isEmpty()) {
        VQ_LOG("no private runtime folder: cannot check for a running instance");
        return Result::kFailed;
    }
    // The kernel lets go of the lock when the process ends, however it ends: a lock left by a
    // killed instance is never in the way, and nothing need decide whether it is stale. (A lock
    // file that is written and synced at every start cost more than the rest of the check.)
    const QByteArray path = QFile::encodeName(lockPath_);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        VQ_LOG("cannot open the instance lock %s: %s", qUtf8Printable(lockPath_),
               std::strerror(errno));
        return Result::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Result::kRunning;
        }
        VQ_LOG("cannot take the instance lock %s: %s", qUtf8Printable(lockPath_),
               std::strerror(error));
        return Result::kFailed;
    }
    // Who holds it, for a person looking.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 ||
        ::write(fd, pid.constData(), static_cast<std::size_t>(pid.size())) < 0) {
        VQ_LOG("cannot write the instance lock %s: %s", qUtf8Printable(lockPath_),
               std::strerror(errno));
    }
    lockFd_ = fd;
    held_ = true;
    if (!Listen()) {
        VQ_LOG("cannot listen on %s (%s): a later start cannot bring this one forward",
               qUtf8Printable(socketPath_), std::strerror(errno));
    }
    return Result::kFirst;
}

bool CSingleInstance::Listen() {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, &address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    // A socket left by a crashed instance would make the bind fail; anything else by that name
    // is not ours to remove.
    struct stat info {};
    if (::lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode)) {
        ::unlink(address.sun_path);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kListenBacklog) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    serverFd_ = fd;
    serverNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(serverNotifier_.get(), &QSocketNotifier::activated, this,
            &CSingleInstance::OnNewConnection);
    return true;
}

bool CSingleInstance::AskRunningInstanceToShow(int timeoutMs) {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, &address)) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    // The first instance takes its lock a moment before it listens: retry until the deadline.
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            QThread::msleep(50);
            continue;
        }
        QByteArray answer;
        bool ok =
            ::send(fd, kShowRequest.constData(), static_cast<std::size_t>(kShowRequest.size()),
                   MSG_NOSIGNAL) == kShowRequest.size();
        while (ok && !answer.contains('\n') && answer.size() < kMaxRequestBytes &&
               WaitReadable(fd, deadline)) {
            char buffer[kMaxRequestBytes];
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            answer.append(buffer, n);
        }
        ::close(fd);
        return answer == kShowAnswer;
    }
    return false;
}

void CSingleInstance::OnNewConnection() {
    for (;;) {
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;  // nothing more waiting (or a client that gave up meanwhile)
        }
        if (!PeerIsThisUser(fd)) {
            VQ_LOG("a connection from another user to the instance socket refused");
            ::close(fd);
            continue;
        }
        const std::uint64_t id = nextClient_++;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client->notifier.get(), &QSocketNotifier::activated, this,
                [this, id] { OnClientReadable(id); });
        clients_[id] = std::move(client);
        QTimer::singleShot(kClientTimeoutMs, this, [this, id] { DropClient(id); });
    }
}

void CSingleInstance::OnClientReadable(std::uint64_t id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) {
        return;
    }
    Client& client = *it->second;
    char buffer[kMaxRequestBytes];
    const ssize_t n =
        ::recv(client.fd, buffer,
               static_cast<std::size_t>(kMaxRequestBytes - client.received.size()), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (n <= 0) {
        DropClient(id);
        return;
    }
    client.received.append(buffer, n);
    const qsizetype newline = client.received.indexOf('\n');
    if (newline < 0) {
        if (client.received.size() >= kMaxRequestBytes) {
            DropClient(id);
        }
        return;
    }
    if (client.received.left(newline + 1) != kShowRequest) {
        VQ_LOG("unknown request from a later start ignored");
        DropClient(id);
        return;
    }
    ::send(client.fd, kShowAnswer.constData(), static_cast<std::size_t>(kShowAnswer.size()),
           MSG_NOSIGNAL);
    DropClient(id);
    emit ShowRequested();
}

void CSingleInstance::DropClient(std::uint64_t id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) {
        return;
    }
    // Possibly called from the notifier's own signal: it goes from the event loop.
    it->second->notifier->setEnabled(false);
    it->second->notifier.release()->deleteLater();
    ::close(it->second->fd);
    clients_.erase(it);
}

void CSingleInstance::Release() {
    while (!clients_.empty()) {
        DropClient(clients_.begin()->first);
    }
    if (serverFd_ >= 0) {
        serverNotifier_.reset();
        ::close(serverFd_);
        serverFd_ = -1;
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    if (lockFd_ >= 0) {
        // Removed while still held, so that no later start takes a file on its way out.
        ::unlink(QFile::encodeName(lockPath_).constData());
        ::close(lockFd_);
        lockFd_ = -1;
    }
    held_ = false;
}

}  // namespace qv7
