/*
 * Tells whether the UI definition file is found in the Qt resource system.
 */
#include "UiResources.h"

#include <QFileInfo>
#include <QString>

namespace qv7::res {

bool UiResourcesPresent() {
    return QFileInfo(QString::fromLatin1(kUiResourceRoot) + QStringLiteral("/uidef/XML_INIT.xml"))
        .isFile();
}

}  // namespace qv7::res
