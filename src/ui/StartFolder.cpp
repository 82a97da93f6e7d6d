#include "ui/StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv7 {

QString ChooseStartFolder(const QString& last, const QString& music, const QString& home) {
    for (const QString& folder : {last, music}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return home;
}

QString AddDialogStartFolder(const QString& last) {
    // Without a music folder of the desktop's own, Qt names ~/Music whether or not it exists.
    return ChooseStartFolder(last, QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
                             QDir::homePath());
}

}  // namespace qv7
