// Reading the program's UI resources in tests: every document comes from the Qt resource tree
// that linking qv7_ui_resources registers, exactly as the program sees it.
#pragma once

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qv7::test {

// ":/qv7/layout/XML_MSGBOX.xml" for ("layout", "XML_MSGBOX").
QString ResourcePath(const char* type, const std::string& name, const char* extension = "xml");

// Parses a resource document; null (and `error` set) when it is missing or malformed.
std::unique_ptr<pugi::xml_document> LoadDocument(const QString& path, std::string* error = nullptr);

// File names (with extension) of one resource type folder, sorted.
QStringList ResourceFiles(const char* type);

// The layouts and menus of the program, by resource name.
const std::vector<std::string>& LayoutNames();
const std::vector<std::string>& MenuNames();

// Skin name -> its element in values:skin (the document stays loaded for the process).
const std::map<std::string, pugi::xml_node>& SkinTable();
// Style classes of UIDEF:XML_INIT by name.
const std::map<std::string, pugi::xml_node>& StyleClasses();
// The unnamed context of translator:en: source -> translation.
const std::map<std::string, std::string>& EnglishTable();

// The named-id table the toolkit is given (29 entries, sorted by name), with the layouts in
// which the program looks for each name.
struct NamedId {
    const char* name;
    int id;
    std::vector<const char*> layouts;
};
const std::vector<NamedId>& NamedIds();

// Every element of a document, in document order.
std::vector<pugi::xml_node> AllElements(const pugi::xml_node& root);

// True when the text holds a CJK ideograph or full-width punctuation.
bool HasChinese(const std::string& utf8);

}  // namespace qv7::test
