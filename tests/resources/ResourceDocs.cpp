/*
 * Builds paths into the Qt resource tree, parses the XML found there and offers lookup tables that
 * the tests share. LoadDocument reports failure by a null result, while KeepLoaded, which the
 * XML-backed tables go through, caches the document and throws on failure. The skin and style
 * tables hold pugixml node handles, which point into a document and do not own it, so they depend
 * on that cache. Each table is a function-local static filled on first use; there is no set-up
 * call, but the resources must be registered by then.
 */
#include "resources/ResourceDocs.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace qv7::test {
namespace {

// Documents that the shared tables point into; kept for the life of the test process.
pugi::xml_document& KeepLoaded(const QString& path) {
    static std::map<QString, std::unique_ptr<pugi::xml_document>> documents;
    // The first request for a path inserts a null slot. A failed load leaves it null, so a later
    // call tries again instead of returning an empty document.
    auto& slot = documents[path];
    if (!slot) {
        std::string error;
        slot = LoadDocument(path, &error);
        if (!slot) {
            // Thrown inside a table's static initialiser, this leaves the table uninitialised, and
            // the next call to its function runs the build again.
            throw std::runtime_error(error);
        }
    }
    return *slot;
}

}  // namespace

QString ResourcePath(const char* type, const std::string& name, const char* extension) {
    // The three-argument arg() substitutes in one pass, so a percent sign followed by a digit
    // inside the name is not expanded again.
    return QStringLiteral(":/qv7/%1/%2.%3")
        .arg(QString::fromLatin1(type), QString::fromStdString(name),
             QString::fromLatin1(extension));
}

std::unique_ptr<pugi::xml_document> LoadDocument(const QString& path, std::string* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = path.toStdString() + ": " + file.errorString().toStdString();
        }
        return nullptr;
    }
    // load_buffer makes its own copy of the data, so the document does not depend on these bytes
    // after the return.
    const QByteArray bytes = file.readAll();
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                         pugi::parse_default, pugi::encoding_utf8);
    // The result converts to true only for a complete parse; a partly built tree is dropped here
    // together with doc.
    if (!result) {
        if (error) {
            *error = path.toStdString() + ": " + result.description() + " at offset " +
                     std::to_string(result.offset);
        }
        return nullptr;
    }
    return doc;
}

QStringList ResourceFiles(const char* type) {
    // The order is that of text, not of numbers: 128.png comes before 16.png. A folder that does
    // not exist gives an empty list and no error, so a caller that loops over the result must
    // check for emptiness itself.
    QStringList files = QDir(QStringLiteral(":/qv7/") + QString::fromLatin1(type))
                            .entryList(QDir::Files, QDir::Name);
    return files;
}

const std::vector<std::string>& LayoutNames() {
    static const std::vector<std::string> names = {
        "XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH", "XML_INPUTDLG", "XML_HOTKEYDLG", "XML_MSGBOX",
        "XML_TOOLTIP",         "XML_SENDDATA",        "XML_ABOUT",    "XML_VOLUMEDLG"};
    return names;
}

// MenuTest checks the shared look for the names in this list, so a new menu gets that check once
// it is added here. Names carry no extension, because ResourcePath appends it.
const std::vector<std::string>& MenuNames() {
    static const std::vector<std::string> names = {"menu_tray",         "menu_main",
                                                   "menu_mood_hotkey",  "menu_mood_hotkey_pro",
                                                   "menu_mood_hotkey2", "menu_mood_hotkey2_pro",
                                                   "menu_mood_add",     "menu_mood_diy",
                                                   "menu_mood_fav",     "XML_EDITMENU",
                                                   "menu_stop_hotkey",  "menu_stop_hotkey2"};
    return names;
}

const std::map<std::string, pugi::xml_node>& SkinTable() {
    static const std::map<std::string, pugi::xml_node> table = [] {
        std::map<std::string, pugi::xml_node> skins;
        for (pugi::xml_node skin : KeepLoaded(ResourcePath("values", "skin")).child("skin")) {
            if (skin.type() == pugi::node_element) {
                // emplace keeps the first element when a name occurs twice, so this table cannot
                // reveal duplicates; the test that looks for them reads the document directly.
                skins.emplace(skin.attribute("name").value(), skin);
            }
        }
        return skins;
    }();
    return table;
}

const std::map<std::string, pugi::xml_node>& StyleClasses() {
    static const std::map<std::string, pugi::xml_node> table = [] {
        std::map<std::string, pugi::xml_node> classes;
        // If UIDEF or style is absent, this is a null node with no children and the table comes
        // out empty; only a document that fails to load throws.
        const pugi::xml_node style =
            KeepLoaded(ResourcePath("uidef", "XML_INIT")).child("UIDEF").child("style");
        for (pugi::xml_node c : style.children("class")) {
            classes.emplace(c.attribute("name").value(), c);
        }
        return classes;
    }();
    return table;
}

const std::map<std::string, std::string>& EnglishTable() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> messages;
        const pugi::xml_node language =
            KeepLoaded(ResourcePath("translator", "en")).child("language");
        for (pugi::xml_node context : language.children("context")) {
            // A context without a name attribute also reads as an empty string, so it is taken as
            // well as one whose name is empty.
            if (std::string(context.attribute("name").value()).empty()) {
                for (pugi::xml_node m : context.children("message")) {
                    // Both texts are copied into strings, so unlike the node tables this one does
                    // not point into the document. The first translation of a repeated source
                    // wins.
                    messages.emplace(m.child("source").text().get(),
                                     m.child("translation").text().get());
                }
            }
        }
        return messages;
    }();
    return table;
}

const std::vector<NamedId>& NamedIds() {
    // Rows are sorted by byte value, where capitals come before the underscore: btnSwitch stands
    // ahead of btn_close. The first row has no layouts to be looked up in.
    static const std::vector<NamedId> table = {
        {"_name_start", 65535, {}},
        {"btnCancel", 65548, {"XML_INPUTDLG", "XML_HOTKEYDLG"}},
        {"btnOK", 1, {"XML_INPUTDLG", "XML_HOTKEYDLG"}},
        {"btnSwitch", 65553, {"XML_MSGBOX"}},
        {"btn_close",
         65537,
         {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH", "XML_INPUTDLG", "XML_HOTKEYDLG"}},
        {"btn_mood_stop", 7101, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"button1st", 65554, {"XML_MSGBOX"}},
        {"button2nd", 65555, {"XML_MSGBOX"}},
        {"button3rd", 65556, {"XML_MSGBOX"}},
        {"chk_enable_hotkey", 7102, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"main_wnd", 65536, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_animal", 65544, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_custom", 65545, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_effect", 65559, {"XML_SENDDATA"}},
        {"mood_favorite", 65541, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_hotkey", 65540, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_human", 65543, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"mood_zonghe", 65542, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"moodwnd", 65538, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"moodwndtab", 65539, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"msgicon", 65551, {"XML_MSGBOX"}},
        {"msgtext", 65552, {"XML_MSGBOX"}},
        {"msgtitle", 65550, {"XML_MSGBOX"}},
        {"progress_mood_play", 65546, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"slider_mood_volume", 3325, {"XML_MAINWND_CHINSES", "XML_MAINWND_ENGLISH"}},
        {"txt_hotkey_input", 65558, {"XML_HOTKEYDLG"}},
        {"txt_input", 65549, {"XML_INPUTDLG"}},
        {"txt_tip", 65557, {"XML_TOOLTIP"}},
        {"txt_title", 65547, {"XML_INPUTDLG", "XML_HOTKEYDLG"}},
    };
    return table;
}

std::vector<pugi::xml_node> AllElements(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> elements;
    // Passing a whole document works too: its own node is not an element, so just the elements
    // below it are listed. A null node gives an empty list.
    if (root.type() == pugi::node_element) {
        elements.push_back(root);
    }
    for (pugi::xml_node child : root.children()) {
        // Adding the parent before its subtree gives document order: for a holding b and d, with c
        // inside b, the result is a, b, c, d.
        const std::vector<pugi::xml_node> below = AllElements(child);
        elements.insert(elements.end(), below.begin(), below.end());
    }
    return elements;
}

bool HasChinese(const std::string& utf8) {
    for (const QChar c : QString::fromStdString(utf8)) {
        const char16_t u = c.unicode();
        // The ranges are ideographs, CJK punctuation such as U+3002, and full-width forms such as
        // the comma U+FF0C. An ASCII comma, U+002C, matches none of them.
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
            (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

}  // namespace qv7::test
