/*
 * Opens a path only if it leads to a regular file, then reads it through one descriptor. Open sets
 * the descriptor, the size and the limit that ReadAt and ReadAll work with; each failure in Open
 * goes through Fail, which closes the descriptor and keeps the reason as text. ReadRegularFile
 * runs open, read and close in one call, while IsReplaceableFile only looks at a path and opens
 * nothing.
 */
#include "common/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a path is, in words, when it is not a regular file.
QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("it is a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("it is a FIFO, not a regular file");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("it is a device, not a regular file");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("it is a socket, not a regular file");
    }
    return QStringLiteral("it is not a regular file");
}

QString TooLarge(int64_t maxBytes) {
    return QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
}

}  // namespace

CRegularFile::~CRegularFile() {
    Close();
}

// Returns false so that Open can leave with a single statement. Callers pass text already built
// from errno, because the close in here may change errno.
bool CRegularFile::Fail(const QString& why) {
    Close();
    error_ = why;
    return false;
}

bool CRegularFile::Open(const QString& path, int64_t maxBytes) {
    // An object can be opened again: the earlier descriptor, size and error go first, so a failed
    // Open leaves it closed, not on the old file.
    Close();
    error_.clear();
    maxBytes_ = maxBytes;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (name.isEmpty()) {
        return Fail(QStringLiteral("no file named"));
    }
    // stat follows links, so a link to a folder is reported as a folder.
    if (::stat(name.constData(), &st) != 0) {
        return Fail(errno == ENOENT ? QStringLiteral("no such file") : ErrnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return Fail(KindOf(st.st_mode));
    }
    // Between the look and the open something else may have been put there: the descriptor is
    // what counts.
    do {
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        return Fail(ErrnoText(errno));
    }
    if (::fstat(fd_, &st) != 0) {
        return Fail(ErrnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return Fail(KindOf(st.st_mode));
    }
    // A file of exactly maxBytes passes; a negative limit turns the check off.
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        return Fail(TooLarge(maxBytes));
    }
    // Reads of a regular file never wait anyway; the flag only guarded the open.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // A snapshot: ReadAll uses it to choose its read size, not to decide where the file ends.
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

// Resetting fd_ to -1 makes a second call harmless. The error text stays, so Error() still answers
// after a failure.
void CRegularFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    size_ = 0;
}

// pread takes its own offset and leaves the descriptor's position alone, so calls may come in any
// order. A short count means end of file, a failed read or no open file; the caller cannot tell
// which, and error_ is not set.
std::size_t CRegularFile::ReadAt(uint64_t offset, uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool CRegularFile::ReadAll(QByteArray* bytes) {
    bytes->clear();
    if (fd_ < 0) {
        return false;
    }
    // One byte more than allowed tells a file that grew past the limit since it was opened.
    const uint64_t limit = maxBytes_ >= 0 ? static_cast<uint64_t>(maxBytes_) + 1 : UINT64_MAX;
    uint64_t offset = 0;
    for (;;) {
        // Asks for what is left of the known size, at least 64 KiB, but never beyond the limit.
        // With a limit of 4096 and a 20-byte file, the first step is 4097 and reads 20 bytes; the
        // second is 4077, reads 0 and ends the loop.
        const std::size_t step = static_cast<std::size_t>(std::min<uint64_t>(
            limit - offset, std::max<uint64_t>(size_ - std::min(size_, offset), 64 * 1024)));
        if (step == 0) {
            break;
        }
        const qsizetype at = bytes->size();
        bytes->resize(at + static_cast<qsizetype>(step));
        ssize_t n;
        do {
            n = ::pread(fd_, bytes->data() + at, step, static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            // errno is saved first, since clearing the array may change it.
            const int error = errno;
            bytes->clear();
            error_ = ErrnoText(error);
            return false;
        }
        // Cuts the array back to what really arrived; a short read just leads to another round.
        bytes->resize(at + n);
        if (n == 0) {
            break;
        }
        offset += static_cast<uint64_t>(n);
    }
    if (maxBytes_ >= 0 && bytes->size() > maxBytes_) {
        bytes->clear();
        error_ = TooLarge(maxBytes_);
        return false;
    }
    return true;
}

// When the open fails, *bytes is left as it was; when the read fails, it is empty.
bool ReadRegularFile(const QString& path, int64_t maxBytes, QByteArray* bytes, QString* error) {
    CRegularFile file;
    if (file.Open(path, maxBytes) && file.ReadAll(bytes)) {
        return true;
    }
    if (error) {
        *error = file.Error();
    }
    return false;
}

bool IsReplaceableFile(const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat sees a link itself, so a link that leads nowhere is not mistaken for a free path.
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        if (why) {
            *why = ErrnoText(errno);
        }
        return false;
    }
    // For a link, stat overwrites st with the target's data, and the type check below then judges
    // the target.
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0) {
        if (why) {
            *why = QStringLiteral("it is a link that leads to no file");
        }
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (why) {
            *why = KindOf(st.st_mode);
        }
        return false;
    }
    return true;
}

}  // namespace qv7
