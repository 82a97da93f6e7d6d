/*
 * Works out the user's folders from the environment, with the password database and a recorded
 * folder as fallbacks. The data folder path is computed afresh on each call and never created
 * here. The runtime folder builds on it: without a usable XDG_RUNTIME_DIR, a path is read from or
 * written to a record in the data folder, under a process-wide mutex and a file lock. The
 * temporary folder sits inside the runtime folder, and an empty string means failure throughout.
 */
#include "common/UserFolders.h"

#include "common/Log.h"
#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

// A HOME that is empty or relative counts as missing, and the password database is asked instead.
QString HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return QFile::decodeName(home);
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return QFile::decodeName(entry->pw_dir);
    }
    return {};
}

// A folder that the user owns and nobody else can enter or change.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st {};
    // lstat refuses a symbolic link even when it leads to a private folder. The mask 0077 covers
    // group and others: mode 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0077) == 0;
}

// The runtime folder recorded in the data folder, or a new one recorded there. Called with the
// record's lock held.
QByteArray RecordedRuntimeFolder(const QString& dataFolder) {
    const QString record = dataFolder + QStringLiteral("/runtime-folder");
    QByteArray recorded;
    // The record is checked again on every read: its folder may have been removed from the
    // temporary folder since, and then a new one is made and the record replaced.
    if (ReadRegularFile(record, 4096, &recorded)) {
        recorded = recorded.trimmed();
        if (recorded.startsWith('/') && IsPrivateFolder(recorded)) {
            return recorded;
        }
    }
    QByteArray made = QFile::encodeName(QDir::tempPath()) + "/qv7-runtime-" +
                      QByteArray::number(::getuid()) + "-XXXXXX";
    // mkdtemp writes the random letters over the X's in place, so `made` holds the real path
    // afterwards.
    if (!::mkdtemp(made.data())) {
        VQ_LOG("cannot create a runtime folder in %s: %s", qUtf8Printable(QDir::tempPath()),
               std::strerror(errno));
        return {};
    }
    QSaveFile file(record);
    file.setDirectWriteFallback(false);
    // The path appears under the record's name only at commit, so a reader never finds half of it.
    // The added newline accounts for the size + 1 and is trimmed off when read. If any step fails,
    // the new folder is removed, as no other process could find it.
    if (!file.open(QIODevice::WriteOnly) || file.write(made + '\n') != made.size() + 1 ||
        !file.commit()) {
        VQ_LOG("cannot record the runtime folder in %s: %s", qUtf8Printable(record),
               qUtf8Printable(file.errorString()));
        ::rmdir(made.constData());
        return {};
    }
    VQ_LOG("runtime folder %s (there is no XDG_RUNTIME_DIR)", made.constData());
    return made;
}

}  // namespace

QString LocalAppDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return QDir::cleanPath(QFile::decodeName(xdg));
    }
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

QString DataFolderPath() {
    const QString base = LocalAppDataFolder();
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + QLatin1String(kDataFolderName);
}

QString UserRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && IsPrivateFolder(QByteArray(xdg))) {
        return QDir::cleanPath(QFile::decodeName(xdg));
    }
    // A fixed name in the shared temporary folder could be made first by another user; a
    // random one recorded where only this user writes cannot.
    static std::mutex mutex;
    // Both statics are guarded by the mutex. The cached path holds only for the data folder it was
    // found under, so a changed XDG_DATA_HOME or HOME leads to a new lookup.
    static QByteArray cached;
    static QString cachedFor;
    std::lock_guard guard(mutex);
    const QString data = DataFolderPath();
    if (!cached.isEmpty() && cachedFor == data && IsPrivateFolder(cached)) {
        return QFile::decodeName(cached);
    }
    if (data.isEmpty() || !QFileInfo(data).isDir()) {
        VQ_LOG("no XDG_RUNTIME_DIR and no data folder: there is no runtime folder");
        return {};
    }
    const QByteArray lockPath = QFile::encodeName(data + QStringLiteral("/runtime-folder.lock"));
    // The mutex covers only the threads of this process; flock on this file makes other processes
    // wait, so two of them starting together cannot record different folders. Closing the
    // descriptor releases the lock, which therefore has to stay open until the record is read or
    // written.
    const int lock =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        VQ_LOG("cannot lock %s: %s", lockPath.constData(), std::strerror(errno));
        if (lock >= 0) {
            ::close(lock);
        }
        return {};
    }
    // A failure stores an empty path, which the check above does not accept as cached, so the next
    // call tries again.
    cached = RecordedRuntimeFolder(data);
    cachedFor = data;
    ::close(lock);
    return QFile::decodeName(cached);
}

QString ProgramTempFolder(bool create) {
    const QString runtime = UserRuntimeFolder();
    if (runtime.isEmpty()) {
        return {};
    }
    const QByteArray folder = QFile::encodeName(runtime + QStringLiteral("/tmp"));
    if (!create && !QFileInfo::exists(QFile::decodeName(folder))) {
        return {};
    }
    // A folder that exists already is fine here; whether it is private is decided below, for old
    // and new ones alike.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        VQ_LOG("cannot create %s: %s", folder.constData(), std::strerror(errno));
        return {};
    }
    if (!IsPrivateFolder(folder)) {
        VQ_LOG("%s is not a private folder of this user: not used", folder.constData());
        return {};
    }
    return QFile::decodeName(folder);
}

QString ExecutablePath() {
    // Resolves the kernel's link to the running program, so links on the way to it are followed
    // too.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ExecutableFolder() {
    const QString executable = ExecutablePath();
    const qsizetype slash = executable.lastIndexOf(QLatin1Char('/'));
    // "/usr/bin/qv7" has its last slash at 8, which gives "/usr/bin". An empty path has none and
    // stays empty.
    return slash > 0 ? executable.left(slash) : executable;
}

}  // namespace qv7
