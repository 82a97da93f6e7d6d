/*
 * Walks the compiled-in resource directory once, indexes the sounds by lower-case name, and
 * answers lookups from that index. The spans handed out point into the program's own resource data
 * or into buffers the index owns, and the index does not change once built.
 */
#include "library/playback/WaveResources.h"

#include "common/Log.h"
#include "library/AppConfig.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QResource>

#include <map>
#include <mutex>

namespace qv7 {
namespace {

// Spans in byName may point at bytes owned by inflated, so an entry there must not be changed or
// removed once indexed.
struct WaveIndex {
    std::map<QString, std::span<const uint8_t>> byName;  // lower-case name, no extension
    std::map<QString, QByteArray> inflated;              // compressed entries, kept for good
};

const WaveIndex& Index() {
    // A static local is initialised once, and threads arriving meanwhile wait for it.
    static const WaveIndex index = [] {
        WaveIndex built;
        QDirIterator it(QString::fromLatin1(kWaveResourceRoot), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).completeBaseName().toLower();
            // The first file found keeps the name, for instance when two differ only in case.
            if (built.byName.count(name)) {
                VQ_LOG("WAVE resource %s has the name of another one; it is ignored",
                       qUtf8Printable(path));
                continue;
            }
            const QResource resource(path);
            if (resource.compressionAlgorithm() == QResource::NoCompression) {
                built.byName[name] = std::span<const uint8_t>(
                    resource.data(), static_cast<std::size_t>(resource.size()));
            } else {
                // Refers to the array stored in the map, since the span must outlive this loop
                // pass.
                const QByteArray& bytes = built.inflated[name] = resource.uncompressedData();
                built.byName[name] =
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
            }
        }
        return built;
    }();
    return index;
}

}  // namespace

std::optional<std::span<const uint8_t>> LookupWaveResource(const QString& name) {
    const WaveIndex& index = Index();
    const auto it = index.byName.find(name.toLower());
    if (it == index.byName.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::span<const uint8_t> FindWaveResource(const CAppConfig& config, const QString& name) {
    if (!config.Module() || name.isEmpty()) {
        return {};
    }
    // Here a missing resource and an empty one look the same.
    return LookupWaveResource(name).value_or(std::span<const uint8_t>{});
}

}  // namespace qv7
