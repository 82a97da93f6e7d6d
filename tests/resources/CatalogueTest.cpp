// The resources are registered by linking alone, every document the program loads is there
// under the name it loads it by, and every XML file parses.
#include "UiResources.h"
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <set>

namespace qv7::test {
namespace {

// Checks the resources linked into the test program: that they are registered, that the documents
// listed by type and name load with the right root element, and that the stored files are well
// formed. One test goes from the known names to the documents, another from the stored files to
// the parser, so a missing document and a broken extra file are both noticed. The last test pins a
// few values that are read out of the documents.
TEST(CatalogueTest, LinkingTheLibraryRegistersTheResources) {
    EXPECT_TRUE(qv7::res::UiResourcesPresent());
}

// The name is a std::string because layout and menu names are added at run time; the type and the
// root element come from literals.
struct DocumentCase {
    const char* type;
    std::string name;
    const char* root;
};

TEST(CatalogueTest, EveryDocumentOfTheProgramIsThereWithItsRootElement) {
    std::vector<DocumentCase> cases = {
        {"uidef", "XML_INIT", "UIDEF"},   {"values", "string", "string"},
        {"values", "color", "color"},     {"values", "skin", "skin"},
        {"translator", "en", "language"}, {"translator", "cn", "language"},
    };
    // Layouts and menus are taken from the lists of names, so a name added there is checked here
    // without a new row.
    for (const std::string& layout : LayoutNames()) {
        cases.push_back({"layout", layout, "SOUI"});
    }
    for (const std::string& menu : MenuNames()) {
        cases.push_back({"smenu", menu, "menu"});
    }
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ":" + c.name);
        std::string error;
        const auto doc = LoadDocument(ResourcePath(c.type, c.name), &error);
        // Has to be an ASSERT, since the next line dereferences the document.
        ASSERT_TRUE(doc) << error;
        EXPECT_STREQ(doc->document_element().name(), c.root);
    }
}

TEST(CatalogueTest, EveryXmlFileParsesAndNamesStayDistinctWithoutCase) {
    for (const char* type : {"layout", "smenu", "uidef", "values", "translator"}) {
        // A new set for each type: the same name may occur under two types, but not twice within
        // one.
        std::set<QString> folded;
        for (const QString& file : ResourceFiles(type)) {
            SCOPED_TRACE((QString::fromLatin1(type) + '/' + file).toStdString());
            EXPECT_TRUE(file.endsWith(QStringLiteral(".xml")));
            std::string error;
            // The path is put together from the file name as stored, extension included, and not
            // through ResourcePath, which is given a type and a bare name.
            EXPECT_TRUE(LoadDocument(QStringLiteral(":/qv7/%1/%2").arg(type, file), &error))
                << error;
            // The catalogue finds resources by type and name without regard to case.
            EXPECT_TRUE(folded.insert(QFileInfo(file).baseName().toLower()).second);
        }
    }
}

TEST(CatalogueTest, ValuesHoldTheStringsAndColours) {
    const auto strings = LoadDocument(ResourcePath("values", "string"));
    ASSERT_TRUE(strings);
    EXPECT_STREQ(strings->child("string").child("title").attribute("value").value(), "BRIVELO QV7");
    EXPECT_STREQ(strings->child("string").child("ver").attribute("value").value(), "1.0.1");

    const auto colours = LoadDocument(ResourcePath("values", "color"));
    ASSERT_TRUE(colours);
    // The values are compared as text, not as colours, so "gray" must stay in its hex form while
    // the others keep the rgb() form.
    const std::pair<const char*, const char*> expected[] = {{"red", "rgb(255,0,0)"},
                                                            {"green", "rgb(0,255,0)"},
                                                            {"blue", "rgb(0,0,255)"},
                                                            {"white", "rgb(255,255,255)"},
                                                            {"gray", "#808080"}};
    for (const auto& [name, value] : expected) {
        EXPECT_STREQ(colours->child("color").child(name).attribute("value").value(), value) << name;
    }
}

}  // namespace
}  // namespace qv7::test
