// What a drop of files and folders onto the effect board brings: the files in it, folders opened
// one level deep, and what could not be looked at.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

namespace qv7 {

struct DroppedFiles {
    QStringList files;       // regular files, absolute, in the order dropped (a folder's sorted)
    QStringList unreadable;  // gone, no permission, a broken link or a link loop, not a file
};

// The files of `paths`: each file as it is, each folder's files (not its subfolders, which are
// never entered, so a link loop cannot hold the drop). At most `limit` files are taken; the
// count of those beyond goes to `*skipped` when given.
DroppedFiles CollectDroppedFiles(const QStringList& paths, std::size_t limit,
                                 std::size_t* skipped = nullptr);

// The name a dropped file gets: its title, cut to `limit` characters at the last word boundary
// (a blank, "_", "-" or ".") where that keeps more than half of them, else at the limit.
QString DroppedEffectName(const QString& title, int limit);

}  // namespace qv7
