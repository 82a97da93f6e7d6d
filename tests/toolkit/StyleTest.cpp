// The UI definition: default font, strings, colours, style classes and defaults per tag, and
// the order they apply in; unknown tags and attributes named with their line.
#include "ToolkitFixture.h"

#include "toolkit/Button.h"
#include "toolkit/HostWnd.h"
#include "toolkit/UiDef.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <QFontDatabase>

namespace qv7::test {
namespace {

// Builds controls from short markup strings and checks the fonts, texts, colours and layout values
// they end up with. Set-up loads the UI definition, which supplies defaults per tag, style classes
// and the @string and @color tables. Make creates the controls below m_root, so each test only has
// to look at the returned window and at the log. Two tests use a host window instead, to check
// line numbers from a layout file and classes a layout brings itself.
class StyleTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
        m_root.setGeometry(0, 0, 400, 300);
    }
    SWindow* Make(const char* markup) {
        return m_root.CreateChildren(QString::fromUtf8(markup), QStringLiteral("layout:style"));
    }
    SWindow m_root;
};

TEST_F(StyleTest, DefaultFontStandsInWithACjkFace) {
    const QFont& font = App().UiDef().DefaultFont();
    EXPECT_EQ(font.pixelSize(), 12);
    // Compared through the same substitution instead of a fixed face, so that the test also passes
    // where the usual replacement font is not installed.
    EXPECT_EQ(font.family(), SubstituteFontFace(QStringLiteral("宋体")));
    if (QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
        EXPECT_EQ(font.family(), QStringLiteral("Noto Sans CJK SC"));
    }
}

TEST_F(StyleTest, FontSpecs) {
    const QFont base = App().UiDef().DefaultFont();
    // Keys take ":" or "=", and keys not given keep the base's value: "adding:1" makes the base's
    // 12 pixels 13. A size of 0, a key without a value and an unknown key each reject the spec.
    const struct {
        const char* font;
        bool ok;
        int pixelSize;
        bool bold;
        bool italic;
    } cases[] = {
        {"size:20,bold=1", true, 20, true, false},
        {"adding:1", true, 13, false, false},
        {"face:宋体,italic:1,underline:1", true, 12, false, true},
        {"size=14", true, 14, false, false},
        {"size:0", false, 0, false, false},
        {"bold", false, 0, false, false},
        {"shadow:1", false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        QFont f;
        ASSERT_EQ(ParseFontSpec(QString::fromUtf8(c.font), base, 12, &f), c.ok);
        // A rejected spec is judged by the return value alone; the font is not looked at.
        if (c.ok) {
            EXPECT_EQ(f.pixelSize(), c.pixelSize);
            EXPECT_EQ(f.bold(), c.bold);
            EXPECT_EQ(f.italic(), c.italic);
        }
    }
}

TEST_F(StyleTest, StringAndColourReferences) {
    SWindow* w = Make(R"(<text text="@string/title" colorText="@color/red"/>)");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWindowText(), QStringLiteral("Test Title"));
    EXPECT_EQ(w->TextColor(), QColor(255, 0, 0));
    SWindow* missing = Make(R"(<text text="@string/nope" colorText="@color/nope"/>)");
    // An unknown string reference stays in the text as written, while an unknown colour is
    // reported as an attribute that could not be read.
    EXPECT_EQ(missing->GetWindowText(), QStringLiteral("@string/nope"));
    EXPECT_TRUE(Logged({"string nope"})) << LogText();
    EXPECT_TRUE(Logged({"colorText=\"@color/nope\"", "layout:style line 1"}));
    EXPECT_TRUE(Logged({"colour broken left out", "values:color line 4"}));
}

// Tag defaults, then the element's class, then the element's own attributes.
TEST_F(StyleTest, AttributesApplyInOrderDefaultsClassElement) {
    // The third and fourth rows differ only in the order of the attributes: the element's own
    // colour wins even when class is written after it. The last row shows that a text with the
    // class normalbtn gets the same colour and mode as a plain button.
    const struct {
        const char* markup;
        QColor color;
        int textMode;
    } cases[] = {
        {R"(<button/>)", QColor(0x38, 0x5e, 0x8b), 0x25},
        {R"(<button class="cls_big"/>)", QColor(0xc0, 0xc0, 0xc0), 0x25 | 0x8000},
        {R"(<button class="cls_big" colorText="#010203"/>)", QColor(1, 2, 3), 0x25 | 0x8000},
        {R"(<button colorText="#010203" class="cls_big"/>)", QColor(1, 2, 3), 0x25 | 0x8000},
        {R"(<text class="normalbtn"/>)", QColor(0x38, 0x5e, 0x8b), 0x25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        SWindow* w = Make(c.markup);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Style().textColor[0], c.color);
        EXPECT_EQ(w->Style().textMode, c.textMode);
    }
    SWindow* hk = Make(R"(<button class="cls_big_hk"/>)");
    EXPECT_EQ(hk->LayoutParam().width, 170);
    EXPECT_EQ(hk->LayoutParam().posCount, 2);
    // A class that refers back to itself is reported and does not send the lookup round forever.
    EXPECT_TRUE(Logged({"cls_loop", "refers back to itself"}));
}

TEST_F(StyleTest, RegisteredClassesTakeTheirBaseTagsDefaultsAndClassTests) {
    EXPECT_TRUE(
        App().Factory().Register<SImageButton>(QStringLiteral("mybtn"), QStringLiteral("imgbtn")));
    // Registration never replaces a tag.
    EXPECT_FALSE(
        App().Factory().Register<SButton>(QStringLiteral("imgbtn"), QStringLiteral("button")));
    // Tags ignore case, so MyBtn counts as the mybtn registered above.
    EXPECT_FALSE(
        App().Factory().Register<SButton>(QStringLiteral("MyBtn"), QStringLiteral("button")));
    SWindow* w = Make(R"(<mybtn name="b"/>)");
    ASSERT_NE(qobject_cast<SImageButton*>(w), nullptr);
    // The object class is the tag the control was made from, although the C++ type is
    // SImageButton.
    EXPECT_EQ(w->GetObjectClass(), QStringLiteral("mybtn"));
    // The class test follows the base tags given at registration, from mybtn through imgbtn and
    // button to window.
    for (const char* tag : {"mybtn", "imgbtn", "button", "window"}) {
        EXPECT_TRUE(w->IsClass(QString::fromLatin1(tag))) << tag;
    }
    EXPECT_FALSE(w->IsClass(QStringLiteral("check")));
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);  // imgbtn's default
    SWindow* plain = Make(R"(<imgbtn/>)");
    // Both controls have the same C++ type, so the class test must go by tag and not by type.
    EXPECT_FALSE(plain->IsClass(QStringLiteral("mybtn")));
}

TEST_F(StyleTest, UnknownTagsAndAttributesAreLoggedWithTheirLine) {
    SHostWnd host(QStringLiteral("LAYOUT:TESTWND"));
    ASSERT_TRUE(host.Create());
    // Each message names the layout and the line, and creation still succeeds with the unknown
    // control left out.
    EXPECT_TRUE(Logged({"unknown control <bogus>", "layout:testwnd line 15"})) << LogText();
    EXPECT_TRUE(Logged({"colour=\"#fff\"", "<text>", "layout:testwnd line 16"}));
    EXPECT_TRUE(Logged({"size=\"junk\"", "line 16"}));
    // What could be read still is.
    SWindow* odd = host.FindChildByName(QStringLiteral("odd"));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetWindowText(), QStringLiteral("x"));
}

TEST_F(StyleTest, WhichUnknownAttributesAreReported) {
    ASSERT_NE(App().UiDef().Class(QStringLiteral("cls_big")), nullptr);
    // Whatever has been logged so far would be counted by LogCount() below.
    ClearLog();
    // Once announced, the attribute is no longer reported as unknown, and its value is kept as
    // plain text for GetUserAttribute.
    App().AddUserAttribute(QStringLiteral("moodItemLayout"));
    SWindow* panel = Make(R"(<window moodItemLayout="0@5@2@20@0@a@b@c@d"/>)");
    EXPECT_EQ(panel->GetUserAttribute(QStringLiteral("moodItemLayout")),
              QStringLiteral("0@5@2@20@0@a@b@c@d"));
    // cls_big gives a size and an inset that a progress has, and "dotted" it does not need.
    Make(R"(<progress class="cls_big"/>)");
    EXPECT_EQ(LogCount(), 0) << LogText();
    // Written on the element itself, an attribute the control does not know is reported; coming
    // from a class, as above, it is passed over.
    Make(R"(<window thumbSkin="x"/>)");
    EXPECT_TRUE(Logged({"thumbSkin", "layout:style line 1"}));
}

TEST_F(StyleTest, ALayoutsOwnClassesComeFirst) {
    SXmlDoc doc;
    // The button names no class, yet turns green: the defaults of its tag lead to normalbtn, and
    // that name is looked up in the layout's own styles before the application's.
    ASSERT_TRUE(doc.ParseString(QStringLiteral(R"(<SOUI width="100" height="50">
        <style><class name="normalbtn" colorText="#00ff00"/></style>
        <root><button name="b" pos="0,0" size="10,10"/></root></SOUI>)"),
                                QStringLiteral("local")));
    SHostWnd host;
    ASSERT_TRUE(host.CreateFromDoc(doc));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("b"))->Style().textColor[0], QColor(0, 255, 0));
    // Controls made later from markup see them too.
    SWindow* later = host.GetRoot()->CreateChildren(QStringLiteral("<button/>"));
    EXPECT_EQ(later->Style().textColor[0], QColor(0, 255, 0));
}

}  // namespace
}  // namespace qv7::test
