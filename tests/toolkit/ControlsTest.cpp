// The toolkit's controls: slider, progress, tabs, scroll view, edit limit, list and combo box,
// radio groups.
#include "ToolkitFixture.h"

#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/ListBox.h"
#include "toolkit/Progress.h"
#include "toolkit/RichEdit.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Static.h"
#include "toolkit/TabCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace qv7::test {
namespace {

// Gives each test its own 400 by 300 root, to which the controls are added from markup, so the
// positions in the checks are relative to a known parent.
class ControlsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
        m_root.setGeometry(0, 0, 400, 300);
    }
    // Builds a control from markup under m_root and lays the root out, so its geometry can be
    // checked as soon as this returns. Markup that yields another class records a failure and
    // returns null instead of ending the test, because a gtest ASSERT can't be used in a function
    // that returns a value. A test that goes on to use the pointer should therefore assert it
    // first.
    template <class T>
    T* Make(const char* markup) {
        SWindow* w = m_root.CreateChildren(QString::fromUtf8(markup));
        m_root.UpdateChildrenPosition();
        auto* t = qobject_cast<T*>(w);
        EXPECT_NE(t, nullptr) << markup;
        return t;
    }
    // Records the values of the slider position events a control raises.
    static std::vector<int>* Positions(SWindow* w) {
        // The vector is on the heap because the handler keeps writing to it after this function
        // has returned. The caller owns it and must keep it alive while the slider can still raise
        // events.
        auto* out = new std::vector<int>();
        w->SubscribeEvent(kEvtSliderPos, [out](SEvent& e) {
            out->push_back(static_cast<EventSliderPos&>(e).pos);
            return true;
        });
        return out;
    }
    SWindow m_root;
};

TEST_F(ControlsTest, SliderMapsClicksAndDragsToValues) {
    auto* slider = Make<SSliderBar>(
        R"(<sliderbar pos="0,0" size="250,14" min="0" max="100" value="0" thumbSkin="skin_thumb"/>)");
    ASSERT_NE(slider, nullptr);
    // Taking the vector into a unique_ptr here is what frees it at the end of the test.
    std::unique_ptr<std::vector<int>> events(Positions(slider));
    // Rail [7, 243): 236 pixels; 78 pixels in gives 101 x 78 / 236 = 33.
    EXPECT_EQ(slider->GetPartRect(SSliderBar::kPartRail), QRect(7, 0, 236, 14));
    // The press and release at one spot must raise a single event between them, which the size
    // check below pins down. The range 0 to 100 has 101 values, hence the factor 101.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(7 + 78, 7));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(7 + 78, 7));
    EXPECT_EQ(slider->GetValue(), 33);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->back(), 33);
    // The thumb sits at E = (250 - 15) x 33 / 100 = 77; the filled part ends at its centre.
    const QRect thumb = slider->GetPartRect(SSliderBar::kPartThumb);
    EXPECT_EQ(thumb, QRect(77, 0, 15, 15));
    // The filled part starts at the rail's 7 and is 77 wide, so it ends at 84, the centre of a
    // thumb spanning 77 to 91. QRect::right() is left + width - 1, which is why 1 is added in the
    // next check.
    EXPECT_EQ(slider->GetPartRect(SSliderBar::kPartFilled), QRect(7, 0, 77, 14));
    EXPECT_EQ(slider->GetPartRect(SSliderBar::kPartFilled).right() + 1, thumb.center().x());
    // Drag the thumb 24 pixels: + 101 x 24 / 236 = +10.
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb.center());
    // A move event names no button as its cause but passes the left one as held, which is what
    // makes it a drag. It starts from the thumb's centre, so the value changes by the distance
    // moved, from 33 to 43, and does not jump first.
    QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center() + QPoint(24, 0)),
                     slider->mapToGlobal(QPointF(thumb.center() + QPoint(24, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb.center() + QPoint(24, 0));
    EXPECT_EQ(slider->GetValue(), 43);
    EXPECT_EQ(events->back(), 43);
    // Code raises nothing and clamps.
    const size_t before = events->size();
    slider->SetValue(500);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(events->size(), before);
    // At the maximum the filled part ends at the thumb's centre, E + H = 235 + 7.
    EXPECT_EQ(slider->GetPartRect(SSliderBar::kPartFilled).right() + 1, 242);
    // A range whose ends are equal is refused, as it leaves no span to map pixels to.
    EXPECT_FALSE(slider->SetRange(5, 5));
    // IsClass also answers to the name of a base class: the slider counts as a progress control.
    EXPECT_TRUE(slider->IsClass(QStringLiteral("progress")));
}

TEST_F(ControlsTest, ProgressFillsItsShare) {
    auto* bar = Make<SProgress>(R"(<progress pos="0,0" size="200,3" min="0" max="100"/>)");
    bar->SetValue(50);
    EXPECT_EQ(bar->GetValue(), 50);
    // Values below the minimum are clamped, not refused: -5 becomes 0.
    bar->SetValue(-5);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_TRUE(bar->SetRange(0, 3000));
    bar->SetValue(750);
    auto* vertical =
        Make<SProgress>(R"(<progress pos="0,10" size="10,100" vertical="1" value="25"/>)");
    EXPECT_EQ(vertical->GetValue(), 25);
    QImage image = Render(vertical);
    // Bottom quarter filled (bar colour), top not.
    EXPECT_NE(image.pixel(5, 95), image.pixel(5, 5));
    // The bar is 100 pixels high, so a value of 25 puts the edge at row 75. Rows 80 and 95 lie in
    // the filled part, and rows 70 and 5 above it.
    EXPECT_EQ(image.pixel(5, 80), image.pixel(5, 95));
    EXPECT_EQ(image.pixel(5, 70), image.pixel(5, 5));
}

TEST_F(ControlsTest, TabsSelectPagesAndReportIt) {
    auto* tabs = Make<STabCtrl>(R"(<tabctrl pos="0,0" size="300,200" tabWidth="64" tabHeight="24"
        tabInterSize="1" tabPos="5" curSel="1">
          <page title="a"><window name="in_a" pos="0,0,-0,-0"/></page>
          <page title="b"/><page title="c"/><bogus/></tabctrl>)");
    ASSERT_NE(tabs, nullptr);
    // The unknown <bogus> child is logged and skipped without becoming a page, so the count is
    // three.
    EXPECT_EQ(tabs->GetItemCount(), 3);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_TRUE(tabs->GetItem(0)->isHidden());
    EXPECT_FALSE(tabs->GetItem(1)->isHidden());
    // A header starts at tabPos plus its index times width and gap together: 5 + 2 x (64 + 1) =
    // 135.
    EXPECT_EQ(tabs->HeaderRect(2), QRect(5 + 2 * 65, 0, 64, 24));
    // Page 0 is hidden but still laid out: it has the full width and the height left below the
    // headers, 200 - 24 = 176. Its child is placed relative to the page, so it starts at 0, not at
    // 24.
    EXPECT_EQ(tabs->GetItem(0)->geometry(), QRect(0, 24, 300, 176));
    EXPECT_EQ(tabs->FindChildByName(QStringLiteral("in_a"))->geometry(), QRect(0, 0, 300, 176));
    std::vector<int> changes;
    tabs->SubscribeEvent(kEvtTabSelChanged, [&](SEvent& e) {
        changes.push_back(static_cast<EventTabSelChanged&>(e).newSel);
        return true;
    });
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->HeaderRect(2).center());
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    // The first header starts at x = 5, so x = 2 hits none and the selection must stay.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(2, 2));  // left of the first header
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_TRUE(Logged({"<bogus> inside <tabctrl>"}));

    // Two numbers in tabPos shift the headers both right and down. With no tabWidth or tabHeight
    // in the markup the header measures 70 by 38.
    auto* shifted = Make<STabCtrl>(R"(<tabctrl pos="0,0" size="100,60" tabPos="3,2">
        <page/></tabctrl>)");
    EXPECT_EQ(shifted->HeaderRect(0), QRect(3, 2, 70, 38));

    // A tabHeight of 0 means no header strip, so the page area is the whole control. Pages can
    // still be switched from code, and an index past the last page is refused.
    auto* bare = Make<STabCtrl>(R"(<tabctrl pos="0,0" size="100,60" tabHeight="0">
        <page/><page/></tabctrl>)");
    EXPECT_EQ(bare->PageArea(), QRect(0, 0, 100, 60));
    EXPECT_TRUE(bare->SetCurSel(1));
    EXPECT_FALSE(bare->SetCurSel(2));
    // Inserting in front moves the later pages up by one, so the selected index has to go from 1
    // to 2 to name the same page.
    STabPage* added = bare->InsertItem(QStringLiteral("new"), 0);
    EXPECT_EQ(bare->GetItem(0), added);
    EXPECT_EQ(bare->GetCurSel(), 2);  // the shown page stays shown
}

TEST_F(ControlsTest, ScrollViewGrowsWithItsContentAndScrolls) {
    auto* view = Make<SScrollView>(R"(<scrollview pos="0,0" size="200,100" sbSkin="skin_vsb"
        scrollSpeed="55"><window name="a" pos="0,0" size="-2,60"/>
        <window name="b" pos="0,[0" size="50,60"/><window name="c" pos="0,[0" size="50,60"/>
        </scrollview>)");
    ASSERT_NE(view, nullptr);
    view->UpdateChildrenPosition();
    // Three rows of 60 make 180, more than the 100 in view, so a scroll bar appears and takes 6 of
    // the 200 pixels of width.
    EXPECT_EQ(view->GetViewSize(), QSize(194, 180));
    EXPECT_EQ(view->VisibleRect(), QRect(0, 0, 194, 100));
    SWindow* a = view->FindChildByName(QStringLiteral("a"));
    SWindow* c = view->FindChildByName(QStringLiteral("c"));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 194, 60));  // -2 spans the view, not the scroll bar
    // A delta of -120 is one wheel notch down, which scrolls by the scrollSpeed of 55.
    QWheelEvent down(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    EXPECT_EQ(view->GetViewOrigin(), QPoint(0, 55));
    // Scrolling moves the children themselves: the third row, laid out at 120, now sits at 65.
    EXPECT_EQ(c->geometry().topLeft(), QPoint(0, 120 - 55));
    view->SetViewOrigin(QPoint(0, 1000));
    // The origin is clamped to content height less visible height, 180 - 100 = 80.
    EXPECT_EQ(view->GetViewOrigin(), QPoint(0, 80));
    // Less content: the origin comes back inside the smaller view.
    view->DestroyChild(c);
    view->UpdateChildrenPosition();
    // Two rows make 120, so the largest origin falls to 20 and the old 80 is pulled back to it.
    EXPECT_EQ(view->GetViewSize(), QSize(194, 120));
    EXPECT_EQ(view->GetViewOrigin(), QPoint(0, 20));
    view->DestroyChild(view->FindChildByName(QStringLiteral("b")));
    view->UpdateChildrenPosition();
    // One row of 60 fits, so the bar goes and the full width returns. The view size doesn't drop
    // below the control's own 200 by 100, which leaves nothing to scroll.
    EXPECT_EQ(view->GetViewSize(), QSize(200, 100));
    EXPECT_EQ(view->VisibleRect(), QRect(0, 0, 200, 100));
    EXPECT_EQ(view->GetViewOrigin(), QPoint(0, 0));
}

TEST_F(ControlsTest, ScrollViewShowsOnlyTheChildrenInView) {
    // Rows of 40 in a view of 100: the rows that reach into it show, the rest wait hidden,
    // keeping their place. "kept" is hidden by the program and stays hidden when it comes into
    // view, until the program shows it.
    auto* view = Make<SScrollView>(R"(<scrollview pos="0,0" size="200,100" scrollSpeed="40">
        <window name="r0" pos="0,0" size="50,40"/><window name="r1" pos="0,[0" size="50,40"/>
        <window name="r2" pos="0,[0" size="50,40"/><window name="r3" pos="0,[0" size="50,40"/>
        <window name="kept" pos="0,[0" size="50,40" display="0"/>
        <window name="r5" pos="0,[0" size="50,40"/></scrollview>)");
    ASSERT_NE(view, nullptr);
    SWindow* kept = view->FindChildByName(QStringLiteral("kept"));
    ASSERT_NE(kept, nullptr);
    // Hiding through SetVisible records the program's wish, which the view has to keep apart from
    // its own hiding of rows that are out of view.
    kept->SetVisible(false);
    view->UpdateChildrenPosition();
    // Lists the children not hidden, in child order. isHidden is asked because isVisible would
    // also be false for a row whose parents have not been shown.
    const auto shown = [view] {
        QStringList names;
        for (SWindow* c : view->GetChildWindows()) {
            if (!c->isHidden()) {
                names << c->GetName();
            }
        }
        return names.join(u' ');
    };
    // The rows start at 0, 40 and 80; r2 spans 80 to 120 and counts as in view though part of it
    // is below the edge.
    EXPECT_EQ(shown(), QStringLiteral("r0 r1 r2"));
    // Five rows that take room, 5 x 40 = 200.
    EXPECT_EQ(view->GetViewSize().height(), 200);  // the hidden display="0" row takes no room
    SWindow* r5 = view->FindChildByName(QStringLiteral("r5"));
    EXPECT_EQ(r5->geometry(), QRect(0, 160, 50, 40));  // placed while out of view
    // TakesRoom tells the two kinds of hiding apart: r5 is hidden by the view but keeps its place
    // in the layout.
    EXPECT_TRUE(r5->TakesRoom());
    view->SetViewOrigin(QPoint(0, 100));
    // The view now covers 100 to 200: the end of r2 (80 to 120), r3, and r5 at 160, which appears
    // at 160 - 100 = 60.
    EXPECT_EQ(shown(), QStringLiteral("r2 r3 r5"));
    EXPECT_EQ(r5->geometry(), QRect(0, 60, 50, 40));
    kept->SetVisible(true);  // the program shows it again: it takes its room from now on
    // The layout has to run before the origin is set. It adds the row and raises the height to
    // 240, and with it the largest origin from 100 to 140.
    view->UpdateChildrenPosition();
    view->SetViewOrigin(QPoint(0, 140));
    EXPECT_EQ(shown(), QStringLiteral("r3 kept r5"));
}

TEST_F(ControlsTest, EditLimitStopsTypingButKeepsALongerInitialText) {
    auto* edit =
        Make<SRichEdit>(R"(<richedit pos="0,0" size="200,30" maxBuf="5" inset="10,5,10,5"/>)");
    ASSERT_NE(edit, nullptr);
    int changes = 0;
    edit->SubscribeEvent(kEvtTextChanged, [&](SEvent&) {
        ++changes;
        return true;
    });
    QLineEdit* line = edit->Editor();
    // The inset is taken from both sides: 200 - 10 - 10 = 180 wide and 30 - 5 - 5 = 20 high.
    EXPECT_EQ(line->geometry(), QRect(10, 5, 180, 20));
    edit->SetWindowText(QStringLiteral("abc"));
    line->setCursorPosition(3);
    QTest::keyClicks(line, QStringLiteral("defg"));
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("abcde"));
    // Only the accepted letters, d and e, raise an event; setting the text from code and the
    // refused f and g do not.
    EXPECT_EQ(changes, 2);
    // maxBuf holds back typing, not SetWindowText. A text already over the limit is kept whole,
    // takes no further letters and can still be shortened.
    edit->SetWindowText(QStringLiteral("1234567"));
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("1234567"));
    QTest::keyClicks(line, QStringLiteral("8"));
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("1234567"));
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("123456"));
    // A paste is cut to what fits.
    edit->SetWindowText(QStringLiteral("abcd"));
    // With four of five places used there is room for one character, so the paste adds X and drops
    // YZ.
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    line->paste();
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("abcdX"));
    // A maximum of -1 lifts the limit, so the same paste now goes in whole.
    edit->SetMaxLength(-1);
    line->paste();
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("abcdXXYZ"));
    // An end of -1 selects up to the end of the text.
    edit->SetSel(0, -1);
    EXPECT_EQ(line->selectedText(), QStringLiteral("abcdXXYZ"));
    // Not translated: an input holds what was put there.
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:en")));
    edit->SetWindowText(QStringLiteral("自定义"));
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("自定义"));
}

TEST_F(ControlsTest, ComboAndListBoxes) {
    auto* combo = Make<SComboBox>(R"(<combobox pos="0,0" size="120,24" curSel="1" dropHeight="100">
        <liststyle itemHeight="18"/>
        <items><item text="one"/><item text="two" data="2"/><item>three</item>
               <item text="bad" data="x"/></items></combobox>)");
    ASSERT_NE(combo, nullptr);
    // The item whose data is not a number is logged and left out, so three of the four remain and
    // the indexes have no gap.
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetWindowText(), QStringLiteral("two"));
    EXPECT_EQ(combo->GetListBox()->ItemHeight(), 18);
    EXPECT_EQ(combo->GetListBox()->GetItemData(1), 2);
    EXPECT_EQ(combo->GetListBox()->GetID(), -200);
    EXPECT_TRUE(combo->IsClass(QStringLiteral("combobase")));
    EXPECT_TRUE(Logged({"list item with bad icon or data"}));
    // The subscription comes after creation, so the initial curSel is not among the picks.
    std::vector<int> picks;
    combo->SubscribeEvent(kEvtSelChanged, [&](SEvent& e) {
        picks.push_back(static_cast<EventSelChanged&>(e).newSel);
        return true;
    });
    combo->DropDown();
    ASSERT_TRUE(combo->IsDroppedDown());
    SListBox* list = combo->GetListBox();
    // Rows are 18 high, so y = 2 x 18 + 9 = 45 is the middle of the third one. Picking it closes
    // the list, changes the text and raises one event.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 2 * 18 + 9));
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_EQ(combo->GetWindowText(), QStringLiteral("three"));
    EXPECT_FALSE(combo->SetCurSel(7));

    SListBox box;
    box.resize(100, 40);
    for (int i = 0; i < 5; ++i) {
        box.AddString(QStringLiteral("item %1").arg(i), 0, i * 10);
    }
    // The last argument is the row to insert at, and the return value is the row given; without it
    // the strings above were appended.
    EXPECT_EQ(box.AddString(QStringLiteral("first"), 0, 99, 0), 0);
    // With "first" on top, row 3 is "item 2". Deleting row 0 moves it to row 2, and the selection
    // must follow the item and not the number.
    EXPECT_TRUE(box.SetCurSel(3));
    EXPECT_TRUE(box.DeleteString(0));
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(box.GetText(2), QStringLiteral("item 2"));
    // HitTest works on what is scrolled into view, so the top row is brought back before points
    // are tested. A point to the right of the 100 pixel wide box gives -1.
    box.EnsureVisible(0);
    EXPECT_EQ(box.HitTest(QPoint(5, 25)), 1);
    EXPECT_EQ(box.HitTest(QPoint(500, 5)), -1);
}

TEST_F(ControlsTest, RadiosOfAGroupExcludeEachOther) {
    SWindow* group = m_root.CreateChildren(QStringLiteral(R"(<window pos="0,0" size="200,50">
        <radio name="a" checked="1"/><radio name="b"/><radio name="c" group="other" checked="1"/>
        </window>)"));
    auto* a = group->FindChildByName2<SRadioBox>(QStringLiteral("a"));
    auto* b = group->FindChildByName2<SRadioBox>(QStringLiteral("b"));
    auto* c = group->FindChildByName2<SRadioBox>(QStringLiteral("c"));
    ASSERT_TRUE(a && b && c);
    m_root.UpdateChildrenPosition();
    // Radios a and b name no group and exclude each other, while c is in the group "other" and
    // must keep its check.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(b->IsChecked());  // a radio is not unchecked by clicking it again
}

TEST_F(ControlsTest, IconsFromIconAndImageResources) {
    // The control takes its size from its picture: iconSize for an icon, and the image's own 30 by
    // 10 for an image.
    auto* icon = Make<SIconWnd>(R"(<icon pos="0,0" src="ICON:ICON_TEST" iconSize="32"/>)");
    EXPECT_EQ(icon->geometry().size(), QSize(32, 32));
    auto* img = Make<SIconWnd>(R"(<icon pos="0,0" src="IMG:states"/>)");
    EXPECT_EQ(img->geometry().size(), QSize(30, 10));
    // An unknown icon is logged, but the control is still created; Make would record a failure
    // otherwise.
    Make<SIconWnd>(R"(<icon pos="0,0" src="ICON:NONE"/>)");
    EXPECT_TRUE(Logged({"src=\"ICON:NONE\""})) << LogText();
}

}  // namespace
}  // namespace qv7::test
