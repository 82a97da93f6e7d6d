// The position syntax, sizes and box layouts, built from markup as a layout would be.
#include "ToolkitFixture.h"

#include "toolkit/Layout.h"
#include "toolkit/Values.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

namespace qv7::test {
namespace {

// Markup is turned into windows, laid out, and compared with exact rectangles, so these tests fix
// the meaning of the position and size syntax to the pixel. The window tests share one order of
// calls: give the root a geometry, create or insert children, call UpdateChildrenPosition, then
// read geometry. Other tests call the parsers for positions, colours and edges directly, where a
// failed parse has no value to compare. The rest cover bad input: broken markup, nesting that is
// too deep, and user text full of markup characters.
struct GeometryCase {
    const char* name;
    const char* markup;
    const char* control;
    QRect expected;
};

class LayoutTest : public ToolkitTest {};

// The parent at the top is 200 by 100, and rectangles are x, y, width, height. For "5,3,-5,-7" the
// far corner is 200-5=195 and 100-7=93, so the size is 190 by 90. In the hbox row the weighted
// window takes what is left, 200-20-5, which puts "a" at 175. The vbox content height is
// 47-6+20=61. In the container row the window placed from the far edge is not counted, as its 500
// would otherwise set the width; the other two give 30+5+10=45.
const GeometryCase kGeometry[] = {
    {"plain position and size", R"(<window name="a" pos="10,20" size="30,40"/>)", "a",
     QRect(10, 20, 30, 40)},
    {"four corners from both edges", R"(<window name="a" pos="5,3,-5,-7"/>)", "a",
     QRect(5, 3, 190, 90)},
    {"-0 is the far edge itself", R"(<window name="a" pos="0,0,-0,54"/>)", "a",
     QRect(0, 0, 200, 54)},
    {"[ and { follow the previous sibling",
     R"(<window pos="0,0" size="50,10"/><window name="a" pos="[5,{2" size="20,20"/>)", "a",
     QRect(55, 2, 20, 20)},
    {"[ below the previous sibling, far corners",
     R"(<window pos="0,0,-0,30"/><window name="a" pos="6,[9,-6,-2"/>)", "a", QRect(6, 39, 188, 59)},
    {"@ gives a size", R"(<window name="a" pos="15,0,-15,@3"/>)", "a", QRect(15, 0, 170, 3)},
    {"negative x with a size may stick out", R"(<window name="a" pos="-80,9" size="100,24"/>)", "a",
     QRect(120, 9, 100, 24)},
    {"-2 takes the parent's width",
     R"(<window pos="0,0" size="10,10"/><window name="a" pos="0,[0" size="-2,20"/>)", "a",
     QRect(0, 10, 200, 20)},
    {"percent and centre", R"(<window name="a" pos="50%,|-5" size="10,10"/>)", "a",
     QRect(100, 45, 10, 10)},
    {"a container without size takes its content's",
     R"(<window name="a" pos="1,2"><window pos="0,0" size="30,20"/>
        <window pos="[5,0" size="10,40"/><window pos="-0,0" size="500,5"/></window>)",
     "a", QRect(1, 2, 45, 40)},
    {"margins are inside the content size",
     R"(<window name="a" pos="0,0" margin="2,3,4,5"><window name="c" pos="0,0" size="10,10"/></window>)",
     "a", QRect(0, 0, 16, 18)},
    {"children start inside the margin",
     R"(<window pos="0,0" margin="2,3,4,5"><window name="c" pos="0,0" size="10,10"/></window>)",
     "c", QRect(2, 3, 10, 10)},
    {"hbox: weight takes the free width, gravity centres across",
     R"(<window pos="0,0,-0,30" layout="hbox" gravity="center"><window size="0,-1" weight="1"/>
        <window name="a" size="20,10" extend_right="5"/></window>)",
     "a", QRect(175, 10, 20, 10)},
    {"vbox: extend_top pulls up, -2 spans the box",
     R"(<window name="box" pos="0,0" layout="vbox" gravity="center"><window size="170,47"/>
        <window name="a" extend_top="-6" size="-2,20"/></window>)",
     "a", QRect(0, 41, 170, 20)},
    {"vbox content size", R"(<window name="box" pos="0,0" layout="vbox"><window size="170,47"/>
        <window extend_top="-6" size="-2,20"/></window>)",
     "box", QRect(0, 0, 170, 61)},
    {"vbox: gravity centres narrower children",
     R"(<window pos="0,0" size="100,100" layout="vbox" gravity="center">
        <window name="a" size="40,10"/></window>)",
     "a", QRect(30, 0, 40, 10)},
    {"hidden with display=0 takes no room",
     R"(<window pos="0,0" size="40,10"/><window visible="0" display="0" pos="0,0" size="50,50"/>
        <window name="a" pos="[5,0" size="10,10"/>)",
     "a", QRect(45, 0, 10, 10)},
    {"hidden keeps its room by default",
     R"(<window pos="0,0" size="40,10"/><window visible="0" pos="[0,0" size="50,50"/>
        <window name="a" pos="[5,0" size="10,10"/>)",
     "a", QRect(95, 0, 10, 10)},
    {"[ without a previous sibling counts from the parent",
     R"(<window name="a" pos="[5,[6" size="10,10"/>)", "a", QRect(5, 6, 10, 10)},
};

TEST_F(LayoutTest, GeometryTable) {
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.name);
        // A new root for each row keeps siblings of an earlier row from becoming the "previous
        // sibling" that [ and { refer to.
        SWindow root;
        root.setGeometry(0, 0, 200, 100);
        ASSERT_NE(root.CreateChildren(QString::fromUtf8(c.markup)), nullptr);
        root.UpdateChildrenPosition();
        SWindow* w = root.FindChildByName(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr);
        // Geometry is relative to the direct parent, so a control inside a box is compared in the
        // box's coordinates.
        EXPECT_EQ(w->geometry(), c.expected);
    }
}

// The effect panel's item markup: a row of two, then a new row under the first.
TEST_F(LayoutTest, PanelGridOfContentSizedItems) {
    // The item markup names no size, so the 170 by 47 and the inset checked below depend on the
    // cls_big style, which has to be loaded before the buttons are made.
    LoadUiDef();
    SWindow view;
    view.setGeometry(0, 0, 400, 300);
    const char* item = R"(<window pos="%1" layout="vbox" gravity="center">
        <button id="%2" class="cls_big" dotted="1">%3</button></window>)";
    // The second item starts 20 after the right edge of the first (170+20=190) and level with its
    // top. The third returns to x 0 and goes below the second, at y 47. The leading space in " 0"
    // is accepted.
    const char* positions[] = {" 0,[0", "[20,{0", " 0,[0"};
    for (int i = 0; i < 3; ++i) {
        // Each arg call fills the lowest marker still left, so the order is position, id, text.
        // The text goes in last, so a percent marker inside it could not be filled by a later
        // call.
        view.CreateChildren(QString::fromUtf8(item)
                                .arg(QString::fromLatin1(positions[i]))
                                .arg(6000 + i)
                                .arg(EscapeMarkup(QStringLiteral("name <%1> & \"co\"").arg(i))));
    }
    view.UpdateChildrenPosition();
    const QList<SWindow*> items = view.GetChildWindows();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 170, 47));
    EXPECT_EQ(items[1]->geometry(), QRect(190, 0, 170, 47));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 47, 170, 47));
    SWindow* button = view.FindChildByID(6001);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetWindowText(), QStringLiteral("name <1> & \"co\""));
    EXPECT_EQ(button->Style().inset, QMargins(15, 5, 10, 5));
}

// The effect panel's way: an empty container first, then its content from the fragment.
TEST_F(LayoutTest, AContainerTakesItsContentFromMarkup) {
    SWindow view;
    view.setGeometry(0, 0, 400, 300);
    SApplication& app = App();
    SWindow* container = app.CreateWindowByName(QStringLiteral("window"));
    ASSERT_NE(container, nullptr);
    // The outer element is never closed, so the fragment is refused as a whole: the text element
    // before the break adds no child, and the same container can be filled afterwards.
    EXPECT_FALSE(container->InitFromMarkup(QStringLiteral("<window pos=\"5,5\"><text>a &</text>")));
    EXPECT_TRUE(container->GetChildWindows().isEmpty());
    view.InsertChild(container);
    // The fragment's outer element sets up the container itself, and only what is inside it
    // becomes children. With no previous sibling, "[20,{0" counts from the parent and gives 20,0;
    // the button's 50 by 20 becomes the container's size.
    ASSERT_TRUE(container->InitFromMarkup(QStringLiteral(
        R"(<window pos="[20,{0" layout="vbox"><button id="3600" size="50,20"/></window>)")));
    view.UpdateChildrenPosition();
    EXPECT_EQ(container->geometry(), QRect(20, 0, 50, 20));
    EXPECT_NE(container->FindChildByID(3600), nullptr);
}

// Content-sized boxes inside each other measure each level once: sixty of them lay out at once
// (measuring twice per level would take 2^60 steps).
TEST_F(LayoutTest, DeeplyNestedContentSizedBoxes) {
    QString markup;
    for (int i = 0; i < 60; ++i) {
        markup += QStringLiteral("<window layout=\"%1\">").arg(i % 2 ? u"vbox" : u"hbox");
    }
    markup += QStringLiteral("<window name=\"leaf\" size=\"7,9\"/>");
    for (int i = 0; i < 60; ++i) {
        markup += QStringLiteral("</window>");
    }
    SWindow root;
    root.setGeometry(0, 0, 100, 100);
    SWindow* outer = root.CreateChildren(markup);
    ASSERT_NE(outer, nullptr);
    root.UpdateChildrenPosition();
    // The boxes add no space of their own, so the leaf's 7 by 9 must come out unchanged through
    // all sixty levels.
    EXPECT_EQ(outer->geometry(), QRect(0, 0, 7, 9));
    EXPECT_EQ(root.FindChildByName(QStringLiteral("leaf"))->size(), QSize(7, 9));
    // Deeper than any real layout: left out, logged.
    QString deep;
    for (int i = 0; i < 70; ++i) {
        deep += QStringLiteral("<window>");
    }
    for (int i = 0; i < 70; ++i) {
        deep += QStringLiteral("</window>");
    }
    // Going too deep does not fail the call: the outer windows are still created, and only the
    // part beyond the limit is dropped.
    ASSERT_NE(root.CreateChildren(deep), nullptr);
    EXPECT_TRUE(Logged({"nested 64 deep left out"})) << LogText();
}

// Where ok is false, ref and value in the row are fillers and are not compared. allowSize says
// whether "@" may be used for this item.
struct PosCase {
    const char* text;
    bool allowSize;
    bool ok;
    SPosItem::Ref ref;
    int value;
};

TEST_F(LayoutTest, PositionItems) {
    // "-0" and "0" are the same integer, so the side is kept in ref and not in the sign: "-15"
    // becomes kParentFar with 15. After [ or | the sign belongs to the value, as in "[-27". The
    // last row is too large for a 32-bit int and fails instead of wrapping.
    const PosCase cases[] = {
        {"12", false, true, SPosItem::kParentNear, 12},
        {" 0", false, true, SPosItem::kParentNear, 0},
        {"-0", false, true, SPosItem::kParentFar, 0},
        {"-15", false, true, SPosItem::kParentFar, 15},
        {"[9", false, true, SPosItem::kPrevFar, 9},
        {"[-27", false, true, SPosItem::kPrevFar, -27},
        {"{0", false, true, SPosItem::kPrevNear, 0},
        {"|-5", false, true, SPosItem::kParentCenter, -5},
        {"50%", false, true, SPosItem::kPercent, 50},
        {"@3", true, true, SPosItem::kSize, 3},
        {"@3", false, false, SPosItem::kSize, 0},
        {"@-3", true, false, SPosItem::kSize, 0},
        {"10dp", false, true, SPosItem::kParentNear, 10},
        {"", false, false, SPosItem::kParentNear, 0},
        {"x", false, false, SPosItem::kParentNear, 0},
        {"--1", false, false, SPosItem::kParentNear, 0},
        {"99999999999", false, false, SPosItem::kParentNear, 0},
    };
    for (const PosCase& c : cases) {
        SCOPED_TRACE(c.text);
        SPosItem item;
        ASSERT_EQ(ParsePosItem(QString::fromLatin1(c.text), c.allowSize, &item), c.ok);
        if (c.ok) {
            EXPECT_EQ(item.ref, c.ref);
            EXPECT_EQ(item.value, c.value);
        }
    }
    SLayoutParam lp;
    // A position has two or four parts, so three are refused. Among negative sizes -1 and -2 have
    // meanings of their own, while -3 has none.
    EXPECT_FALSE(lp.ParsePos(u"1,2,3"));
    EXPECT_FALSE(lp.ParseSize(u"-3,4"));
    EXPECT_TRUE(lp.ParseSize(u"-2,-1"));
}

TEST_F(LayoutTest, BadPositionsAreLoggedAndLeaveDefaults) {
    SWindow root;
    root.setGeometry(0, 0, 100, 100);
    SXmlDoc doc;
    // The second argument names the source of the markup, which the log entry repeats with the
    // line number.
    root.CreateChildren(QStringLiteral("<window name=\"a\" pos=\"1,2,3\" size=\"5,5\"/>"),
                        QStringLiteral("layout:case"));
    root.UpdateChildrenPosition();
    EXPECT_TRUE(Logged({"pos=\"1,2,3\"", "layout:case line 1"})) << LogText();
    // The bad position is dropped whole, so not even its first two numbers are used, while the
    // size beside it still applies.
    EXPECT_EQ(root.FindChildByName(QStringLiteral("a"))->geometry(), QRect(0, 0, 5, 5));
}

struct ValueCase {
    const char* text;
    bool ok;
    QColor color;
};

TEST_F(LayoutTest, ColoursAndEdges) {
    // Alpha comes last in the eight-digit form, whereas QColor's own names put it first:
    // "#ff000080" is red with alpha 128. A channel above 255 is refused, not clamped, and colour
    // names are not accepted.
    const ValueCase colours[] = {
        {"#c0c0c0ff", true, QColor(0xc0, 0xc0, 0xc0, 0xff)},
        {"#385e8b", true, QColor(0x38, 0x5e, 0x8b)},
        {"#ff000080", true, QColor(255, 0, 0, 128)},
        {"rgb(255,0,0)", true, QColor(255, 0, 0)},
        {"rgba(1,2,3,4)", true, QColor(1, 2, 3, 4)},
        {"rgb(256,0,0)", false, QColor()},
        {"#12345", false, QColor()},
        {"red", false, QColor()},
    };
    for (const ValueCase& c : colours) {
        SCOPED_TRACE(c.text);
        QColor out;
        ASSERT_EQ(ParseColor(QString::fromLatin1(c.text), &out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.color);
        }
    }
    QMargins m;
    ASSERT_TRUE(ParseEdges(u"5", &m));
    EXPECT_EQ(m, QMargins(5, 5, 5, 5));
    // Two numbers are horizontal then vertical, so 10,9 gives left and right 10, top and bottom 9.
    // Four go left, top, right, bottom.
    ASSERT_TRUE(ParseEdges(u"10,9", &m));
    EXPECT_EQ(m, QMargins(10, 9, 10, 9));
    ASSERT_TRUE(ParseEdges(u"30,7,9,17", &m));
    EXPECT_EQ(m, QMargins(30, 7, 9, 17));
    EXPECT_FALSE(ParseEdges(u"1,2,3", &m));
}

// User text placed into markup shows as written and cannot add elements or attributes.
TEST_F(LayoutTest, EscapedUserTextCannotChangeMarkup) {
    // The text holds a quote that would end an attribute, element tags, an entity already written
    // out, an apostrophe and the control character 1.
    const QString hostile = QStringLiteral("a\" tip=\"x\"><window name=\"evil\"/><text>&amp;'\x01");
    SWindow root;
    root.setGeometry(0, 0, 100, 100);
    // Both markers receive the same escaped string, so one escaping has to work inside an
    // attribute and as element content.
    SWindow* t = root.CreateChildren(
        QStringLiteral("<text name=\"t\" tip=\"%1\">%1</text>").arg(EscapeMarkup(hostile)));
    ASSERT_NE(t, nullptr);
    // XML 1.0 does not allow character 1, so it is expected to vanish. The rest must return as
    // typed, including the literal "&amp;", which means its ampersand was escaped again.
    const QString shown = QString(hostile).remove(QChar(1));
    EXPECT_EQ(t->GetWindowText(), shown);
    EXPECT_EQ(t->GetToolTipText(), shown);
    EXPECT_EQ(root.FindChildByName(QStringLiteral("evil")), nullptr);
    EXPECT_EQ(root.GetChildWindows().size(), 1);
}

}  // namespace
}  // namespace qv7::test
