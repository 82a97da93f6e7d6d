/*
 * Reads the UI definition and keeps its default font, strings, colours, style classes and tag
 * defaults for later lookup. SUiDef::Load walks the children of the root in document order and
 * either reads an element in place or loads the table its src names through the catalogue. Names
 * are stored in lower case, and the lookups lower their argument to match. Style classes are
 * stored fully expanded, so a lookup never has to follow a base class. The default font is only
 * noted at load time and resolved on first use.
 */
#include "toolkit/UiDef.h"

#include "common/Log.h"
#include "toolkit/FontConfigWarmUp.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/SkinPool.h"
#include "toolkit/Values.h"
#include "toolkit/XmlDoc.h"

#include <QFontDatabase>
#include <QSet>

namespace qv7 {
namespace {

const char kCjkFace[] = "Noto Sans CJK SC";

// Copies the attributes in written order, each with the place of its element for later log lines.
// `skipName` leaves out the name of a style class, which identifies the class and is not meant for
// the controls using it.
SAttrList AttributesOf(const SXmlDoc& doc, const pugi::xml_node& el, bool skipName) {
    SAttrList out;
    const QString where = doc.Locate(el);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        const QString name = Utf8(a.name());
        if (skipName && name == u"name") {
            continue;
        }
        out.push_back({name, Utf8(a.value()), where});
    }
    return out;
}

// Expands the `class` attribute of a raw class definition.
SAttrList Expand(const QString& name, const QHash<QString, SAttrList>& raw, QSet<QString>* path,
                 SClassTable* done) {
    // Finished classes are reused, so a base shared by many classes is expanded once. This also
    // serves bases from earlier <style> elements, which are in `done` but not in `raw`.
    if (const auto it = done->constFind(name); it != done->constEnd()) {
        return it.value();
    }
    const SAttrList& own = raw[name];
    SAttrList out;
    path->insert(name);
    // Two passes over the same list: first the attributes of the base, then the class's own,
    // wherever `class` stands among them. A class with height whose base has width and height thus
    // yields width, height, height, its own value last.
    for (const SAttr& a : own) {
        if (a.name != u"class") {
            continue;
        }
        const QString base = a.value.trimmed().toLower();
        // `path` holds the classes being expanded at the moment, so meeting one again means a
        // cycle. If a is based on b and b on a, starting at a gives b its own attributes only, and
        // a those of b followed by its own.
        if (path->contains(base)) {
            VQ_LOG("style class %s: class %s refers back to itself (%s)", qPrintable(name),
                   qPrintable(base), qPrintable(a.where));
        } else if (!raw.contains(base) && !done->contains(base)) {
            VQ_LOG("style class %s: base class %s not defined (%s)", qPrintable(name),
                   qPrintable(base), qPrintable(a.where));
        } else {
            const SAttrList inherited = Expand(base, raw, path, done);
            out.insert(out.end(), inherited.begin(), inherited.end());
        }
    }
    for (const SAttr& a : own) {
        if (a.name != u"class") {
            out.push_back(a);
        }
    }
    path->remove(name);
    done->insert(name, out);
    return out;
}

}  // namespace

void LoadStyleClasses(const SXmlDoc& doc, const pugi::xml_node& style, SClassTable* table) {
    QHash<QString, SAttrList> raw;
    for (pugi::xml_node el = style.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(el.name()) != "class") {
            VQ_LOG("unknown element <%s> in <style> (%s)", el.name(), qPrintable(doc.Locate(el)));
            continue;
        }
        const QString name = Utf8(el.attribute("name").value()).trimmed().toLower();
        if (name.isEmpty()) {
            VQ_LOG("style class without name left out (%s)", qPrintable(doc.Locate(el)));
            continue;
        }
        // Checks this element's classes as well as those of earlier <style> elements, so `raw` and
        // `table` share no name.
        if (raw.contains(name) || table->contains(name)) {
            VQ_LOG("style class %s defined twice; the first is kept (%s)", qPrintable(name),
                   qPrintable(doc.Locate(el)));
            continue;
        }
        // Only collected here; expansion waits until all classes are known, so that a base may be
        // written after the class that uses it.
        raw.insert(name, AttributesOf(doc, el, true));
    }
    // Starts from the classes already loaded, so that new ones can build on them. A base in a
    // later <style> element is not known yet and is logged as undefined.
    SClassTable done = *table;
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
        QSet<QString> path;
        table->insert(it.key(), Expand(it.key(), raw, &path, &done));
    }
}

QString SubstituteFontFace(const QString& face) {
    // Kept for the life of the process, with the requested face as key, so a font installed later
    // does not change an answer already given.
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(face); it != cache.constEnd()) {
        return it.value();
    }
    // Must come before the font database is asked: the font configuration may still be being read
    // by the warm-up thread.
    AwaitFontConfig();
    const QStringList families = QFontDatabase::families();
    QString chosen;
    if (!face.isEmpty() && families.contains(face, Qt::CaseInsensitive)) {
        chosen = face;
    } else if (families.contains(QLatin1String(kCjkFace), Qt::CaseInsensitive)) {
        chosen = QLatin1String(kCjkFace);
    } else {
        chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    cache.insert(face, chosen);
    return chosen;
}

bool ParseFontSpec(const QString& text, const QFont& base, int defaultSize, QFont* out) {
    // Works on a copy, so malformed text leaves `out` as it was. An empty text has no items and
    // yields `base` unchanged.
    QFont font = base;
    const QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        qsizetype sep = item.indexOf(u':');
        if (sep < 0) {
            // "=" is looked for only when the item has no ":", so "face:A=B" gives the key face
            // and the value A=B.
            sep = item.indexOf(u'=');
        }
        if (sep < 0) {
            return false;
        }
        const QString key = item.left(sep).trimmed().toLower();
        const QString value = item.mid(sep + 1).trimmed();
        int v = 0;
        // Handled ahead of ParseInt because this is the one key whose value is not a number.
        if (key == u"face") {
            font.setFamily(SubstituteFontFace(value));
            continue;
        }
        if (!ParseInt(value, &v)) {
            return false;
        }
        if (key == u"size") {
            if (v <= 0 || v > 500) {
                return false;
            }
            font.setPixelSize(v);
        } else if (key == u"adding") {
            // Counts from `defaultSize`, not from a size set earlier in the text: with a default
            // of 12, "size:20,adding:2" ends at 14. Results out of range are clamped where "size"
            // refuses them, so adding:-20 gives 1 pixel.
            font.setPixelSize(qBound(1, defaultSize + v, 500));
        } else if (key == u"bold") {
            font.setBold(v != 0);
        } else if (key == u"italic") {
            font.setItalic(v != 0);
        } else if (key == u"underline") {
            font.setUnderline(v != 0);
        } else if (key == u"strike") {
            font.setStrikeOut(v != 0);
        } else {
            return false;
        }
    }
    *out = font;
    return true;
}

SUiDef::SUiDef() {
    // Gives a usable default before any Load. No font is looked up here, as the call only stores
    // the request.
    SetDefaultFont(QString(), 12);
}

void SUiDef::SetDefaultFont(const QString& face, int pixelSize) {
    m_fontSize = pixelSize > 0 ? pixelSize : 12;
    m_face = face;
    // Makes the next DefaultFont call resolve again. That call returns a reference to the member,
    // so references handed out earlier then show the new font too.
    m_fontResolved = false;
}

const QFont& SUiDef::DefaultFont() const {
    // Resolved when first used: choosing the face reads the desktop's font configuration, which
    // a thread reads meanwhile (FontConfigWarmUp.h).
    if (!m_fontResolved) {
        m_fontResolved = true;
        m_font = QFont(SubstituteFontFace(m_face));
        m_font.setPixelSize(m_fontSize);
        // Short labels need no kerning or ligatures, and shaping them made Qt load the CJK face's
        // large layout tables into memory (1.2 MB) at start; scripts that need shaping still get
        // it.
        m_font.setStyleStrategy(QFont::PreferNoShaping);
    }
    return m_font;
}

bool SUiDef::Load(const SXmlDoc& doc, const SResCatalogue& res, SSkinPool& skins,
                  const SSkinFactory& skinFactory) {
    const pugi::xml_node root = doc.Root();
    if (!root || std::string_view(root.name()) != "UIDEF") {
        VQ_LOG("%s is not a UI definition (root <%s>)", qPrintable(doc.Where()),
               root ? root.name() : "");
        return false;
    }
    for (pugi::xml_node el = root.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        const std::string_view tag = el.name();
        const QString src = Utf8(el.attribute("src").value());
        if (tag == "font") {
            // A missing or unreadable size becomes 12. Each <font> element replaces both face and
            // size, so the last one counts.
            SetDefaultFont(Utf8(el.attribute("face").value()),
                           ToInt(Utf8(el.attribute("size").value()), 12));
        } else if (tag == "string" || tag == "color" || tag == "skin") {
            SXmlDoc table;
            // The catalogue is asked only when src is given. A failure skips this one table and
            // loading goes on.
            if (src.isEmpty() || !res.LoadXml(src, &table)) {
                VQ_LOG("%s table %s not loaded (%s)", el.name(), qPrintable(src),
                       qPrintable(doc.Locate(el)));
                continue;
            }
            if (tag == "string") {
                LoadStrings(table);
            } else if (tag == "color") {
                LoadColors(table);
            } else {
                skins.Load(table, table.Root(), skinFactory, res);
            }
        } else if (tag == "style") {
            LoadStyleClasses(doc, el, &m_classes);
        } else if (tag == "objattr") {
            for (pugi::xml_node t = el.first_child(); t; t = t.next_sibling()) {
                if (t.type() == pugi::node_element) {
                    // A tag listed again replaces its earlier defaults as a whole; the lists are
                    // not merged. Here a name attribute is kept, being a default like the others.
                    m_tagDefaults[Utf8(t.name()).toLower()] = AttributesOf(doc, t, false);
                }
            }
        } else {
            VQ_LOG("unknown element <%s> in the UI definition (%s)", el.name(),
                   qPrintable(doc.Locate(el)));
        }
    }
    return true;
}

void SUiDef::LoadStrings(const SXmlDoc& doc) {
    for (pugi::xml_node el = doc.Root().first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        // Tests for the attribute itself, so value="" is stored as an empty string while a missing
        // value is refused. Of two strings with one name the later wins, unlike style classes.
        if (!el.attribute("value")) {
            VQ_LOG("string %s without value (%s)", el.name(), qPrintable(doc.Locate(el)));
            continue;
        }
        m_strings.insert(Utf8(el.name()).toLower(), Utf8(el.attribute("value").value()));
    }
}

void SUiDef::LoadColors(const SXmlDoc& doc) {
    for (pugi::xml_node el = doc.Root().first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) {
            continue;
        }
        QColor c;
        // A missing value reads as empty text, which ParseColor refuses, so it takes this path as
        // well.
        if (!ParseColor(Utf8(el.attribute("value").value()), &c)) {
            VQ_LOG("colour %s left out: bad value \"%s\" (%s)", el.name(),
                   el.attribute("value").value(), qPrintable(doc.Locate(el)));
            continue;
        }
        m_colors.insert(Utf8(el.name()).toLower(), c);
    }
}

bool SUiDef::Color(const QString& name, QColor* out) const {
    const auto it = m_colors.constFind(name.toLower());
    if (it == m_colors.constEnd()) {
        return false;
    }
    *out = it.value();
    return true;
}

// The pointer leads into the table itself, so do not keep it across a Load, which may add classes
// and move the entries.
const SAttrList* SUiDef::Class(const QString& name) const {
    const auto it = m_classes.constFind(name.trimmed().toLower());
    return it == m_classes.constEnd() ? nullptr : &it.value();
}

const SAttrList* SUiDef::TagDefaults(const QString& tag) const {
    const auto it = m_tagDefaults.constFind(tag.toLower());
    return it == m_tagDefaults.constEnd() ? nullptr : &it.value();
}

QString SUiDef::ResolveString(const QString& value) const {
    if (!value.startsWith(u"@string/")) {
        return value;
    }
    // 8 is the length of "@string/": "@string/OK" looks up "ok". The prefix must be in lower case,
    // the name need not be. The text found is returned as it is, even if it looks like a reference
    // itself.
    const QString key = value.mid(8).toLower();
    const auto it = m_strings.constFind(key);
    if (it == m_strings.constEnd()) {
        VQ_LOG("string %s not in the string table", qPrintable(key));
        return value;
    }
    return it.value();
}

bool SUiDef::ParseColorAttr(const QString& value, QColor* out) const {
    if (value.startsWith(u"@color/")) {
        // 7 is the length of "@color/". An unknown name gives false without a log line, so
        // reporting it is left to the caller.
        return Color(value.mid(7), out);
    }
    return ParseColor(value, out);
}

}  // namespace qv7
