// The UI definition (UIDEF:XML_INIT, FORMAT.md section 4): the default font, the string and
// colour tables, style classes and default attributes per tag. UI thread only.
#pragma once

#include "toolkit/ObjectFactory.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include <vector>

namespace pugi {
class xml_node;
}

namespace qv7 {

class SResCatalogue;
class SSkinPool;
class SXmlDoc;

// One attribute with the place it was written, for log lines.
struct SAttr {
    QString name;
    QString value;
    QString where;
    // From a style class: classes are shared by controls of many kinds, so an attribute a
    // control does not have is no fault there (a bad value still is).
    bool fromClass = false;
};
using SAttrList = std::vector<SAttr>;

// Style classes by name (lower case).
using SClassTable = QHash<QString, SAttrList>;

// Reads the <class> elements of a <style> element into `table`. A `class` attribute inside a
// definition puts the attributes of that (earlier or later) class first; cycles and unknown
// bases are logged and cut. Names already in `table` keep their first definition.
void LoadStyleClasses(const SXmlDoc& doc, const pugi::xml_node& style, SClassTable* table);

// The face the system can draw: `face` when installed, else "Noto Sans CJK SC", else the
// system's default face.
QString SubstituteFontFace(const QString& face);

// "face:X,size:N,adding:N,bold:1,italic:1,underline:1,strike:1" (":" or "=") applied on `base`.
// `defaultSize` is the pixel size "adding" counts from. False on malformed text.
bool ParseFontSpec(const QString& text, const QFont& base, int defaultSize, QFont* out);

class SUiDef {
public:
    SUiDef();

    // Loads a UI definition document; the string, colour and skin tables it names are loaded
    // from `res` (skins into `skins`). Parts that cannot be read are left out with a log line.
    // False only when `doc` has no <UIDEF> root.
    bool Load(const SXmlDoc& doc, const SResCatalogue& res, SSkinPool& skins,
              const SSkinFactory& skinFactory);
    void LoadStrings(const SXmlDoc& doc);
    void LoadColors(const SXmlDoc& doc);

    const QFont& DefaultFont() const;
    int DefaultFontSize() const { return m_fontSize; }
    void SetDefaultFont(const QString& face, int pixelSize);

    // Empty when unknown.
    QString String(const QString& name) const { return m_strings.value(name.toLower()); }
    bool Color(const QString& name, QColor* out) const;

    // Null when unknown.
    const SAttrList* Class(const QString& name) const;
    const SAttrList* TagDefaults(const QString& tag) const;
    const SClassTable& Classes() const { return m_classes; }

    // "@string/NAME" -> the string (the text as written, logged, when there is none); any other
    // text unchanged.
    QString ResolveString(const QString& value) const;
    // A colour attribute: "@color/NAME" or the syntax of ParseColor.
    bool ParseColorAttr(const QString& value, QColor* out) const;

private:
    QString m_face;
    mutable QFont m_font;
    mutable bool m_fontResolved = false;
    int m_fontSize = 12;
    QHash<QString, QString> m_strings;
    QHash<QString, QColor> m_colors;
    SClassTable m_classes;
    QHash<QString, SAttrList> m_tagDefaults;
};

}  // namespace qv7
