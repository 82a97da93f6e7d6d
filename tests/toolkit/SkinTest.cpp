// Skins: states cut from one image, nine-patch drawing, alpha, scroll bar parts, the skin table.
#include "ToolkitFixture.h"

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/GifPlayer.h"
#include "toolkit/Skin.h"
#include "toolkit/SkinPool.h"
#include "toolkit/XmlDoc.h"

#include <QPainter>
#include <QTest>

namespace qv7::test {
namespace {

// Draws skins onto small white images and compares single pixels with the colours of the fixture
// pictures. The skins come from the table that loading the UI definition fills, and are fetched by
// name. Draw takes a state number, picks that cell of the image and fits it to the rectangle.
// Later tests read the log for entries the table left out, load skin blocks of their own, and let
// a player and some controls pick the state themselves.
class SkinTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
    }
    // A missing skin is only a non-fatal failure here and null is returned, so callers assert on
    // the result before they use it.
    std::shared_ptr<SSkinObj> Skin(const char* name) {
        auto skin = App().Skins().Find(QString::fromLatin1(name));
        EXPECT_NE(skin, nullptr) << name;
        return skin;
    }
    static QImage Canvas(int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels. The white ground is also what the
        // half-transparent skin is blended with.
        image.fill(Qt::white);
        return image;
    }
};

TEST_F(SkinTest, StatesAreCutSideBySideAndClamped) {
    auto skin = Skin("skin_states");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->GetStates(), 3);
    EXPECT_EQ(skin->GetSkinSize(), QSize(10, 10));
    // States outside 0 to 2 are clamped to the nearest cell: 3 draws the last one and -1 the
    // first.
    const struct {
        int state;
        QRgb color;
    } cases[] = {{0, kStateColors[0]},
                 {1, kStateColors[1]},
                 {2, kStateColors[2]},
                 {3, kStateColors[2]},
                 {-1, kStateColors[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QImage image = Canvas(40, 20);
        QPainter p(&image);
        // The 10 x 10 cell is stretched to 40 x 20. Opposite corners are read because colour from
        // a neighbouring cell would show at the edges first.
        skin->Draw(p, QRect(0, 0, 40, 20), c.state);
        p.end();
        // Stretched over the whole rectangle, with nothing of the neighbour cells.
        EXPECT_EQ(image.pixel(0, 0), c.color);
        EXPECT_EQ(image.pixel(39, 19), c.color);
        EXPECT_EQ(image.pixel(20, 10), c.color);
    }
}

TEST_F(SkinTest, AlphaOfTheSkinAndOfTheCall) {
    auto half = Skin("skin_half");
    ASSERT_TRUE(half);
    QImage image = Canvas(10, 10);
    QPainter p(&image);
    half->Draw(p, QRect(0, 0, 5, 10), 0);
    // An alpha given in the call replaces the skin's own, so this half comes out opaque.
    half->Draw(p, QRect(5, 0, 5, 10), 0, 255);
    p.end();
    const QColor blended(image.pixel(2, 5));
    EXPECT_NEAR(blended.red(), 255, 1);
    // At about half alpha, the white ground's green of 255 mixed with the skin's 0 leaves about
    // 127, while red stays at 255.
    EXPECT_NEAR(blended.green(), 127, 2);
    EXPECT_EQ(image.pixel(7, 5), kStateColors[0]);
}

TEST_F(SkinTest, NinePatchKeepsCornersAndStretchesTheRest) {
    auto frame = Skin("skin_frame");
    ASSERT_TRUE(frame);
    QImage image = Canvas(30, 20);
    QPainter p(&image);
    // With edges 3 pixels wide, the centre of the 30 x 20 target runs from 3 to 26 across and from
    // 3 to 16 down.
    frame->Draw(p, QRect(0, 0, 30, 20), 0);
    p.end();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));  // the corner is copied, not stretched
    EXPECT_EQ(image.pixel(1, 0), black);
    EXPECT_EQ(image.pixel(2, 2), black);
    EXPECT_EQ(image.pixel(3, 3), white);
    EXPECT_EQ(image.pixel(26, 16), white);
    EXPECT_EQ(image.pixel(27, 10), black);  // right edge 3 pixels wide
    EXPECT_EQ(image.pixel(15, 17), black);  // bottom edge 3 pixels high
    EXPECT_EQ(image.pixel(29, 0), black);   // the top-right corner has no red pixel
    EXPECT_EQ(image.pixel(15, 10), white);

    // Smaller than its edges: the edges shrink in proportion and the centre goes.
    QImage small = Canvas(4, 4);
    QPainter ps(&small);
    // Two edges of 3 need 6 pixels and there are 4, so each shrinks to 2 and no room is left for
    // the centre.
    frame->Draw(ps, QRect(0, 0, 4, 4), 0);
    ps.end();
    EXPECT_EQ(small.pixel(0, 0), qRgb(255, 0, 0));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(small.pixel(i, i), black);
    }
}

TEST_F(SkinTest, ScrollBarPartsAndSizes) {
    auto v = std::dynamic_pointer_cast<SSkinScrollbar>(Skin("skin_vsb"));
    auto n = std::dynamic_pointer_cast<SSkinScrollbar>(Skin("skin_newsb"));
    ASSERT_TRUE(v && n);
    EXPECT_EQ(v->BarSize(true), 6);
    // This skin has no horizontal parts: the size is 0 and DrawPart below returns false for them.
    EXPECT_EQ(v->BarSize(false), 0);
    EXPECT_EQ(n->BarSize(false), 6);
    QImage image = Canvas(6, 40);
    QPainter p(&image);
    EXPECT_TRUE(v->DrawPart(p, QRect(0, 0, 6, 20), SSkinScrollbar::kRail, 1, true));
    EXPECT_TRUE(v->DrawPart(p, QRect(0, 20, 6, 20), SSkinScrollbar::kThumb, 1, true));
    // Aimed at the rail drawn above. The rail's grey is still found there afterwards, so a refused
    // part paints nothing.
    EXPECT_FALSE(v->DrawPart(p, QRect(0, 0, 6, 20), SSkinScrollbar::kThumb, 1, false));
    p.end();
    EXPECT_EQ(image.pixel(3, 10), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(3, 30), kStateColors[1]);
    QImage wide = Canvas(40, 6);
    QPainter pw(&wide);
    EXPECT_TRUE(n->DrawPart(pw, QRect(0, 0, 40, 6), SSkinScrollbar::kThumb, 2, false));
    pw.end();
    EXPECT_EQ(wide.pixel(20, 3), kStateColors[2]);
}

TEST_F(SkinTest, TableLeavesOutWhatCannotBeBuiltWithItsLine) {
    // Skin names are found whatever their case.
    EXPECT_TRUE(App().Skins().Find(QStringLiteral("SKIN_STATES")));
    EXPECT_FALSE(App().Skins().Find(QStringLiteral("skin_missing_image")));
    EXPECT_FALSE(App().Skins().Find(QStringLiteral("skin_bad_states")));
    EXPECT_FALSE(App().Skins().Find(QStringLiteral("skin_unknown_kind")));
    EXPECT_TRUE(Logged({"skin_missing_image", "values:skin line 13"})) << LogText();
    EXPECT_TRUE(Logged({"skin_bad_states", "states=\"lots\"", "line 14"}));
    EXPECT_TRUE(Logged({"skin_unknown_kind", "<gradient>", "line 15"}));
    EXPECT_EQ(App().Skins().Find(QStringLiteral("skin_newsb"))->Kind(),
              QStringLiteral("newScrollbar"));
    // The factory records which kind each kind is based on, so a newScrollbar can be used where a
    // scrollbar is asked for.
    EXPECT_TRUE(
        App().SkinFactory().IsClassOf(QStringLiteral("newScrollbar"), QStringLiteral("scrollbar")));
    EXPECT_TRUE(App().SkinFactory().IsClassOf(QStringLiteral("gif"), QStringLiteral("skinani")));
}

// A layout's own skin block is read each time its window is made (every message box): the same
// element read again is no second definition; another element of the same name is.
TEST_F(SkinTest, TheSameSkinElementReadAgainIsNoSecondDefinition) {
    SXmlDoc doc;
    ASSERT_TRUE(doc.ParseString(QStringLiteral(R"(<skin>
  <imglist name="skin_own_block" src="img:states" states="3"/>
</skin>)"),
                                QStringLiteral("own block")));
    const int before = App().Skins().Count();
    // Load returns the number of skins it added: 1 the first time, 0 when the same element is read
    // again.
    EXPECT_EQ(App().Skins().Load(doc, doc.Root(), App().SkinFactory(), App().Resources()), 1);
    // Cleared so that the count below covers the second load alone.
    ClearLog();
    EXPECT_EQ(App().Skins().Load(doc, doc.Root(), App().SkinFactory(), App().Resources()), 0);
    EXPECT_EQ(LogCount(), 0) << LogText();
    EXPECT_EQ(App().Skins().Count(), before + 1);

    SXmlDoc other;
    // The element has the same attributes as before; only the document name and the line differ, 3
    // instead of 2 because of the blank line. That is enough to make it a second definition.
    ASSERT_TRUE(other.ParseString(QStringLiteral(R"(<skin>

  <imglist name="skin_own_block" src="img:states" states="3"/>
</skin>)"),
                                  QStringLiteral("another block")));
    App().Skins().Load(other, other.Root(), App().SkinFactory(), App().Resources());
    EXPECT_TRUE(Logged({"skin_own_block", "defined twice"})) << LogText();
}

TEST_F(SkinTest, AnimationFramesAndThePlayer) {
    auto ani = std::dynamic_pointer_cast<SSkinAni>(Skin("skin_anim"));
    ASSERT_TRUE(ani);
    ASSERT_EQ(ani->GetStates(), 2);
    EXPECT_EQ(ani->FrameDelay(0), 50);
    EXPECT_EQ(ani->FrameDelay(1), 70);
    QImage image = Canvas(4, 2);
    QPainter p(&image);
    // For an animation the state number is the frame number, so both frames can be drawn side by
    // side.
    ani->Draw(p, QRect(0, 0, 2, 2), 0);
    ani->Draw(p, QRect(2, 0, 2, 2), 1);
    p.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 1), qRgb(0, 0, 255));

    SGifPlayer player;
    ASSERT_TRUE(player.SetAttribute(QStringLiteral("skin"), QStringLiteral("skin_anim"), true));
    EXPECT_EQ(player.GetDesiredSize(-1, -1), QSize(2, 2));
    // The player takes animation skins only; a plain image list is refused.
    EXPECT_FALSE(player.SetAttribute(QStringLiteral("skin"), QStringLiteral("skin_states"), true));
    player.resize(2, 2);
    player.show();
    // Reaching frame 1 shows that the player runs by itself, and coming back to 0 that it starts
    // over after the last frame.
    QTRY_COMPARE(player.CurrentFrame(), 1);
    QTRY_COMPARE(player.CurrentFrame(), 0);
}

// Controls pick the skin state from their window state.
TEST_F(SkinTest, ControlsDrawTheStateOfTheirWindowState) {
    SImageButton button;
    ASSERT_TRUE(button.SetAttribute(QStringLiteral("skin"), QStringLiteral("skin_states"), true));
    button.resize(10, 10);
    const struct {
        unsigned state;
        bool enabled;
        QRgb color;
    } cases[] = {{kStateNormal, true, kStateColors[0]},
                 {kStateHover, true, kStateColors[1]},
                 {kStateHover | kStatePushed, true, kStateColors[2]},
                 {kStateNormal, false, kStateColors[2]}};  // 3 states: disabled takes the last
    for (const auto& c : cases) {
        // The first argument sets bits and the second clears them. Clearing the rest of the low
        // four bits keeps the state of one row from leaking into the next: after the pushed row,
        // normal has to drop both hover and pushed.
        button.ModifyState(c.state, ~c.state & 0x0f);
        button.setEnabled(c.enabled);
        EXPECT_EQ(Render(&button).pixel(5, 5), c.color) << c.state;
    }

    SCheckBox check;
    ASSERT_TRUE(check.SetAttribute(QStringLiteral("skin"), QStringLiteral("skin_check"), true));
    check.resize(60, 12);
    // Checked comes from SetCheck and hover from ModifyState; the control has to combine the two
    // into one state number.
    check.SetCheck(true);
    check.ModifyState(kStateHover, 0);
    // checked + hover is state 5; the box is 24 x 12 at the left.
    EXPECT_EQ(check.BoxRect(), QRect(0, 0, 24, 12));
    EXPECT_EQ(Render(&check).pixel(10, 6), qRgb(150, 0, 0));
}

}  // namespace
}  // namespace qv7::test
