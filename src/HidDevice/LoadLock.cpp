#include "HidDevice/LoadLock.h"

#include "common/Log.h"
#include "common/UserFolders.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv7 {

QString CLoadLock::LockPath(const QString& deviceName) {
    const QString folder = UserRuntimeFolder();
    if (folder.isEmpty() || deviceName.isEmpty()) {
        return {};
    }
    // "/dev/hidraw3" -> "dev-hidraw3"; a long name (a virtual card's folder) by its hash.
    QString name;
    for (QChar c : deviceName) {
        name += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'-');
    }
    while (name.startsWith(u'-')) {
        name.remove(0, 1);
    }
    if (name.size() > 64) {
        name = QString::fromLatin1(
            QCryptographicHash::hash(deviceName.toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32));
    }
    return folder + QStringLiteral("/qv7-load-") + name + QStringLiteral(".lock");
}

CLoadLock::Result CLoadLock::Take(const QString& deviceName) {
    Release();
    if (deviceName.isEmpty()) {
        return Result::kUnknown;
    }
    // The device first: it is the same for every loader. Opened for reading only, without
    // waiting; a device that cannot be opened so is left to the lock file.
    deviceFd_ = ::open(QFile::encodeName(deviceName).constData(),
                       O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (deviceFd_ >= 0 && ::flock(deviceFd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(deviceFd_);
        deviceFd_ = -1;
        if (error == EWOULDBLOCK) {
            return Result::kBusy;
        }
    }
    const QString path = LockPath(deviceName);
    if (path.isEmpty()) {
        VQ_LOG("no runtime folder for the load lock of %s", qUtf8Printable(deviceName));
        return deviceFd_ >= 0 ? Result::kTaken : Result::kUnknown;
    }
    const QByteArray native = QFile::encodeName(path);
    // The runtime folder is the user's own (0700): nobody else can put something at this path.
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        VQ_LOG("cannot make the load lock %s: %s", native.constData(), std::strerror(errno));
        return deviceFd_ >= 0 ? Result::kTaken : Result::kUnknown;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            Release();
            return Result::kBusy;
        }
        VQ_LOG("cannot take the load lock %s: %s", native.constData(), std::strerror(error));
        return deviceFd_ >= 0 ? Result::kTaken : Result::kUnknown;
    }
    return Result::kTaken;
}

void CLoadLock::Release() {
    // The file stays: removing it could let a third loader lock a new file while a second still
    // waits on the old one.
    for (int* fd : {&fd_, &deviceFd_}) {
        if (*fd >= 0) {
            ::flock(*fd, LOCK_UN);
            ::close(*fd);
            *fd = -1;
        }
    }
}

}  // namespace qv7
