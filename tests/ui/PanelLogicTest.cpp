// The panel's pure parts: the moodItemLayout attribute, the grid, the item markup and its
// escaping, the input rules, file titles and the tip's anchor modes.
#include "ui/InputText.h"
#include "ui/ItemMarkup.h"
#include "ui/MoodItemLayout.h"
#include "ui/TipWnd.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

namespace qv7 {
namespace {

// Drives the panel's pure functions with literal input and compares what comes back with expected
// values, without creating a window. Where a test has a table, its loop names the row through
// SCOPED_TRACE, so a failure tells which row broke. Item markup is not compared as text: Parse
// reads it back with pugixml, and the tests look at the elements and strings a reader would find.
// The tests share no state, so each builds the layouts it needs and they can run in any order.
std::string Std(const QString& s) {
    return s.toStdString();
}

// The numbers stand in the order of the attribute's first five parts. buttonClass is the sixth
// part and hotKeyClass the eighth; the seventh and ninth are not compared.
struct LayoutCase {
    const char* name;
    const char* attribute;
    int firstX, unused2, perRow, gapX, gapY;
    const char* buttonClass;
    const char* hotKeyClass;
};

TEST(MoodItemLayoutTest, FieldsAsTheAttributeGivesThem) {
    // The rows of 3s are what a MoodItemLayout holds before parsing. Numbers need at least five
    // parts and class names nine: the row with eight parts sets 1 to 5 but leaves both names
    // empty. A number ends at the first character that does not fit, so " 12px" gives 12 and "x9"
    // gives 0. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const LayoutCase cases[] = {
        {"english", "0@5@2@20@0@cls_moodbtn_english@cls_btn_add@cls_moodbtn_hk_english@x", 0, 5, 2,
         20, 0, "cls_moodbtn_english", "cls_moodbtn_hk_english"},
        {"chinese", "0@5@5@-27@0@cls_moodbtn_chinese@cls_btn_add@cls_moodbtn_hk_chinese@x", 0, 5, 5,
         -27, 0, "cls_moodbtn_chinese", "cls_moodbtn_hk_chinese"},
        {"empty keeps construction values", "", 3, 3, 3, 3, 3, "", ""},
        {"four parts set nothing", "1@2@3@4", 3, 3, 3, 3, 3, "", ""},
        {"five parts set the numbers only", "1@2@3@4@5@a@b@c", 1, 2, 3, 4, 5, "", ""},
        {"numbers read as C reads them", " 12px@+7@-0@x9@-4y@a@b@c@d", 12, 7, 0, 0, -4, "a", "c"},
        {"out of range numbers stop at the ends", "99999999999@-99999999999@1@1@1@a@b@c@d",
         2147483647, -2147483647 - 1, 1, 1, 1, "a", "c"},
        {"more than nine parts", "1@1@1@1@1@a@b@c@d@e@f", 1, 1, 1, 1, 1, "a", "c"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layout for each row: short attributes leave fields untouched, so a reused one
        // would carry the row before into the "empty" row.
        MoodItemLayout layout;
        ParseMoodItemLayout(QString::fromUtf8(c.attribute), &layout);
        EXPECT_EQ(layout.firstX, c.firstX);
        EXPECT_EQ(layout.unused2, c.unused2);
        EXPECT_EQ(layout.perRow, c.perRow);
        EXPECT_EQ(layout.gapX, c.gapX);
        EXPECT_EQ(layout.gapY, c.gapY);
        EXPECT_EQ(Std(layout.buttonClass), c.buttonClass);
        EXPECT_EQ(Std(layout.hotKeyClass), c.hotKeyClass);
    }
}

TEST(MoodItemLayoutTest, ClassNamesAreCutAt63Units) {
    MoodItemLayout layout;
    // 80 units are more than the limit, and the "@b@c@d" after them completes the nine parts
    // without which no class name is taken.
    const QString longName(80, u'c');
    ParseMoodItemLayout(QStringLiteral("0@0@1@0@0@") + longName + QStringLiteral("@b@c@d"),
                        &layout);
    EXPECT_EQ(layout.buttonClass.size(), kItemClassNameUnits);
}

TEST(MoodItemLayoutTest, FirstElementNamedMoodwndInDocumentOrder) {
    struct Case {
        const char* name;
        const char* xml;
        const char* expected;
    };
    // The element's tag does not matter, only its name attribute. In "nested" the first match lies
    // deeper than the second and still wins, which a search level by level would get wrong.
    const Case cases[] = {
        {"nested",
         "<SOUI><root><window name=\"a\"><window name=\"moodwnd\" moodItemLayout=\"1\"/>"
         "</window><window name=\"moodwnd\" moodItemLayout=\"2\"/></root></SOUI>",
         "1"},
        {"earlier sibling wins over deeper later one",
         "<SOUI><root><x name=\"moodwnd\" moodItemLayout=\"first\"/></root>"
         "<root><y><z name=\"moodwnd\" moodItemLayout=\"second\"/></y></root></SOUI>",
         "first"},
        {"none", "<SOUI><root><window name=\"other\" moodItemLayout=\"1\"/></root></SOUI>", ""},
        {"without attribute", "<SOUI><root><window name=\"moodwnd\"/></root></SOUI>", ""},
        {"not in SOUI", "<other><window name=\"moodwnd\" moodItemLayout=\"1\"/></other>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        // Must stop the test here: a document that failed to load could also yield "", and the
        // rows expecting "" would pass for the wrong reason.
        ASSERT_TRUE(doc.load_string(c.xml));
        EXPECT_EQ(Std(FindMoodItemLayout(doc)), c.expected);
    }
}

TEST(ItemMarkupTest, GridPositions) {
    MoodItemLayout english;
    ParseMoodItemLayout(u"0@5@2@20@0@a@b@c@d", &english);
    MoodItemLayout chinese;
    ParseMoodItemLayout(u"0@5@5@-27@0@a@b@c@d", &chinese);
    // Zero items per row, which must not end in a division by zero; the other numbers differ from
    // each other so that the expected text shows which were used.
    MoodItemLayout broken;
    ParseMoodItemLayout(u"7@5@0@20@4@a@b@c@d", &broken);
    struct Case {
        const char* name;
        const MoodItemLayout* layout;
        int column;
        const char* pos;
    };
    // The column is a running index over all items, not a place within a row: with two per row,
    // index 2 starts a row again. A row start uses firstX and gapY ("7,[4"), the other places use
    // gapX ("[20,{0").
    const Case cases[] = {
        {"english first", &english, 0, "0,[0"},
        {"english second", &english, 1, "[20,{0"},
        {"english third starts a row", &english, 2, "0,[0"},
        {"chinese fifth overlaps", &chinese, 4, "[-27,{0"},
        {"chinese sixth starts a row", &chinese, 5, "0,[0"},
        {"no items per row: one per row", &broken, 3, "7,[4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Std(PlaceItem(*c.layout, c.column).Pos()), c.pos);
    }
}

// The markup's one button, parsed as the layout builder parses it.
struct ParsedItem {
    // Stays false when the markup does not parse; the other fields then keep their defaults, so
    // check this first.
    bool ok = false;
    int elements = 0;
    std::string buttonText;
    std::string buttonClass;
    std::string buttonId;
    std::string label;  // text under the button, if any
};

int CountElements(const pugi::xml_node& node) {
    // The document node and text nodes count as 0, so passing the whole document gives the number
    // of its elements at every depth.
    int n = node.type() == pugi::node_element ? 1 : 0;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        n += CountElements(c);
    }
    return n;
}

ParsedItem Parse(const QString& markup) {
    ParsedItem item;
    pugi::xml_document doc;
    const QByteArray utf8 = markup.toUtf8();
    if (!doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()))) {
        return item;
    }
    item.ok = true;
    item.elements = CountElements(doc);
    const pugi::xml_node button = doc.child("window").child("qv2button");
    // Copied into std::string because pugixml's pointers lead into doc, which is gone after the
    // return.
    item.buttonText = button.child_value();
    item.buttonClass = button.attribute("class").value();
    item.buttonId = button.attribute("id").value();
    // Without a label the lookup gives a null node, whose child_value() is "", so the label is
    // simply empty.
    item.label = doc.child("window").child("text").child_value();
    return item;
}

TEST(ItemMarkupTest, NamesAndHotKeyTextsShowAsWritten) {
    MoodItemLayout layout;
    // Four different class names, so that the test can tell which one the markup picked.
    ParseMoodItemLayout(u"0@5@2@20@0@plain@add@hk@label", &layout);
    const ItemPosition pos = PlaceItem(layout, 1);
    struct Case {
        const char* name;
        const char* effect;
        const char* hotKey;
        const char* cls;
    };
    // The percent row guards against filling a template by chained arg() calls, where a "%1"
    // inside the name would be replaced by a later value. "&amp;" must come back as those five
    // characters, not as "&".
    const Case cases[] = {
        {"plain", "鼓掌", "", "plain"},
        {"with hotkey", "鼓掌", "Num 1", "hk"},
        {"markup characters", "a<b&c\"d'e>", "Ctrl+<", "hk"},
        {"an attempt to add a button", "x\"/><qv2button id=\"3600\">y", "", "plain"},
        {"an attempt to close the text", "</qv2button><text>z", "</text>&amp;", "hk"},
        {"percent signs", "%1 %2 %s", "%3", "hk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedItem item = Parse(EffectItemMarkup(
            layout, pos, 6001, QString::fromUtf8(c.effect), QString::fromUtf8(c.hotKey)));
        ASSERT_TRUE(item.ok);
        // The window and the button make two, the hotkey label a third; markup smuggled in through
        // a text would raise the count.
        EXPECT_EQ(item.elements, c.hotKey[0] ? 3 : 2) << "no element added";
        EXPECT_EQ(item.buttonText, c.effect);
        EXPECT_EQ(item.buttonId, "6001");
        EXPECT_EQ(item.buttonClass, c.cls);
        EXPECT_EQ(item.label, c.hotKey);
    }
}

TEST(ItemMarkupTest, AddButtonAndSpacer) {
    MoodItemLayout layout;
    ParseMoodItemLayout(u"0@5@2@20@0@plain@add@hk@label", &layout);
    const ParsedItem add = Parse(AddButtonMarkup(layout, PlaceItem(layout, 1), 10000));
    ASSERT_TRUE(add.ok);
    EXPECT_EQ(add.buttonText, "+");
    // The plus button is expected to have the eighth part's class, not "add" from the seventh.
    EXPECT_EQ(add.buttonClass, "hk");
    EXPECT_EQ(add.buttonId, "10000");
    pugi::xml_document spacer;
    ASSERT_TRUE(spacer.load_string(SpacerMarkup().toUtf8().constData()));
    EXPECT_STREQ(spacer.child("window").attribute("size").value(), "-2,20");
}

TEST(InputTextTest, Rules) {
    struct Case {
        const char* name;
        const char* raw;
        int max;
        InputCheck check;
        const char* accepted;
    };
    // Length is counted after trimming: "  12345  " has nine characters but passes a limit of 5. A
    // limit of -1 means none, yet empty text is still refused.
    const Case cases[] = {
        {"plain", "Applause", 21, InputCheck::Accepted, "Applause"},
        {"blanks at the ends go", " \t\r\nApplause \n", 21, InputCheck::Accepted, "Applause"},
        {"inner blanks stay", "a \t b", 21, InputCheck::Accepted, "a \t b"},
        {"only blanks", " \t \r\n ", 21, InputCheck::Empty, ""},
        {"nothing", "", -1, InputCheck::Empty, ""},
        {"exactly the limit", "123456789012345678901", 21, InputCheck::Accepted,
         "123456789012345678901"},
        {"one over", "1234567890123456789012", 21, InputCheck::TooLong, ""},
        {"blanks do not count", "  12345  ", 5, InputCheck::Accepted, "12345"},
        {"chinese limit", "一二三四五六", 5, InputCheck::TooLong, ""},
        {"no limit", "12345678901234567890123456789", -1, InputCheck::Accepted,
         "12345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for each row, so the "" expected on refusal holds whether the check clears
        // the string or leaves it alone.
        QString accepted;
        EXPECT_EQ(CheckInputText(QString::fromUtf8(c.raw), c.max, &accepted), c.check);
        EXPECT_EQ(Std(accepted), c.accepted);
    }
    EXPECT_EQ(Std(InputCheckMessage(InputCheck::TooLong, 21)), "输入的字符个数大于21！");
    EXPECT_EQ(Std(InputCheckMessage(InputCheck::Empty, 21)), "输入文本不能为空！");
    EXPECT_EQ(NameLimitFor(1), 21);
    EXPECT_EQ(NameLimitFor(0), 5);
}

TEST(InputTextTest, FileTitles) {
    struct Case {
        const char* path;
        const char* title;
    };
    // Only the last dot after the last slash cuts the name, so dots in a directory do not matter
    // and ".mp3" leaves an empty title.
    const Case cases[] = {
        {"/home/u/Music/applause.mp3", "applause"},
        {"/home/u/Music/my.best.take.mp3", "my.best.take"},
        {"/home/u/Music/noext", "noext"},
        {"/home/u/dir.with.dots/noext", "noext"},
        {"/home/u/.mp3", ""},
        {"relative.MP3", "relative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Std(FileTitleOf(QString::fromUtf8(c.path))), c.title);
    }
}

TEST(TipPlacementTest, AnchorModes) {
    // Right modes subtract the width (500 - 120 = 380), bottom modes the height (300 - 40 = 260).
    // Width and height differ, so swapping them would show.
    const QPoint anchor(500, 300);
    const QSize size(120, 40);
    EXPECT_EQ(CTipWnd::PlaceAt(anchor, kTipAnchorLeftTop, size), QPoint(500, 300));
    EXPECT_EQ(CTipWnd::PlaceAt(anchor, kTipAnchorLeftBottom, size), QPoint(500, 260));
    EXPECT_EQ(CTipWnd::PlaceAt(anchor, kTipAnchorRightTop, size), QPoint(380, 300));
    EXPECT_EQ(CTipWnd::PlaceAt(anchor, kTipAnchorRightBottom, size), QPoint(380, 260));
}

}  // namespace
}  // namespace qv7
