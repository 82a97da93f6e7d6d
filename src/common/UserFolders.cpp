#include "common/UserFolders.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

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
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0077) == 0;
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
    const QByteArray fallback = "/tmp/qv7-runtime-" + QByteArray::number(::getuid());
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) {
        VQ_LOG("cannot create the runtime folder %s: %s", fallback.constData(),
               std::strerror(errno));
        return {};
    }
    // Another user may have made the folder first; then it is not ours to use.
    struct stat st {};
    if (::lstat(fallback.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid()) {
        VQ_LOG("the runtime folder %s is not a folder of this user: not used",
               fallback.constData());
        return {};
    }
    if ((st.st_mode & 0077) != 0 && ::chmod(fallback.constData(), 0700) != 0) {
        VQ_LOG("cannot make the runtime folder %s private: %s", fallback.constData(),
               std::strerror(errno));
        return {};
    }
    return QFile::decodeName(fallback);
}

QString ExecutablePath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace qv7
