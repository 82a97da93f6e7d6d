// The dialogs as the user meets them: the name dialog with its refusal tips, the hotkey dialog
// with real key presses, the tip bubble, and the real effect menu choosing a command that opens
// the real name dialog.
#include "toolkit/Progress.h"
#include "ui/DlgInput.h"
#include "ui/EffectVolumeDlg.h"
#include "ui/InputHotKeyDlg.h"
#include "ui/PanelFixture.h"
#include "ui/TipWnd.h"
#include "ui/UiDriver.h"

#include "toolkit/HotKeyCtrl.h"
#include "toolkit/MessageBox.h"
#include "toolkit/RichEdit.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace qv7::test {
namespace {

// A hotkey code carries its modifiers in the upper 16 bits and the key in the lower 16. The bare
// 0x74 is F5 without a modifier, as the Caps Lock test below uses it.
constexpr uint32_t kCtrlF5 = (kModControl << 16) | 0x74;

// Clicks the middle of the named button. When the button is missing, the ASSERT leaves only this
// helper and the caller's steps go on with the dialog still open.
void ClickButton(SHostWnd& dlg, const char* name) {
    SWindow* button = dlg.FindChildByName(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button->width() / 2, button->height() / 2));
}

// Runs `steps` in the dialog's modal loop once the dialog shows, laid out; a dialog that is
// still open after them is ended with -5, so that a failed step cannot leave the test waiting.
int RunModal(SHostDialog& dlg, std::function<void()> steps) {
    // Has to be set up before DoModal, which does not return until the dialog has ended.
    WhenShown(
        [&dlg]() -> QWidget* {
            // Null means "not yet". The widget is tested before its visibility because the dialog
            // may not have one at this point.
            return dlg.IsModal() && dlg.Widget() && dlg.Widget()->isVisible() ? dlg.Widget()
                                                                              : nullptr;
        },
        [&dlg, steps](QWidget*) {
            dlg.UpdateLayout();
            steps();
            // A dialog that ended has left its loop by the time this runs.
            QTimer::singleShot(0, &dlg, [&dlg] {
                // Still modal here means that no step closed the dialog. The -5 then becomes the
                // result of DoModal, where the Enter test below expects it as proof that a refused
                // name kept the dialog open.
                if (dlg.IsModal()) {
                    dlg.EndDialog(-5);
                }
            });
        },
        [&dlg] { dlg.EndDialog(-5); });
    return dlg.DoModal(nullptr);
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { m_app = MakeToolkit(); }
    void TearDown() override {
        // The tip window and the windows waiting for deletion go while the application still
        // exists; m_app must be the last to go.
        DestroyTipWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }
    std::unique_ptr<SApplication> m_app;
};

TEST_F(DialogsTest, InputDialogRefusesWhatIsTooLongOrEmpty) {
    const QString thirty = QStringLiteral("123456789012345678901234567890");
    // The limit is 21 characters and the initial text has 30, so the first OK is refused before
    // anything is typed.
    SDlgInput dlg(thirty, 21);
    QString refusedLong;
    QString refusedLongShown;
    QString refusedEmpty;
    QString refusedTyped;
    QPoint tipCorner;
    QPoint anchor;
    int typed = 0;
    const int result = RunModal(dlg, [&] {
        auto* input = dlg.FindChildByName2<SRichEdit>(QStringLiteral("txt_input"));
        // A failed ASSERT in the steps leaves only this lambda. RunModal then ends the dialog, and
        // the checks after it still run on whatever was collected.
        ASSERT_TRUE(input);
        EXPECT_EQ(input->GetWindowText(), thirty) << "a longer initial text is shown whole";
        // The whole text starts out selected, so the first key typed would replace it.
        EXPECT_EQ(input->Editor()->selectedText(), thirty);
        EXPECT_EQ(dlg.FindChildByName(QStringLiteral("txt_title"))->GetWindowText(),
                  QStringLiteral("Modify Name"));
        SaveScreenshot(dlg.Widget()->grab().toImage(), QStringLiteral("input_dialog"));

        ClickButton(dlg, "btnOK");
        ASSERT_TRUE(dlg.IsModal()) << "too long: the dialog stays";
        ASSERT_TRUE(CTipWnd::Instance());
        // Text() gives the message before translation, while the control txt_tip holds the
        // translated one. This is why the two are compared with different strings below, both with
        // the limit 21 filled in.
        refusedLong = CTipWnd::Instance()->Text();
        refusedLongShown =
            CTipWnd::Instance()->FindChildByName(QStringLiteral("txt_tip"))->GetWindowText();
        const QRect tip = CTipWnd::Instance()->GetWindowRect();
        // QRect::bottom() is top + height - 1, so one is added to reach the edge: a bubble with
        // top 270 and height 30 has bottom 299 and its edge at 300.
        tipCorner = QPoint(tip.left(), tip.bottom() + 1);
        anchor = dlg.TipAnchor();
        SaveScreenshot(CTipWnd::Instance()->Widget()->grab().toImage(), QStringLiteral("tip"));

        input->Editor()->clear();
        QTest::keyClicks(input->Editor(), QStringLiteral(" \t  "));
        ClickButton(dlg, "btnOK");
        ASSERT_TRUE(dlg.IsModal()) << "only blanks: the dialog stays";
        // The bubble may be the one of the first refusal, used again. It is the changed text that
        // shows the second refusal took place.
        refusedEmpty = CTipWnd::Instance()->Text();

        input->Editor()->clear();
        QTest::keyClicks(input->Editor(), thirty);
        // Counted before OK is pressed, to show that the field takes all 30 characters and the
        // limit acts only on OK.
        typed = static_cast<int>(input->GetWindowText().size());
        // This refusal gives the same text as the first. Without removing the old bubble, the
        // check after the click would pass even if no new tip came up.
        DestroyTipWindow();
        ClickButton(dlg, "btnOK");
        ASSERT_TRUE(dlg.IsModal()) << "typed too long: the dialog stays";
        ASSERT_TRUE(CTipWnd::Instance());
        refusedTyped = CTipWnd::Instance()->Text();
        // 30 - 9 = 21, exactly the limit, which must be accepted.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(input->Editor(), Qt::Key_Backspace);
        }
        ClickButton(dlg, "btnOK");
    });
    EXPECT_EQ(refusedLong, QStringLiteral("输入的字符个数大于21！"));
    EXPECT_EQ(refusedLongShown,
              QStringLiteral("The number of characters entered is greater than 21 !"));
    EXPECT_EQ(tipCorner, anchor) << "the bubble's bottom-left corner is at the anchor";
    EXPECT_EQ(refusedEmpty, QStringLiteral("输入文本不能为空！"));
    EXPECT_EQ(typed, 30) << "what is typed is never cut without a word";
    EXPECT_EQ(refusedTyped, refusedLong);
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dlg.Text(), thirty.left(21));
}

TEST_F(DialogsTest, InputDialogAcceptsTrimmedTextAndCancels) {
    struct Case {
        const char* name;
        const char* button;
        int result;
    };
    // The close button counts as Cancel. The text is checked only after OK, where the blanks and
    // the tab around it must be gone.
    for (const Case c : {Case{"ok", "btnOK", kIdOk}, Case{"cancel", "btnCancel", kIdCancel},
                         Case{"close", "btn_close", kIdCancel}}) {
        SCOPED_TRACE(c.name);
        SDlgInput dlg(QStringLiteral("  Drum roll \t"), 21);
        EXPECT_EQ(RunModal(dlg, [&] { ClickButton(dlg, c.button); }), c.result);
        if (c.result == kIdOk) {
            EXPECT_EQ(dlg.Text(), QStringLiteral("Drum roll"));
        }
    }
}

TEST_F(DialogsTest, HotKeyDialogCapturesKeys) {
    struct Case {
        const char* name;
        uint32_t initial;
        std::function<void(SHotKeyCtrl*)> press;
        const char* button;
        int result;
        uint32_t code;
        const char* text;
    };
    // Codes 97 and 98 are the keypad's 1 and 2. An emptied field is a valid answer to OK and gives
    // code 0. In the last case Ctrl+F5 is pressed but then cancelled, so the code stays at the
    // initial 97 while HotKeyText() is empty.
    const Case cases[] = {
        {"ctrl+f5", 97, [](SHotKeyCtrl* c) { QTest::keyClick(c, Qt::Key_F5, Qt::ControlModifier); },
         "btnOK", kIdOk, kCtrlF5, "Ctrl+F5"},
        {"keypad 2 replaces", 0,
         [](SHotKeyCtrl* c) { QTest::keyClick(c, Qt::Key_2, Qt::KeypadModifier); }, "btnOK", kIdOk,
         98, "Num 2"},
        {"backspace empties: no hotkey", 97,
         [](SHotKeyCtrl* c) { QTest::keyClick(c, Qt::Key_Backspace); }, "btnOK", kIdOk, 0, ""},
        {"untouched", 97, [](SHotKeyCtrl*) {}, "btnOK", kIdOk, 97, "Num 1"},
        {"cancel", 97, [](SHotKeyCtrl* c) { QTest::keyClick(c, Qt::Key_F5, Qt::ControlModifier); },
         "btnCancel", kIdCancel, 97, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SInputHotKeyDlg dlg(c.initial);
        QString shownAtStart;
        const int result = RunModal(dlg, [&] {
            auto* ctrl = dlg.FindChildByName2<SHotKeyCtrl>(QStringLiteral("txt_hotkey_input"));
            ASSERT_TRUE(ctrl);
            // Read before the key press, which changes what the control shows.
            shownAtStart = ctrl->DisplayText();
            c.press(ctrl);
            if (c.initial == 97 && std::string(c.name) == "ctrl+f5") {
                SaveScreenshot(dlg.Widget()->grab().toImage(), QStringLiteral("hotkey_dialog"));
            }
            ClickButton(dlg, c.button);
        });
        // Code 0 is shown as "None" in the control, whereas HotKeyText() gives an empty string for
        // it.
        EXPECT_EQ(shownAtStart, c.initial == 97 ? QStringLiteral("Num 1") : QStringLiteral("None"));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dlg.Code(), c.code);
        EXPECT_EQ(dlg.HotKeyText(), QString::fromUtf8(c.text));
    }
}

// The volume dialog opens at the effect's volume on the program's slider (0 to 200 %), shows
// the value beside it, plays the effect at the slider's volume from its try button and gives the
// slider's volume after OK; Cancel changes nothing.
TEST_F(DialogsTest, EffectVolumeDialogTriesAndGivesTheSlidersVolume) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Collects the volume of each try. It lives outside the dialog, so it can still be read
        // after the loop has ended.
        std::vector<int> tried;
        SEffectVolumeDlg dlg(QStringLiteral("Drum roll"), 150,
                             [&](int volume) { tried.push_back(volume); });
        QString shown;
        const int result = RunModal(dlg, [&] {
            auto* slider = dlg.FindChildByName2<SProgress>(QStringLiteral("slider_effect_volume"));
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->GetValue(), 150);
            // The first try comes before the slider moves and must play at the initial 150.
            ClickButton(dlg, "btn_try_effect");
            // A click at the rail's far end: the whole range, 200 %. (The mouse, not a key: the
            // keys need the focus shown, which an inactive offscreen window may not have yet.)
            QTest::mouseClick(slider, Qt::LeftButton, {},
                              QPoint(slider->width() - 1, slider->height() / 2));
            shown = dlg.FindChildByName(QStringLiteral("txt_effect_volume"))->GetWindowText();
            // The second try uses the slider's new value without waiting for OK, so both runs must
            // record 150 and then 200.
            ClickButton(dlg, "btn_try_effect");
            if (ok) {
                SaveScreenshot(dlg.Widget()->grab().toImage(), QStringLiteral("volume_dialog"));
            }
            ClickButton(dlg, ok ? "btnOK" : "btnCancel");
        });
        EXPECT_EQ(result, ok ? kIdOk : kIdCancel);
        EXPECT_EQ(tried, (std::vector<int>{150, 200}));
        EXPECT_EQ(shown, QStringLiteral("200%"));
        // After Cancel only the result is checked; what Volume() gives then is left open.
        if (ok) {
            EXPECT_EQ(dlg.Volume(), 200);
        }
    }
}

// Enter accepts and Escape cancels in both dialogs, from the field the dialog opens in; in the
// name dialog a refused name keeps it open for Enter as for OK.
TEST_F(DialogsTest, EnterAcceptsAndEscapeCancels) {
    struct Case {
        const char* name;
        bool hotkey;
        const char* initial;
        Qt::Key key;
        int result;
    };
    // The -5 is what RunModal returns for a dialog that is still open after its steps. The initial
    // text counts only for the name dialog; the hotkey dialog starts from kCtrlF5 in both of its
    // cases.
    const Case cases[] = {
        {"name: Enter", false, "Drum roll", Qt::Key_Return, kIdOk},
        {"name: keypad Enter", false, "Drum roll", Qt::Key_Enter, kIdOk},
        {"name: Escape", false, "Drum roll", Qt::Key_Escape, kIdCancel},
        {"name: Enter on an empty name stays", false, "  ", Qt::Key_Return, -5},
        {"hotkey: Enter", true, "", Qt::Key_Return, kIdOk},
        {"hotkey: Escape", true, "", Qt::Key_Escape, kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dialogs are held through their common base so that they share the steps. The cast
        // to SInputHotKeyDlg below is valid only where c.hotkey is true.
        std::unique_ptr<SHostDialog> dlg;
        if (c.hotkey) {
            dlg = std::make_unique<SInputHotKeyDlg>(kCtrlF5);
        } else {
            dlg = std::make_unique<SDlgInput>(QString::fromUtf8(c.initial), 21);
        }
        const int result = RunModal(*dlg, [&] {
            // The dialog's own focus, whether or not the desktop has activated it yet.
            QWidget* focus = dlg->Widget()->focusWidget();
            ASSERT_TRUE(focus) << "nothing has the focus";
            QTest::keyClick(focus, c.key);
        });
        EXPECT_EQ(result, c.result);
        if (c.hotkey && result == kIdOk) {
            EXPECT_EQ(static_cast<SInputHotKeyDlg&>(*dlg).Code(), kCtrlF5)
                << "Enter is no hotkey: the code stays";
        }
        // The refused empty name can leave a bubble behind, which must not reach the next case.
        DestroyTipWindow();
    }
}

// Tab goes through the name dialog as it is drawn: the field, then Cancel, then OK; adding gives
// the dialog its own title.
TEST_F(DialogsTest, NameDialogTabOrderAndTitleOfAnAdd) {
    SDlgInput dlg(QStringLiteral("Drum roll"), 21, QString::fromUtf8(kAddCustomTitle));
    QStringList order;
    QString title;
    // No step closes the dialog, so it ends with -5 and the result is not looked at.
    RunModal(dlg, [&] {
        title = dlg.FindChildByName(QStringLiteral("txt_title"))->GetWindowText();
        // The focus is noted before each Tab, so three rounds give the starting field and the two
        // stops after it. Where the third Tab leads is not checked.
        for (int i = 0; i < 3; ++i) {
            QWidget* focus = dlg.Widget()->focusWidget();
            ASSERT_TRUE(focus);
            // The focus can sit on an inner widget, such as the editor inside the text field.
            // Climbing to the nearest SWindow with a name gives the control the layout knows.
            for (QWidget* w = focus; w; w = w->parentWidget()) {
                if (auto* s = qobject_cast<SWindow*>(w); s && !s->GetName().isEmpty()) {
                    order << s->GetName();
                    break;
                }
            }
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    });
    EXPECT_EQ(title, QStringLiteral("Add custom effect"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("txt_input"), QStringLiteral("btnCancel"),
                                  QStringLiteral("btnOK")}));
}

TEST_F(DialogsTest, HotKeyDialogRefusesAKeyTheDesktopCannotTake) {
    const uint32_t capsLock = 0x14;
    const uint32_t f5 = 0x74;
    std::vector<uint32_t> asked;
    // A text returned here refuses the key and becomes the tip; an empty string accepts it.
    SInputHotKeyDlg dlg(97, [&](uint32_t code) {
        asked.push_back(code);
        return code == capsLock ? QStringLiteral("Caps Lock cannot be a hotkey") : QString();
    });
    bool stayedOpen = false;
    QString tip;
    const int result = RunModal(dlg, [&] {
        auto* ctrl = dlg.FindChildByName2<SHotKeyCtrl>(QStringLiteral("txt_hotkey_input"));
        ASSERT_TRUE(ctrl);
        QTest::keyClick(ctrl, Qt::Key_CapsLock);
        ClickButton(dlg, "btnOK");
        stayedOpen = dlg.IsVisible();
        // Without a bubble the text stays empty, so the test fails at the comparison below instead
        // of crashing on a null pointer.
        tip = CTipWnd::Instance() ? CTipWnd::Instance()->Text() : QString();
        QTest::keyClick(ctrl, Qt::Key_F5);
        ClickButton(dlg, "btnOK");
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(tip, QStringLiteral("Caps Lock cannot be a hotkey"));
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dlg.Code(), f5);
    // The question is put once for each OK, with the code held at that moment. Neither the initial
    // 97 nor a key press by itself asks.
    EXPECT_EQ(asked, (std::vector<uint32_t>{capsLock, f5}));
    DestroyTipWindow();
}

// The program's message box in the board's look: its mark shows beside the text, which is centred,
// and Escape answers a question with No.
TEST_F(DialogsTest, MessageBoxShowsTheMarkBesideCentredText) {
    bool iconShown = false;
    bool centred = false;
    // SMessageBox creates its window itself and returns only with the answer, so the box has to be
    // found as the active modal widget, by steps set up beforehand.
    WhenShown(
        [] { return QApplication::activeModalWidget(); },
        [&](QWidget* box) {
            SHostWnd* host = SHostWnd::FromWidget(box);
            ASSERT_TRUE(host);
            host->UpdateLayout();
            SWindow* icon = host->FindChildByName(QStringLiteral("msgicon"));
            SWindow* text = host->FindChildByName(QStringLiteral("msgtext"));
            ASSERT_TRUE(icon && text);
            iconShown = icon->isVisible() && icon->width() > 0;
            // Two things must hold: the text has the centring flag, and it begins to the right of
            // the mark. The positions can be compared only while both controls have the same
            // parent, since geometry() is relative to it.
            centred = (text->Style().textMode & kTextCenter) != 0 &&
                      text->geometry().left() > icon->geometry().right();
            SaveScreenshot(box->grab().toImage(), QStringLiteral("message_box"));
            // The key goes to the widget with the focus, or to the box itself when nothing has it.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        },
        [] {
            // Closing the box lets SMessageBox return, so the test ends even when the steps never
            // ran.
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
    const int answer = SMessageBox(static_cast<QWidget*>(nullptr),
                                   QStringLiteral("音量为0，载入设备的特效将没有声音。仍然载入吗？"),
                                   QStringLiteral("提示"), mb::kYesNo);
    EXPECT_EQ(answer, kIdNo);
    EXPECT_TRUE(iconShown) << "no mark beside the text";
    EXPECT_TRUE(centred) << "the text is not centred beside the mark";
}

TEST_F(DialogsTest, OneTipReplacedAndGoneByItself) {
    ShowTip(400, 300, QStringLiteral("first"), 10000);
    CTipWnd* tip = CTipWnd::Instance();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_FALSE(tip->Widget()->isActiveWindow()) << "it never takes the focus";
    QRect r = tip->GetWindowRect();
    // The point given to ShowTip is the bubble's bottom-left corner; the bubble stands above it.
    EXPECT_EQ(QPoint(r.left(), r.bottom() + 1), QPoint(400, 300));
    const QSize firstSize = r.size();

    // Shown while the first tip is still up: the window is kept, but its text, place and size must
    // all change.
    ShowTip(200, 250, QStringLiteral("a second tip with a longer text"), 10000);
    EXPECT_EQ(CTipWnd::Instance(), tip) << "the same window";
    EXPECT_EQ(tip->Text(), QStringLiteral("a second tip with a longer text"));
    r = tip->GetWindowRect();
    EXPECT_EQ(QPoint(r.left(), r.bottom() + 1), QPoint(200, 250));
    EXPECT_GT(r.width(), firstSize.width());

    // The empty text leaves the current bubble and its words as they are, rather than blanking or
    // closing it.
    ShowTip(10, 10, QString(), 10000);
    EXPECT_EQ(tip->Text(), QStringLiteral("a second tip with a longer text")) << "empty: no tip";

    // The short time replaces the long one of the earlier tips. Once the wait succeeds the window
    // is gone, so the pointer in tip must not be used after this.
    ShowTip(300, 300, QStringLiteral("short-lived"), 30);
    EXPECT_TRUE(WaitUntil([] { return CTipWnd::Instance() == nullptr; }));
}

// The real menu of a custom effect, chosen with the keyboard, then the real name dialog.
class RealMenuTest : public PanelTest {};

TEST_F(RealMenuTest, RenameThroughTheMenuAndTheDialog) {
    AddCustom({QStringLiteral("Old name")});
    Open();
    ShowTab(kCustomTab);
    m_handler->SetUi(nullptr);  // the program's own dialogs and menus
    QStringList menuTexts;
    bool menuTimedOut = false;
    bool dialogTimedOut = false;
    QString initial;
    // The steps are nested in the order in which the windows open. The outer ones must be ready
    // before the right click and the inner ones before the Return key, because each of these opens
    // the window they wait for.
    WhenShown(
        OpenMenu,
        [&](QWidget* w) {
            auto* menu = static_cast<QMenu*>(w);
            for (QAction* a : menu->actions()) {
                menuTexts << a->text();
            }
            SaveScreenshot(menu->grab().toImage(), QStringLiteral("context_menu_custom"));
            WhenShown(
                OpenModal,
                [&](QWidget* dialog) {
                    SHostWnd* host = SHostWnd::FromWidget(dialog);
                    auto* input = host->FindChildByName2<SRichEdit>(QStringLiteral("txt_input"));
                    initial = input->GetWindowText();
                    // Typing replaces the selection, so the new name does not end up attached to
                    // the old one.
                    input->Editor()->selectAll();
                    QTest::keyClicks(input->Editor(), QStringLiteral("Fanfare"));
                    ClickButton(*host, "btnOK");
                },
                [&] { dialogTimedOut = true; });
            for (QAction* a : menu->actions()) {
                // The entry is found by its command and not by its text or position, so a new
                // wording or order of the menu does not break this step.
                if (a->data().toInt() == kCmdRenameCustom) {
                    menu->setActiveAction(a);
                }
            }
            // Return triggers the entry made active just above, which opens the dialog the inner
            // steps wait for.
            QTest::keyClick(menu, Qt::Key_Return);
        },
        [&] { menuTimedOut = true; });
    // The one custom effect added above is control 6000. The checks that follow rely on the menu
    // and the dialog being finished when this call returns.
    RightClick(Control(6000));
    EXPECT_FALSE(menuTimedOut);
    EXPECT_FALSE(dialogTimedOut);
    EXPECT_EQ(menuTexts,
              QStringList({QStringLiteral("Save to device"), QStringLiteral("Set hotkey"),
                           QStringLiteral("Rename"), QStringLiteral("Delete File"),
                           QStringLiteral("Volume…"), QStringLiteral("Even loudness")}));
    EXPECT_EQ(initial, QStringLiteral("Old name"));
    // The new name must have reached the reloaded list as well as the control. The control is
    // asked for its text before translation, since the name is the user's own.
    EXPECT_EQ(EffectName(Reload()->CustomList().at(0)), QStringLiteral("Fanfare"));
    EXPECT_EQ(Control(6000)->GetWindowText(true), QStringLiteral("Fanfare"));
    EXPECT_EQ(m_handler->ContextId(), 0);
}

TEST_F(RealMenuTest, HotKeyMenuScreenshot) {
    Open();
    m_handler->SetUi(nullptr);
    bool timedOut = false;
    WhenShown(
        OpenMenu,
        [&](QWidget* w) {
            SaveScreenshot(w->grab().toImage(), QStringLiteral("context_menu_hotkey"));
            // The menu drawn over the window where it opened, as the user sees the two.
            QImage scene = m_host->Widget()->grab().toImage();
            QPainter painter(&scene);
            // Both are top-level windows with their geometry in screen coordinates, and the
            // difference is the menu's place in the picture: a menu at (500, 400) over a window at
            // (300, 250) is drawn at (200, 150).
            painter.drawImage(w->geometry().topLeft() - m_host->Widget()->geometry().topLeft(),
                              w->grab().toImage());
            // The painter must be finished with the image before the image is saved.
            painter.end();
            SaveScreenshot(scene, QStringLiteral("main_context_menu"));
            // Closed without a choice: the context id must return to 0 in this case too, not only
            // after a command.
            static_cast<QMenu*>(w)->close();
        },
        [&] { timedOut = true; });
    RightClick(Control(3600));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(m_handler->ContextId(), 0);
}

}  // namespace
}  // namespace qv7::test
