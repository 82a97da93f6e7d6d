/*
 * Turns dropped paths into a bounded list of files, and a title into a name of limited length.
 * Folders are opened one level deep, and whatever is no regular file or readable folder is listed
 * as unreadable. The two functions share no state.
 */
#include "ui/DroppedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace qv7 {
namespace {

bool IsWordBoundary(QChar c) {
    return c.isSpace() || c == u'_' || c == u'-' || c == u'.';
}

}  // namespace

DroppedFiles CollectDroppedFiles(const QStringList& paths, std::size_t limit,
                                 std::size_t* skipped) {
    DroppedFiles out;
    std::size_t beyond = 0;
    const auto take = [&](const QString& file) {
        // Files past the limit are only counted: with a limit of 2 and five files, two are kept
        // and three counted.
        if (static_cast<std::size_t>(out.files.size()) < limit) {
            out.files << file;
        } else {
            ++beyond;
        }
    };
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // exists() follows links: a broken link and a link loop are both "gone".
        if (!info.exists()) {
            out.unreadable << info.absoluteFilePath();
        } else if (info.isDir()) {
            QDir dir(info.absoluteFilePath());
            if (!dir.isReadable()) {
                out.unreadable << info.absoluteFilePath();
                continue;
            }
            // Subfolders are not listed. QDir::System brings in broken links and special files, so
            // they are reported as unreadable below instead of vanishing.
            const QFileInfoList entries =
                dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
            for (const QFileInfo& entry : entries) {
                if (entry.exists() && entry.isFile()) {
                    take(entry.absoluteFilePath());
                } else {
                    out.unreadable << entry.absoluteFilePath();
                }
            }
        } else if (info.isFile()) {
            take(info.absoluteFilePath());
        } else {
            out.unreadable << info.absoluteFilePath();
        }
    }
    if (skipped) {
        *skipped = beyond;
    }
    return out;
}

// Prefers to cut at a word boundary in the second half of the allowed length: with limit 10,
// "Morning rain loop" is cut at the space at index 7 and gives "Morning".
QString DroppedEffectName(const QString& title, int limit) {
    const QString trimmed = title.trimmed();
    if (limit < 0 || trimmed.size() <= limit) {
        return trimmed;
    }
    // A boundary right after the limit still lets the whole first `limit` characters stay.
    for (qsizetype i = limit; i > limit / 2; --i) {
        if (IsWordBoundary(trimmed[i])) {
            const QString cut = trimmed.left(i).trimmed();
            // Trimming may shorten the piece further, so its length is tested again.
            if (cut.size() > limit / 2) {
                return cut;
            }
        }
    }
    QString cut = trimmed.left(limit);
    // A cut between the halves of a surrogate pair would leave an invalid character at the end.
    if (cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut.trimmed();
}

}  // namespace qv7
