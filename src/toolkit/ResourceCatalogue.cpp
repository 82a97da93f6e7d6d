/*
 * Builds one index, from lower-case "type:name" to path, out of folders laid out as
 * root/type/entry, and answers lookups from it. Names are folded to lower case both on indexing
 * and on lookup, which is why case does not matter. Images are decoded on first use and cached,
 * misses included, so roots belong in place before images are asked for. WaveData reads the index
 * without a lock, so no AddRoot may run beside it; its mutex covers just the shared store of wave
 * bytes.
 */
#include "toolkit/ResourceCatalogue.h"

#include "common/Log.h"
#include "toolkit/XmlDoc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <map>
#include <memory>
#include <vector>

namespace qv7 {
namespace {

// Process-wide store of WAVE bytes that could not be handed out in place. Entries are never
// removed, so pointers into them stay valid until exit.
struct WaveStore {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<QByteArray>> data;
};

WaveStore& Waves() {
    static WaveStore store;
    return store;
}

// "ICON:NAME", "ICON:NAME:SIZE", "NAME" or "NAME:SIZE" -> lower-case name and size (0: none).
QString IconName(QStringView text, int* size) {
    // "ICON:Icon_Logo:32" splits into three parts, loses the first and gives "icon_logo" and 32.
    // split() returns at least one part, so front() exists even for empty text, and a size that is
    // not a number reads as 0.
    QStringList parts = text.trimmed().toString().toLower().split(u':');
    if (parts.size() > 1 && parts.front().trimmed() == u"icon") {
        parts.removeFirst();
    }
    *size = parts.size() > 1 ? parts[1].trimmed().toInt() : 0;
    return parts.front().trimmed();
}

int SizeOfIconFile(const QString& baseName) {
    // The files of an icon folder are named by their size: "32.png" gives 32. A name that is not a
    // number gives 0, size unknown.
    bool ok = false;
    const int v = baseName.toInt(&ok);
    return ok ? v : 0;
}

// One indexed entry of a type folder: its resource name (case kept) and path.
struct SResEntry {
    QString name;
    QString path;
};

// A folder is one resource of several files (an icon of several sizes), named as the folder.
std::vector<SResEntry> FileEntries(const QDir& typeDir) {
    std::vector<SResEntry> out;
    // Sorting by name settles which of two files with the same base name comes first and so keeps
    // the key in Index. A folder's name is taken whole, dots included.
    for (const QFileInfo& entry :
         typeDir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        out.push_back(
            {entry.isDir() ? entry.fileName() : entry.completeBaseName(), entry.filePath()});
    }
    return out;
}

// In the Qt resource tree, asking whether an entry is a folder makes Qt read the first bytes of
// every file, and with them the page around: the built-in effects are 20 MB the program need not
// touch until one plays. So the names tell: a file has an extension, a folder (an icon of several
// sizes) has none.
std::vector<SResEntry> QtResourceEntries(const QDir& typeDir) {
    std::vector<SResEntry> out;
    const QStringList names = typeDir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        // The Hidden flag in the filter brings dot names along, so they are dropped here.
        if (name.startsWith(u'.')) {
            continue;
        }
        // Cut at the last dot, as completeBaseName() does in FileEntries: "a.b.png" gives "a.b".
        const qsizetype dot = name.lastIndexOf(u'.');
        out.push_back({dot > 0 ? name.left(dot) : name, typeDir.filePath(name)});
    }
    return out;
}

}  // namespace

SResName SplitResName(QStringView text, QStringView defaultType) {
    const QStringView t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    // The default type counts only when there is no colon at all; ":x" gets an empty type.
    if (colon < 0) {
        return {defaultType.toString().toLower(), t.toString().toLower()};
    }
    return {t.left(colon).trimmed().toString().toLower(),
            t.mid(colon + 1).trimmed().toString().toLower()};
}

SResCatalogue::SResCatalogue(const QStringList& roots) {
    for (const QString& root : roots) {
        AddRoot(root);
    }
}

void SResCatalogue::AddRoot(const QString& root) {
    m_roots << root;
    Index(root);
}

void SResCatalogue::Index(const QString& root) {
    const QDir base(root);
    if (!base.exists()) {
        VQ_LOG("resource folder %s does not exist", qPrintable(root));
        return;
    }
    const bool inQtResources = root.startsWith(u':');
    const QStringList types = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& type : types) {
        const QDir typeDir(base.filePath(type));
        for (const SResEntry& entry :
             inQtResources ? QtResourceEntries(typeDir) : FileEntries(typeDir)) {
            const QString key = type.toLower() + u':' + entry.name.toLower();
            const auto it = m_paths.constFind(key);
            // This also happens inside one folder: logo.bmp and logo.png in "img" share the key
            // "img:logo", and the first in name order wins. The same path met again, as when a
            // root is added twice, is no conflict and is not logged.
            if (it != m_paths.constEnd()) {
                if (it.value() != entry.path) {
                    VQ_LOG("resource %s: %s ignored, %s holds the name", qPrintable(key),
                           qPrintable(entry.path), qPrintable(it.value()));
                }
                continue;
            }
            m_paths.insert(key, entry.path);
        }
    }
}

QString SResCatalogue::PathOf(QStringView name, QStringView defaultType) const {
    const SResName n = SplitResName(name, defaultType);
    return m_paths.value(n.Key());
}

QStringList SResCatalogue::Names(QStringView type) const {
    QStringList out;
    // The colon is part of the prefix, so "img" does not match a longer type name that begins with
    // the same letters. The result is sorted because QHash has no fixed order.
    const QString prefix = type.toString().toLower() + u':';
    for (auto it = m_paths.constBegin(); it != m_paths.constEnd(); ++it) {
        if (it.key().startsWith(prefix)) {
            out << it.key().mid(prefix.size());
        }
    }
    out.sort();
    return out;
}

bool SResCatalogue::ReadData(QStringView name, QByteArray* out, QStringView defaultType) const {
    const QString path = PathOf(name, defaultType);
    // A missing name is not logged here but left to the caller, and `out` stays untouched whenever
    // false is returned.
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        VQ_LOG("cannot read resource %s (%s): %s", qPrintable(name.toString()), qPrintable(path),
               qPrintable(file.errorString()));
        return false;
    }
    *out = file.readAll();
    return true;
}

bool SResCatalogue::LoadXml(QStringView name, SXmlDoc* doc, QStringView defaultType) const {
    QByteArray bytes;
    const QString where = SplitResName(name, defaultType).Key();
    if (!ReadData(name, &bytes, defaultType)) {
        VQ_LOG("resource %s not found", qPrintable(where));
        return false;
    }
    return doc->Parse(bytes, where);
}

QImage SResCatalogue::Image(QStringView name, QStringView defaultType) const {
    const SResName n = SplitResName(name, defaultType);
    const QString key = n.Key();
    const auto cached = m_images.constFind(key);
    // A cached null image is a hit as well, so a broken file is tried and logged once.
    if (cached != m_images.constEnd()) {
        return cached.value();
    }
    const QString path = m_paths.value(key);
    QImage image;
    if (!path.isEmpty() && !image.load(path)) {
        VQ_LOG("resource %s (%s) is not an image", qPrintable(key), qPrintable(path));
    }
    // Gives callers one pixel format whatever the file held, and one that QPainter draws quickly.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    m_images.insert(key, image);
    return image;
}

QIcon SResCatalogue::Icon(QStringView name, int maxSize) const {
    QIcon icon;
    int size = 0;
    const QString path = m_paths.value(QStringLiteral("icon:") + IconName(name, &size));
    if (path.isEmpty()) {
        return icon;
    }
    const QFileInfo info(path);
    if (!info.isDir()) {
        icon.addFile(path);
        return icon;
    }
    QString smallest;
    int smallestSize = 0;
    for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name)) {
        const int fileSize = SizeOfIconFile(f.completeBaseName());
        // With 16, 32 and 48 in the folder, a `maxSize` of 32 adds 16 and 32; a `maxSize` of 8
        // adds none and remembers 16 for the fallback below. Names sort as text, 128 before 16, so
        // the smallest has to be found by comparing.
        if (maxSize <= 0 || (fileSize > 0 && fileSize <= maxSize)) {
            icon.addFile(f.filePath());
        } else if (fileSize > 0 && (smallestSize == 0 || fileSize < smallestSize)) {
            smallest = f.filePath();
            smallestSize = fileSize;
        }
    }
    if (icon.isNull() && !smallest.isEmpty()) {
        icon.addFile(smallest);
    }
    return icon;
}

QPixmap SResCatalogue::IconPixmap(QStringView name, int size) const {
    int named = 0;
    const QString path = m_paths.value(QStringLiteral("icon:") + IconName(name, &named));
    if (size <= 0) {
        size = named;
    }
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    if (!info.isDir()) {
        QPixmap single(path);
        return size > 0 && !single.isNull() && single.width() != size
                   ? single.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : single;
    }
    QString best;
    int bestSize = 0;
    QString largest;
    int largestSize = 0;
    for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name)) {
        const int s = SizeOfIconFile(f.completeBaseName());
        // From 16, 32 and 48, size 24 picks 32 and scales it down, size 64 finds nothing large
        // enough and scales 48 up, and size 0 picks 16 and leaves it unscaled.
        if (s >= size && (bestSize == 0 || s < bestSize)) {
            best = f.filePath();
            bestSize = s;
        }
        if (s > largestSize) {
            largest = f.filePath();
            largestSize = s;
        }
    }
    QPixmap pixmap(best.isEmpty() ? largest : best);
    if (size > 0 && !pixmap.isNull() && pixmap.width() != size) {
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return pixmap;
}

SWaveData SResCatalogue::WaveData(QStringView name) const {
    const QString path = PathOf(name, u"wave");
    if (path.isEmpty()) {
        return {};
    }
    if (path.startsWith(u':')) {
        const QResource resource(path);
        // The pointer leads into the registered resource data, not into the local QResource, so it
        // stays good after this call. Compressed data cannot be handed out in place and goes
        // through the store.
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
            resource.data()) {
            return {reinterpret_cast<const char*>(resource.data()), resource.size()};
        }
    }
    WaveStore& store = Waves();
    // Held while the file is read, so a second thread asking for the same path waits and then
    // finds the bytes instead of reading them again.
    std::lock_guard<std::mutex> lock(store.mutex);
    auto& slot = store.data[path];
    if (!slot) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            VQ_LOG("cannot read WAVE resource %s: %s", qPrintable(path),
                   qPrintable(file.errorString()));
            // operator[] has already made an empty slot; removing it lets a later call try again.
            // `slot` refers to nothing from here on.
            store.data.erase(path);
            return {};
        }
        slot = std::make_unique<QByteArray>(file.readAll());
    }
    return {slot->constData(), slot->size()};
}

}  // namespace qv7
