// qv7-imagegen DIR: writes the skin images (DIR/img) and the program icon (DIR/icon).
// The build's "regenerate-images" target runs it on res/ui; the committed files must stay what
// it writes, which the resource tests check.
#include "imagegen/SkinImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const auto& file : qv7::imagegen::RenderAll()) {
        const QString path = root.filePath(file.path);
        if (file.bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).path())) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
            return 1;
        }
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                         qPrintable(out.errorString()));
            return 1;
        }
        ++written;
    }
    std::printf("%d files written to %s\n", written, qPrintable(root.path()));
    return 0;
}
