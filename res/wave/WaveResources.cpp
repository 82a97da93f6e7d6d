/*
 * Builds an effect's resource path after checking its name.
 */
#include "WaveResources.h"

namespace qv7 {

QString WaveResourcePath(const QString& resourceName) {
    if (resourceName.isEmpty()) {
        return {};
    }
    // Only ASCII letters, digits and underscores pass, so "a/b" or "a.b" gives an empty path.
    for (QChar c : resourceName) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'_';
        if (!allowed) {
            return {};
        }
    }
    return QString::fromLatin1(kWaveResourceFolder) + u'/' + resourceName.toUpper() +
           QStringLiteral(".wav");
}

}  // namespace qv7
