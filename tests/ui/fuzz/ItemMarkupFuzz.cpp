// Any effect name and hotkey text gives item markup that parses into exactly the elements of
// the markup, with the button showing the name and the label the hotkey text as written (less
// the characters XML cannot carry, and with line ends and blank text as XML reads them).
#include "ui/ItemMarkup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int CountElements(const pugi::xml_node& node) {
    int n = node.type() == pugi::node_element ? 1 : 0;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        n += CountElements(c);
    }
    return n;
}

// What XML hands back for `text` placed in element content: without the characters it cannot
// carry, then with its line ends made "\n".
QString AsXmlReadsIt(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && u != 0xFFFE && u != 0xFFFF) {
            kept += c;
        }
    }
    QString out;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i] == u'\r') {
            out += u'\n';
            if (i + 1 < kept.size() && kept[i + 1] == u'\n') {
                ++i;
            }
        } else {
            out += kept[i];
        }
    }
    // Text of blanks alone is no text to XML.
    const bool blank = std::all_of(out.cbegin(), out.cend(),
                                   [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; });
    return blank ? QString() : out;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "item markup: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first line is the name, the rest the hotkey text.
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* newline = std::memchr(bytes, '\n', size);
    const size_t nameBytes =
        newline ? static_cast<size_t>(static_cast<const char*>(newline) - bytes) : size;
    const QString name = QString::fromUtf8(bytes, static_cast<qsizetype>(nameBytes));
    const QString hotKey = newline ? QString::fromUtf8(bytes + nameBytes + 1,
                                                       static_cast<qsizetype>(size - nameBytes - 1))
                                   : QString();

    qv7::MoodItemLayout layout;
    qv7::ParseMoodItemLayout(name, &layout);  // any attribute text is read without harm
    qv7::ParseMoodItemLayout(u"0@5@2@20@0@plain@add@hk@label", &layout);
    const QString markup =
        qv7::EffectItemMarkup(layout, qv7::PlaceItem(layout, 3), 6000, name, hotKey);
    const QByteArray utf8 = markup.toUtf8();
    pugi::xml_document doc;
    Check(static_cast<bool>(doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()))),
          "does not parse");
    const bool labelled = !hotKey.isEmpty();
    Check(CountElements(doc) == (labelled ? 3 : 2), "elements were added");
    const pugi::xml_node button = doc.child("window").child("qv2button");
    // Compared as UTF-8: decoding would drop a byte order mark at the start of a text.
    Check(AsXmlReadsIt(name).toUtf8() == button.child_value(), "name changed");
    Check(std::strcmp(button.attribute("id").value(), "6000") == 0, "id changed");
    if (labelled) {
        Check(AsXmlReadsIt(hotKey).toUtf8() == doc.child("window").child("text").child_value(),
              "hotkey text changed");
    }
    return 0;
}
