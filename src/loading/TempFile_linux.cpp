#include "loading/TempFile.h"

#include "common/Log.h"
#include "common/UserFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

// The first three characters of the name the program has always used, "VqWavForm"; then the
// process id, so that files of a process that is gone can be told from those in use.
const QString kPrefix = QStringLiteral("VqW");

QString TempFolder() {
    const QString own = ProgramTempFolder();
    return own.isEmpty() ? QDir::tempPath() : own;
}

}  // namespace

QString CreateTempFile(int* fd) {
    const QString folder = TempFolder();
    QByteArray name = QFile::encodeName(folder + QLatin1Char('/') + kPrefix +
                                        QString::number(::getpid()) + QStringLiteral(".XXXXXX"));
    const int file = ::mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) {
        VQ_LOG("cannot create a temporary file in %s: %s", qUtf8Printable(folder),
               std::strerror(errno));
        return {};
    }
    ::fchmod(file, 0600);
    if (fd) {
        *fd = file;
    } else {
        ::close(file);
    }
    return QFile::decodeName(name);
}

int RemoveStaleTempFiles() {
    const QString folder = ProgramTempFolder(false);
    if (folder.isEmpty()) {
        return 0;  // the shared temporary folder is not swept: its files may be anyone's
    }
    int removed = 0;
    // Matched by hand, as no name filter: that would compile a regular expression at every start.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(kPrefix)) {
            continue;
        }
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        bool isNumber = false;
        const qint64 pid = name.mid(kPrefix.size(), dot - kPrefix.size()).toLongLong(&isNumber);
        // A process that still runs (or that this user may not signal) keeps its files.
        if (dot < 0 || !isNumber || pid <= 0 || pid == ::getpid() ||
            ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        if (QFile::remove(folder + QLatin1Char('/') + name)) {
            ++removed;
        }
    }
    if (removed > 0) {
        VQ_LOG("removed %d temporary files of processes that ended without cleaning up", removed);
    }
    return removed;
}

}  // namespace qv7
