/*
 * Reads the button grid's measures and class names from the main layout. LoadMoodItemLayout has
 * the toolkit load the document, FindMoodItemLayout picks the attribute out of it, and
 * ParseMoodItemLayout splits that into the caller's struct. Whatever is absent leaves the struct's
 * earlier values in place.
 */
#include "ui/MoodItemLayout.h"

#include "toolkit/Application.h"
#include "toolkit/XmlDoc.h"

#include <QList>

#include <algorithm>
#include <climits>
#include <cstring>

#include <pugixml.hpp>

namespace qv7 {
namespace {

// The integer at the start of `text` as the C library reads one: blanks, a sign, digits, and
// whatever follows ignored. Values beyond the int range stop at its ends.
int LeadingInt(QStringView text) {
    // " -12px" gives -12, and "abc" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Holding the value at INT_MAX + 1 keeps long digit strings from overflowing, yet still
        // lets a minus sign reach INT_MIN. The clamp at the end brings the positive case down to
        // INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

QString ClassName(QStringView part) {
    return part.left(kItemClassNameUnits).toString();
}

}  // namespace

void DeclarePanelAttributes(SApplication& app) {
    app.AddUserAttribute(QString::fromLatin1(kMoodItemLayoutAttribute));
}

void ParseMoodItemLayout(QStringView attribute, MoodItemLayout* layout) {
    if (attribute.isEmpty()) {
        return;
    }
    // Empty parts are kept by split, so "0@@2@20@0" still has five parts and its second number
    // reads as 0.
    const QList<QStringView> parts = attribute.split(u'@');
    if (parts.size() >= 5) {
        layout->firstX = LeadingInt(parts[0]);
        layout->unused2 = LeadingInt(parts[1]);
        layout->perRow = LeadingInt(parts[2]);
        layout->gapX = LeadingInt(parts[3]);
        layout->gapY = LeadingInt(parts[4]);
    }
    // Between five and eight parts, the numbers are taken and the class names stay as they were.
    if (parts.size() >= 9) {
        layout->buttonClass = ClassName(parts[5]);
        layout->unused7 = ClassName(parts[6]);
        layout->hotKeyClass = ClassName(parts[7]);
        layout->unused9 = ClassName(parts[8]);
    }
}

QString FindMoodItemLayout(const pugi::xml_document& doc) {
    const pugi::xml_node soui = doc.child("SOUI");
    if (!soui) {
        return {};
    }
    // find_node searches depth first below SOUI, so the element may be nested at any level.
    const pugi::xml_node moodwnd = soui.find_node([](const pugi::xml_node& node) {
        return node.type() == pugi::node_element &&
               std::strcmp(node.attribute("name").value(), "moodwnd") == 0;
    });
    // When no element matched, pugixml's null node gives a null attribute whose value is "", so no
    // check is needed here.
    return QString::fromUtf8(moodwnd.attribute(kMoodItemLayoutAttribute).value());
}

bool LoadMoodItemLayout(const QString& layoutName, MoodItemLayout* layout) {
    SApplication* app = SApplication::Instance();
    if (!app) {
        return false;
    }
    // "XML_MAINWND_ENGLISH" is loaded as "LAYOUT:XML_MAINWND_ENGLISH"; a name with its own type
    // keeps it.
    const qsizetype colon = layoutName.indexOf(u':');
    const QString type = colon < 0 ? QStringLiteral("LAYOUT") : layoutName.left(colon);
    const QString name = colon < 0 ? layoutName : layoutName.mid(colon + 1);
    SXmlDoc doc;
    if (!app->LoadXml(type + u':' + name, &doc)) {
        return false;
    }
    // True means that the document was loaded, not that it had the attribute; without it the
    // layout keeps its values.
    ParseMoodItemLayout(FindMoodItemLayout(doc.Doc()), layout);
    return true;
}

}  // namespace qv7
