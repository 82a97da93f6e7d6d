// The toggle check and radio buttons and the combo box with translated items.
#include <QTest>

#include <memory>

#include "ControlsFixture.h"
#include "controls/VqCheckButton.h"
#include "controls/VqComboBox.h"
#include "controls/VqRadioButton.h"
#include "toolkit/ListBox.h"
#include "toolkit/Translator.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

namespace {

// Indexed by the state number: 0 to 3 are unchecked normal, hover, pushed and disabled, 4 to 7 the
// same while checked. The colours all differ, so one pixel tells which state was drawn.
const QList<QColor> kToggle = {QColor(10, 0, 0),  QColor(40, 0, 0), QColor(70, 0, 0),
                               QColor(100, 0, 0), QColor(0, 10, 0), QColor(0, 40, 0),
                               QColor(0, 70, 0),  QColor(0, 100, 0)};
// Not among the kToggle colours, so a pixel of the focus skin cannot be taken for a state.
const QColor kFocus(200, 0, 200);
const QPoint kCorner(2, 2);  // away from the centred caption

// The sources must equal the texts in the markup of the tests character for character. "Other" has
// no entry on purpose: it shows what happens to a text without a translation.
const char* kEnglish = R"(<language name="en" guid="{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}">
  <context name="">
    <message><source>停止</source><translation>Stop</translation></message>
    <message><source>载入设备</source><translation>Save to device</translation></message>
    <message><source>开</source><translation>On</translation></message>
  </context></language>)";

}  // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every run gets its
// own application and window. A test makes its controls from markup with Make, calls Show if it
// needs input or painting, then sends input and reads back state, events or pixels.
class ToggleAndComboTest : public QObject {
    Q_OBJECT

private:
    // Gives null when the markup yields a control of another class, so callers verify the result
    // before using it. The layout is updated at once because the controls need their place and
    // size before the window shows.
    template <class T>
    T* Make(const QString& markup) {
        auto* made = qobject_cast<T*>(m_root->CreateChildren(markup));
        m_root->UpdateChildrenPosition();
        return made;
    }

    // Shows the window once its controls are made: a control made in a shown window starts as
    // large as a default widget and may take the pointer's hover before it is placed.
    bool Show() {
        m_root->show();
        m_root->activateWindow();
        // Keyboard focus needs an active window. A timeout is returned as false so that the
        // QVERIFY around the call ends the test itself.
        if (!QTest::qWaitForWindowActive(m_root.get())) {
            return false;
        }
        QTest::mouseMove(m_root.get(), QPoint(190, 90));  // off every control
        return true;
    }

    // Puts the table into the application that init made for this test. Controls made earlier need
    // OnLanguageChanged to pick it up; those made afterwards do not.
    void InstallEnglish() {
        qv7::SXmlDoc doc;
        QVERIFY(doc.ParseString(QString::fromUtf8(kEnglish), QStringLiteral("english")));
        auto table = std::make_shared<qv7::STranslator>();
        QVERIFY(table->Load(doc, doc.Root()));
        m_app->App().Translator().Install(table);
    }

private slots:
    void init() {
        // Both are released before anything new is made: assigning from make_unique alone would
        // build the second application while the first still exists. The window goes first, as it
        // lives within the application.
        m_root.reset();
        m_app.reset();
        m_app = std::make_unique<qv7::test::ControlsApp>();
        // The skins must exist before any markup names them. The focus skin is only 4x4, so
        // covering a 40x20 control with it proves that it is stretched.
        m_app->AddSolidSkin(QStringLiteral("toggle"), QSize(40, 20), kToggle);
        m_app->AddSolidSkin(QStringLiteral("focus"), QSize(4, 4), {kFocus});
        m_root = std::make_unique<qv7::SWindow>();
        m_root->setGeometry(100, 100, 200, 100);
    }

    void cleanup() {
        // Takes the pointer off the controls while the window still exists, so no hover carries
        // over into the next run.
        QTest::mouseMove(m_root.get(), QPoint(190, 90));
        m_root.reset();
        m_app.reset();
    }

    void SkinFillsTheControlInEightStates_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        // Sixteen rows, eight for each tag. The expected state is 4 if checked, plus 0 for no
        // input, 1 for hover, 2 for press or 3 for disable: checked and hover gives 4 + 1 = 5.
        for (const char* tag : {"vqcheckbtn", "vqradiobtn"}) {
            const QString t = QString::fromLatin1(tag);
            QTest::addRow("%s unchecked", tag) << t << false << "" << 0;
            QTest::addRow("%s hover", tag) << t << false << "hover" << 1;
            QTest::addRow("%s pushed", tag) << t << false << "press" << 2;
            QTest::addRow("%s disabled", tag) << t << false << "disable" << 3;
            QTest::addRow("%s checked", tag) << t << true << "" << 4;
            QTest::addRow("%s checked hover", tag) << t << true << "hover" << 5;
            QTest::addRow("%s checked pushed", tag) << t << true << "press" << 6;
            QTest::addRow("%s checked disabled", tag) << t << true << "disable" << 7;
        }
    }

    void SkinFillsTheControlInEightStates() {
        QFETCH(QString, tag);
        QFETCH(bool, checked);
        QFETCH(QString, input);
        QFETCH(int, state);
        // Made as the base class because the two tags create different classes; the test uses only
        // what both share.
        qv7::SWindow* toggle = Make<qv7::SWindow>(
            QStringLiteral(R"(<%1 pos="0,0" skin="toggle" colorText="#ffffff">On air</%1>)")
                .arg(tag));
        QVERIFY(toggle);
        QVERIFY(Show());
        QCOMPARE(toggle->size(), QSize(40, 20));  // as large as its skin
        toggle->SetCheck(checked);
        if (input == u"hover") {
            QTest::mouseMove(toggle, QPoint(20, 10));
            // The hover arrives through the event loop, so the state is polled until it is set
            // instead of being read once.
            QTRY_VERIFY(toggle->GetState() & qv7::kStateHover);
        } else if (input == u"press") {
            // The button is held down while the image is taken and released at the end of the
            // test, since a release would end the pushed state.
            QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(20, 10));
        } else if (input == u"disable") {
            toggle->EnableWindow(false);
        }
        const QImage image = qv7::test::Render(toggle);
        QCOMPARE(image.pixelColor(kCorner), kToggle[state]);
        // The opposite corner of kCorner, 2 pixels in from the last column 39 and row 19. Both
        // together show that the skin covers the whole control.
        QCOMPARE(image.pixelColor(37, 17), kToggle[state]);
        // The caption is drawn centred on the skin.
        bool captionAtCentre = false;
        // Looks along the middle row, 8 pixels to either side of the centre at x 20. One pixel
        // that differs from the skin is enough, so the test does not depend on the font's exact
        // shapes.
        for (int x = 12; x < 28 && !captionAtCentre; ++x) {
            captionAtCentre = image.pixelColor(x, 10) != kToggle[state];
        }
        QVERIFY(captionAtCentre);
        if (input == u"press") {
            QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(20, 10));
        }
    }

    void CheckButtonInput_data() {
        QTest::addColumn<int>("autoCheck");
        QTest::addColumn<bool>("checkedAfterClick");
        QTest::newRow("without autoCheck the state stays") << 0 << false;
        QTest::newRow("autoCheck toggles") << 1 << true;
        // The value is 16, written "0x10" in the markup. Its lowest bit is clear, so the row shows
        // that any nonzero number switches the toggling on, not just that bit.
        QTest::newRow("autoCheck in hex") << 0x10 << true;
    }

    void CheckButtonInput() {
        QFETCH(int, autoCheck);
        QFETCH(bool, checkedAfterClick);
        auto* check = Make<VqCheckButton>(
            QStringLiteral(R"(<vqcheckbtn id="7" pos="0,0" skin="toggle" autoCheck="0x%1"/>)")
                .arg(autoCheck, 0, 16));
        QVERIFY(check);
        QVERIFY(Show());
        qv7::test::EventLog events(check);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(check->IsChecked(), checkedAfterClick);
        QCOMPARE(events.Count(qv7::kEvtCmd), 1);
        if (checkedAfterClick) {  // the state change comes before the command
            // Keeps the index of the first change to checked and of the last command; -1 means not
            // seen. Exactly one command was counted above, so the last is also the only one.
            int changed = -1, command = -1;
            for (int i = 0; i < static_cast<int>(events.Entries().size()); ++i) {
                const auto& e = events.Entries()[static_cast<size_t>(i)];
                if (e.id == qv7::kEvtStateChanged && (e.newState & qv7::kStateChecked)) {
                    changed = changed < 0 ? i : changed;
                }
                command = e.id == qv7::kEvtCmd ? i : command;
            }
            QVERIFY(changed >= 0 && changed < command);
        }
        QVERIFY(check->hasFocus());
        // The key reaches the button because the click gave it the focus. Space acts like a click:
        // with autoCheck the state goes from checked back to unchecked, and a command is sent
        // either way.
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(check->IsChecked(), false);  // toggled back, or never checked
        QCOMPARE(events.Count(qv7::kEvtCmd), 2);
        // Neither of these keys acts on the button, so both the command count and the state stay
        // as Space left them.
        QTest::keyClick(check, Qt::Key_A);
        QTest::keyClick(check, Qt::Key_Return);
        QCOMPARE(events.Count(qv7::kEvtCmd), 2);
        QCOMPARE(check->IsChecked(), false);
    }

    void RadioButtonInput() {
        auto* first = Make<VqRadioButton>(QStringLiteral(
            R"(<vqradiobtn name="first" pos="0,0" skin="toggle" autoCheck="1" checked="1"/>)"));
        auto* second = Make<VqRadioButton>(QStringLiteral(
            R"(<vqradiobtn name="second" pos="50,0" skin="toggle" autoCheck="1"/>)"));
        auto* manual = Make<VqRadioButton>(
            QStringLiteral(R"(<vqradiobtn name="manual" pos="100,0" skin="toggle"/>)"));
        QVERIFY(first && second && manual);
        QVERIFY(Show());
        QVERIFY(first->IsChecked());

        // A click checks it and clears the other radio of the group.
        qv7::test::EventLog events(second);
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(second->IsChecked());
        QVERIFY(!first->IsChecked());
        QCOMPARE(events.Count(qv7::kEvtCmd), 1);

        // Gaining the focus, for whatever reason, checks it.
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(first->IsChecked());
        QVERIFY(!second->IsChecked());

        // Without autoCheck user input leaves the state alone; the command still comes.
        qv7::test::EventLog manualEvents(manual);
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(20, 10));
        // The click moved the focus here too, yet it does not check this button: checking on focus
        // also depends on autoCheck.
        QVERIFY(manual->hasFocus());
        QTest::keyClick(manual, Qt::Key_Space);
        QVERIFY(!manual->IsChecked());
        QVERIFY(first->IsChecked());
        QCOMPARE(manualEvents.Count(qv7::kEvtCmd), 2);
        manual->SetCheck(true);  // code may check it
        QVERIFY(!first->IsChecked());
    }

    void StateTextsTipsAndColours() {
        // The raw string needs its own delimiter because the markup contains a closing bracket
        // followed by a quote, after rgb(0,0,255), which would end a plain one. The value "false"
        // still switches the tips on.
        auto* check = Make<VqCheckButton>(QStringLiteral(
            R"xml(<vqcheckbtn pos="0,0" skin="toggle" multitext="1" text2="开"
                           multitip="false" tip1="Mute" tip2="Unmute"
                           multicolor="1" colortext1="#ff0000" colortext2="rgb(0,0,255)">Inner</vqcheckbtn>)xml"));
        QVERIFY(check);
        QVERIFY(Show());
        // Caption switching on and no unchecked caption: empty, whatever the inner text.
        QCOMPARE(check->GetWindowText(), QString());
        QCOMPARE(check->GetToolTipText(), QStringLiteral("Mute"));
        QCOMPARE(check->Style().textColor[0], QColor(255, 0, 0));
        check->SetCheck(true);
        QCOMPARE(check->GetWindowText(), QStringLiteral("开"));
        QCOMPARE(check->GetToolTipText(), QStringLiteral("Unmute"));
        QCOMPARE(check->Style().textColor[0], QColor(0, 0, 255));

        // Texts are shown translated, again after a language change.
        InstallEnglish();
        check->OnLanguageChanged();
        QCOMPARE(check->GetWindowText(), QStringLiteral("On"));
        // Going through both states again shows that a state change also sets the translated
        // caption, not the source text.
        check->SetCheck(false);
        check->SetCheck(true);
        QCOMPARE(check->GetWindowText(), QStringLiteral("On"));

        // Only "0" switches off.
        QVERIFY(check->SetAttribute(QStringLiteral("MultiTip"), QStringLiteral("0")));
        // With switching on, this would bring back "Mute". Switched off, the tip last set stays in
        // place.
        check->SetCheck(false);
        QCOMPARE(check->GetToolTipText(), QStringLiteral("Unmute"));
        // A value that does not fit is refused by returning false: a word for a number, or a
        // horizontal side for the vertical alignment.
        QVERIFY(!check->SetAttribute(QStringLiteral("autoCheck"), QStringLiteral("yes")));
        QVERIFY(check->SetAttribute(QStringLiteral("iconAlign"), QStringLiteral("right")));
        QVERIFY(!check->SetAttribute(QStringLiteral("iconValign"), QStringLiteral("right")));
    }

    void PreferredSizeAndFocusSkin() {
        auto* sized = Make<VqCheckButton>(
            QStringLiteral(R"(<vqcheckbtn pos="0,0" skin="toggle" focusSkin="focus"/>)"));
        auto* bare =
            Make<VqCheckButton>(QStringLiteral(R"(<vqcheckbtn pos="0,30">Hotkeys</vqcheckbtn>)"));
        QVERIFY(sized && bare);
        QVERIFY(Show());
        QCOMPARE(sized->GetDesiredSize(-1, -1), QSize(40, 20));
        // The qualified call skips the override and asks the base class directly: without a skin
        // both must agree. The width check after it rules out that two empty sizes were compared.
        QCOMPARE(bare->GetDesiredSize(-1, -1), bare->qv7::SWindow::GetDesiredSize(-1, -1));
        QVERIFY(bare->GetDesiredSize(-1, -1).width() > 0);

        // Activating the window may have given this control the focus, so it is dropped before the
        // plain skin is looked at.
        sized->clearFocus();
        QCOMPARE(qv7::test::Render(sized).pixelColor(kCorner), kToggle[0]);
        sized->setFocus();
        QVERIFY(sized->hasFocus());
        const QImage focused = qv7::test::Render(sized);
        QCOMPARE(focused.pixelColor(kCorner), kFocus);  // over the whole control
        QCOMPARE(focused.pixelColor(37, 17), kFocus);
    }

    void ComboItemsAreTranslated() {
        InstallEnglish();
        const QString markup = QStringLiteral(
            R"(<%1 pos="0,0" size="120,24" curSel="1"><liststyle itemHeight="22"/>
                 <items><item text="停止"/><item text="载入设备" data="5"/><item text="Other"/></items>
               </%1>)");
        // One arg call replaces both %1 marks, the opening and the closing tag. The same markup
        // later makes the toolkit's combo box, so the tag is the only difference between the two.
        auto* combo = Make<VqComboBox>(markup.arg(QStringLiteral("vqcombobox")));
        QVERIFY(combo);
        QCOMPARE(combo->GetCount(), 3);
        QCOMPARE(combo->GetLBText(0), QStringLiteral("Stop"));
        QCOMPARE(combo->GetLBText(1), QStringLiteral("Save to device"));
        QCOMPARE(combo->GetLBText(2), QStringLiteral("Other"));
        QCOMPARE(combo->GetListBox()->GetItemData(1), qintptr{5});
        QCOMPARE(combo->GetCurSel(), 1);
        QCOMPARE(combo->GetListBox()->ItemHeight(), 22);
        QCOMPARE(combo->GetListBox()->GetID(), -200);

        // The toolkit's combo box shows them as written.
        auto* plain = Make<qv7::SComboBox>(markup.arg(QStringLiteral("combobox")));
        QVERIFY(plain);
        QCOMPARE(plain->GetLBText(0), QStringLiteral("停止"));

        // Only the lower-case "liststyle" element styles the list.
        auto* camel = Make<VqComboBox>(QStringLiteral(
            R"(<vqcombobox pos="0,30" size="120,24"><listStyle itemHeight="30"/></vqcombobox>)"));
        QVERIFY(camel);
        QVERIFY(camel->GetListBox()->ItemHeight() != 30);
    }

private:
    // Declared before the window so that, with members destroyed in reverse order, the window
    // still goes first.
    std::unique_ptr<qv7::test::ControlsApp> m_app;
    std::unique_ptr<qv7::SWindow> m_root;
};

// Makes the main function that runs the private slots above. The moc include after it is needed
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ToggleAndComboTest)
#include "ToggleAndComboTest.moc"
