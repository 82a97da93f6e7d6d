// The resource catalogue: "TYPE:NAME" (case-insensitive, a bare name meaning LAYOUT) over
// folders of the Qt resource tree (":/qv7/<type>/<NAME>.<ext>", see FORMAT.md) or of the file
// system (tests).
//
// UI thread for everything but WaveData, which may be called from any thread once the catalogue
// is built. A resource that is not there is a value (empty result), never an exception.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <mutex>

namespace qv7 {

class SXmlDoc;

// One resource name split into its parts, both folded to lower case.
struct SResName {
    QString type;
    QString name;
    QString Key() const { return type + u':' + name; }
};

// "LAYOUT:XML_MSGBOX" -> {layout, xml_msgbox}; "XML_MSGBOX" -> {defaultType, xml_msgbox}.
// Only the first colon splits, so "ICON:ICON_LOGO:32" gives name "icon_logo:32".
SResName SplitResName(QStringView text, QStringView defaultType = u"layout");

// Read-only bytes of a WAVE resource, valid for the life of the process.
struct SWaveData {
    const char* data = nullptr;
    qsizetype size = 0;
    explicit operator bool() const { return data != nullptr; }
};

class SResCatalogue {
public:
    // Indexes every root folder given; later roots do not replace names an earlier one holds.
    explicit SResCatalogue(const QStringList& roots = {QStringLiteral(":/qv7")});

    // Adds a root folder and indexes it now.
    void AddRoot(const QString& root);
    const QStringList& Roots() const { return m_roots; }

    // The path of the file (or, for ICON, the folder) behind a name; empty when there is none.
    QString PathOf(QStringView name, QStringView defaultType = u"layout") const;
    bool Has(QStringView name, QStringView defaultType = u"layout") const {
        return !PathOf(name, defaultType).isEmpty();
    }
    // Names (lower case) of every resource of one type.
    QStringList Names(QStringView type) const;

    // A copy of the bytes; false when the resource is missing or unreadable.
    bool ReadData(QStringView name, QByteArray* out, QStringView defaultType = u"layout") const;
    // Parses an XML resource into `doc`; a missing or malformed document logs one line and
    // returns false.
    bool LoadXml(QStringView name, SXmlDoc* doc, QStringView defaultType = u"layout") const;

    // An image of type IMG by default; a null image when missing (decoded once, then shared).
    QImage Image(QStringView name, QStringView defaultType = u"img") const;
    // Every size of an ICON resource ("ICON:ICON_LOGO", "ICON_LOGO"; a ":SIZE" after the name is
    // allowed and ignored here), or only those up to `maxSize` (the smallest when none is).
    QIcon Icon(QStringView name, int maxSize = 0) const;
    // One size: exact, else the nearest larger, else the largest; null when missing.
    // A size in the name ("ICON_LOGO:32") wins over `size` when `size` is 0.
    QPixmap IconPixmap(QStringView name, int size = 0) const;

    // WAVE data in place. Uncompressed Qt resources are handed out without a copy; anything else
    // is read once and kept for the life of the process. Thread-safe.
    SWaveData WaveData(QStringView name) const;

private:
    void Index(const QString& root);

    QStringList m_roots;
    QHash<QString, QString> m_paths;  // "type:name" -> path
    mutable QHash<QString, QImage> m_images;
};

}  // namespace qv7
