// The message box from its template: one, two or three buttons with their results, caption
// and text, a window that grows with the text, and the built-in template.
#include "ToolkitFixture.h"

#include "toolkit/HostDialog.h"
#include "toolkit/HostWnd.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TabCtrl.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace qv7::test {
namespace {

// Runs SMessageBox with a template of known names and sizes, and checks the returned id together
// with what the box showed. The call does not return until the box is closed, so each test first
// calls Inspect, which queues a look at the box and a press for the box's own event loop. What
// that look finds goes into a Seen, which the test compares after the call has returned. Set-up
// installs this template for each test; the last test replaces the application to see the box
// without one.
const char kTemplate[] = R"(<SOUI title="mesagebox" width="350" height="150" appWnd="0"
    frameSize="40,40,10,60" minSize="320,132" resizable="0" translucent="1" trCtx="messagebox">
  <style><class name="normalbtn" colorText="#385e8b" textMode="0x25"/></style>
  <buttonText ok="确定" cancel="取消" abort="中止" retry="重试" yes="是" no="否" ignore="忽略"/>
  <root skin="skin_frame">
    <window pos="5,3,-5,-7">
      <caption id="101" pos="0,0,-0,30">
        <text name="msgtitle" pos="11,9" colorText="#ffffff"/>
        <imgbtn id="2" skin="skin_states" pos="-38,0" tip="close"/>
      </caption>
      <window pos="0,30,-0,-0" colorBkgnd="#ffffff">
        <icon name="msgicon" pos="8,0" size="32,32" visible="0" display="0"/>
        <text name="msgtext" pos="[5,0" size="320,-1" maxWidth="320" multiLines="1"/>
        <tabctrl name="btnSwitch" pos="0,-60,-0,-0" tabHeight="0">
          <page><button name="button1st" pos="-100,10" size="89,41"/></page>
          <page><button name="button1st" pos="-100,10" size="89,41"/>
                <button name="button2nd" pos="-200,10" size="89,41"/></page>
          <page><button name="button1st" pos="-80,10" size="89,41"/>
                <button name="button2nd" pos="-160,10" size="89,41"/>
                <button name="button3rd" pos="-240,10" size="89,41"/></page>
        </tabctrl>
      </window>
    </window>
  </root>
</SOUI>)";

// Holds copies of the texts and the size, not pointers to the controls, so that it can be compared
// after the box has closed.
struct Seen {
    QStringList buttons;  // texts of the shown buttons, button1st first
    QString title;
    QString text;
    QSize size;
};

class MessageBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
        // A fatal failure in set-up keeps the test body from running, so no test goes on with a
        // template that was not accepted. The captions are Chinese, hence the UTF-8 conversion.
        ASSERT_TRUE(App().SetMsgBoxTemplateXml(QString::fromUtf8(kTemplate)));
    }
    // Looks at the box that comes up next, then clicks the button called `press` (or closes
    // the box when it is null).
    static void Inspect(Seen* seen, const char* press) {
        // The zero delay only queues the lambda; it runs once SMessageBox spins an event loop.
        // Inspect therefore has to come right before the call, and the Seen has to live until the
        // box is gone.
        QTimer::singleShot(0, [seen, press] {
            SHostWnd* box = nullptr;
            for (SHostWnd* h : SApplication::Instance()->Hosts()) {
                // The box is recognised as a visible host with an empty name. If several match,
                // the last one in the list is taken.
                if (h->Widget() && h->Widget()->isVisible() && h->Name().isEmpty()) {
                    box = h;
                }
            }
            ASSERT_NE(box, nullptr);
            // The same control names are looked up when no template is set, so the built-in
            // template has to carry them as well.
            seen->title = box->FindChildByName(QStringLiteral("msgtitle"))->GetWindowText();
            seen->text = box->FindChildByName(QStringLiteral("msgtext"))->GetWindowText();
            seen->size = box->Widget()->size();
            auto* sw = box->FindChildByName2<STabCtrl>(QStringLiteral("btnSwitch"));
            // Search from the selected page, not from the box: button1st occurs on all three pages
            // of the template, and only the current page holds the buttons on view.
            STabPage* page = sw->GetItem(sw->GetCurSel());
            for (const char* name : {"button1st", "button2nd", "button3rd"}) {
                // A page lacks the names it does not need, so the list is as long as the number of
                // buttons shown.
                if (SWindow* b = page->FindChildByName(QLatin1String(name))) {
                    seen->buttons << b->GetWindowText();
                }
            }
            if (!press) {
                box->Widget()->close();
                return;
            }
            SWindow* b = page->FindChildByName(QLatin1String(press));
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        });
    }
};

TEST_F(MessageBoxTest, ButtonSetsAndTheirResults) {
    // The first button lies furthest right and takes the last choice: for abort, retry, ignore it
    // shows ignore, and button3rd shows abort. A null press closes the window, which in these rows
    // gives the same result as button1st: ok, cancel or no.
    const struct {
        unsigned type;
        const char* press;
        int result;
        QStringList buttons;
    } cases[] = {
        {mb::kOk, "button1st", kIdOk, {QStringLiteral("确定")}},
        {mb::kOk, nullptr, kIdOk, {QStringLiteral("确定")}},
        {mb::kOkCancel, "button2nd", kIdOk, {QStringLiteral("取消"), QStringLiteral("确定")}},
        {mb::kOkCancel, "button1st", kIdCancel, {QStringLiteral("取消"), QStringLiteral("确定")}},
        {mb::kOkCancel, nullptr, kIdCancel, {QStringLiteral("取消"), QStringLiteral("确定")}},
        {mb::kYesNo, nullptr, kIdNo, {QStringLiteral("否"), QStringLiteral("是")}},
        {mb::kYesNoCancel,
         "button3rd",
         kIdYes,
         {QStringLiteral("取消"), QStringLiteral("否"), QStringLiteral("是")}},
        {mb::kAbortRetryIgnore,
         "button2nd",
         kIdRetry,
         {QStringLiteral("忽略"), QStringLiteral("重试"), QStringLiteral("中止")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Seen seen;
        Inspect(&seen, c.press);
        // The cast names the parent type, because a later test passes a null SHostWnd* to the same
        // function.
        EXPECT_EQ(SMessageBox(static_cast<QWidget*>(nullptr), QStringLiteral("未连接设备"),
                              QStringLiteral("提示"), c.type),
                  c.result);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.title, QStringLiteral("提示"));
        EXPECT_EQ(seen.text, QStringLiteral("未连接设备"));
        // A short text leaves the box at the width and height the template asks for.
        EXPECT_EQ(seen.size, QSize(350, 150));
    }
}

TEST_F(MessageBoxTest, TextsAreTranslatedAndTheWindowGrowsWithTheText) {
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:en")));
    Seen seen;
    Inspect(&seen, "button1st");
    EXPECT_EQ(SMessageBox(static_cast<SHostWnd*>(nullptr), QStringLiteral("未找到声音资源"),
                          QStringLiteral("提示"), mb::kOk),
              kIdOk);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(seen.title, QStringLiteral("Prompt"));
    EXPECT_EQ(seen.text, QStringLiteral("未找到声音资源"));  // no entry: as written

    Seen tall;
    Inspect(&tall, "button1st");
    // If a character is about 12 pixels wide, 400 of them need some 4800 pixels; with a maxWidth
    // of 320 that makes around fifteen lines, too many for a box 150 high.
    SMessageBox(static_cast<QWidget*>(nullptr), QString(400, QChar(u'长')), QStringLiteral("x"),
                mb::kOk);
    EXPECT_EQ(tall.size.width(), 350);
    EXPECT_GT(tall.size.height(), 150);
}

TEST_F(MessageBoxTest, WorksWithoutATemplate) {
    // A fresh application has no template until the program gives one.
    m_app.reset();
    // The old application was reset first, because make_unique would otherwise build the new one
    // while the old one still lived.
    m_app = std::make_unique<SApplication>(QStringList{FixturesDir(), m_images.path()});
    ASSERT_EQ(App().MsgBoxTemplate(), nullptr);
    Seen seen;
    Inspect(&seen, "button2nd");
    // Pressing button2nd gives ok here too, so the built-in template keeps the same button order.
    EXPECT_EQ(SMessageBox(static_cast<QWidget*>(nullptr), QStringLiteral("a"), QStringLiteral("b"),
                          mb::kOkCancel),
              kIdOk);
    EXPECT_EQ(seen.text, QStringLiteral("a"));
}

}  // namespace
}  // namespace qv7::test
