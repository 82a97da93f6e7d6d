// Hover follows the pointer also where enter and leave events do not come: after a popup or a
// modal window held the mouse, and for controls made or destroyed under a resting pointer.
#include "ToolkitFixture.h"

#include "toolkit/HostWnd.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <memory>

namespace qv7::test {
namespace {

class HoverTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        SXmlDoc doc;
        ASSERT_TRUE(doc.ParseString(QStringLiteral(R"(<SOUI width="200" height="100">
  <root>
    <window name="page" pos="0,0,-0,-0">
      <button name="first" pos="10,10" size="80,30">First</button>
      <button name="second" pos="110,10" size="80,30">Second</button>
    </window>
  </root>
</SOUI>)"),
                                    QStringLiteral("hover test")));
        ASSERT_TRUE(host_.CreateFromDoc(doc));
        host_.Move(QPoint(100, 100));
        host_.ShowWindow(sw::kShowNormal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.Widget()));
        first_ = host_.FindChildByName(QStringLiteral("first"));
        second_ = host_.FindChildByName(QStringLiteral("second"));
        ASSERT_TRUE(first_ && second_);
    }
    void TearDown() override {
        host_.DestroyWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ToolkitTest::TearDown();
    }

    static bool Hovered(const SWindow* w) { return (w->GetState() & kStateHover) != 0; }
    // The pointer onto `w` with the events a real move gives, so that it is hovered.
    static void PointAt(SWindow* w) {
        QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
        QTest::mouseMove(w, QPoint(5, 5));
    }
    // Shows and closes a window of `kind` (a popup, or an application-modal window) away from
    // the host.
    void ShowAndClose(const QString& kind) {
        QWidget holder(nullptr, kind == u"popup" ? Qt::Popup : Qt::Window);
        if (kind == u"modal") {
            holder.setWindowModality(Qt::ApplicationModal);
        }
        holder.setGeometry(QRect(host_.ClientToScreen(QPoint(0, 200)), QSize(60, 40)));
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        holder.hide();
    }

    SHostWnd host_;
    SWindow* first_ = nullptr;
    SWindow* second_ = nullptr;
};

// On X11 the leave of a control goes to the popup or dialog that grabbed the pointer, and the
// control keeps its hover picture; the pointer then rests elsewhere, or on another control that
// never had its enter. Closing the window sets both right.
TEST_F(HoverTest, AWindowThatHeldThePointerLeavesNoStaleHover) {
    for (const QString& kind : {QStringLiteral("popup"), QStringLiteral("modal")}) {
        SCOPED_TRACE(kind.toStdString());
        PointAt(second_);
        ASSERT_TRUE(Hovered(second_));
        // As X11 leaves it: the first button still believes itself hovered, the second, under
        // the pointer, was never told.
        second_->ModifyState(0, kStateHover);
        first_->ModifyState(kStateHover, 0);
        ShowAndClose(kind);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Hovered(second_) && !Hovered(first_); }, 2000));
        QTest::mouseMove(second_, QPoint(-50, 50));
    }
}

TEST_F(HoverTest, ControlsMadeOrDestroyedUnderTheRestingPointerFollowIt) {
    SWindow* page = host_.FindChildByName(QStringLiteral("page"));
    ASSERT_TRUE(page);
    PointAt(first_);
    ASSERT_TRUE(Hovered(first_));
    // The page is rebuilt: the old button goes, a new one takes its place under the pointer.
    page->DestroyChild(first_);
    SWindow* made = page->CreateChildren(
        QStringLiteral(R"(<button name="made" pos="10,10" size="80,30">Made</button>)"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Hovered(made); }, 2000));
    // A button made elsewhere is not hovered; the page itself still is.
    SWindow* beside = page->CreateChildren(
        QStringLiteral(R"(<button name="beside" pos="10,50" size="80,30">Beside</button>)"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Hovered(beside));
    EXPECT_TRUE(Hovered(page));
}

}  // namespace
}  // namespace qv7::test
