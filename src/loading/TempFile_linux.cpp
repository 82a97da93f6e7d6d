#include "loading/TempFile.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace qv7 {

QString CreateTempFile(int* fd) {
    // The first three characters of the name the program has always used, "VqWavForm".
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/VqWXXXXXX"));
    const int file = ::mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) {
        VQ_LOG("cannot create a temporary file in %s: %s", qUtf8Printable(QDir::tempPath()),
               std::strerror(errno));
        return {};
    }
    if (fd) {
        *fd = file;
    } else {
        ::close(file);
    }
    return QFile::decodeName(name);
}

}  // namespace qv7
