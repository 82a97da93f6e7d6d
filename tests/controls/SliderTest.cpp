// The volume slider: part geometry, the skin state it paints, mouse, wheel and keys with the
// position event, and the shared value tip.
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

#include "ControlsFixture.h"
#include "controls/SSimpleToolTip.h"
#include "controls/TipPlacement.h"
#include "controls/VqSlider.h"
#include "toolkit/Window.h"

namespace {

using Part = qv7::SSliderBar::Part;

// Each part has its own hue and each of the 4 skin states its own shade, so one pixel tells both
// which part was painted and in which state.
const QList<QColor> kRail = qv7::test::Shades(QColor(200, 0, 0), 4);
const QList<QColor> kFilled = qv7::test::Shades(QColor(0, 200, 0), 4);
const QList<QColor> kThumb = qv7::test::Shades(QColor(0, 0, 200), 4);

// 4 states of a 15 x 15 thumb that is opaque only in its outer 3 columns, so that the parts
// under it show through.
QImage RingThumb() {
    QImage image(60, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int s = 0; s < 4; ++s) {
        // Each state takes 15 columns of the strip. For s = 2 the bars cover x = 30 to 32 and 42
        // to 44, and the 9 columns between them stay transparent.
        p.fillRect(s * 15, 0, 3, 15, kThumb[s]);
        p.fillRect(s * 15 + 12, 0, 3, 15, kThumb[s]);
    }
    return image;
}

// The main window's slider: 250 x 14, 0..100, a 15 x 15 thumb and an 8 pixel high rail.
const char* kSliderMarkup =
    R"(<vqslider name="slider_mood_volume" pos="10,10" size="250,14" min="0" max="100"
                 showPercent="1" focusable="1" drawFocusRect="0"
                 bkgndSkin="rail" posSkin="filled" thumbSkin="thumb"/>)";

constexpr int kRow = 7;  // a row through the middle of the rail

}  // namespace

// Drives a real slider in a shown window with simulated input, then checks its value, its painted
// pixels, the logged position events and the tip. Qt Test calls init and cleanup around every test
// and every data row, so each starts with a new app, window and slider.
class SliderTest : public QObject {
    Q_OBJECT

private:
    // The extra attributes go in just before the closing mark, right behind the last attribute, so
    // they must begin with a space. Callers also repeat attributes the markup already has, such as
    // pos, and count on the later one. A result that is not a VqSlider comes back as null, which
    // callers check.
    VqSlider* AddSlider(const QString& extra = QString()) {
        QString markup = QString::fromLatin1(kSliderMarkup);
        markup.replace(QStringLiteral("/>"), extra + QStringLiteral("/>"));
        auto* slider = qobject_cast<VqSlider*>(m_root->CreateChildren(markup));
        m_root->UpdateChildrenPosition();
        return slider;
    }

    // In the slider's own coordinates, as the QTest mouse calls expect. The point is only good for
    // the current value: at 50 it is x = 124, at 60 it is 148, so ask again after the value
    // changes.
    QPoint ThumbCentre(VqSlider* slider) const {
        return slider->GetPartRect(Part::kPartThumb).center();
    }

private slots:
    void init() {
        // The window goes before the app its controls were made under. The old app is also
        // released before make_unique runs, because a plain assignment would build the new one
        // while the old one still existed.
        m_root.reset();
        m_app.reset();
        m_app = std::make_unique<qv7::test::ControlsApp>();
        // The skins have to be there before the slider is created, since its markup refers to them
        // by name.
        m_app->AddSolidSkin(QStringLiteral("rail"), QSize(20, 8), kRail, true);
        m_app->AddSolidSkin(QStringLiteral("filled"), QSize(17, 8), kFilled, true);
        m_app->AddImageSkin(QStringLiteral("thumb"), RingThumb(), 4);
        m_root = std::make_unique<qv7::SWindow>();
        m_root->setGeometry(100, 100, 300, 80);
        m_slider = AddSlider();
        QVERIFY(m_slider);
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
        // This point is inside the window but clear of the sliders at y = 10 and y = 40, so no
        // test starts with the thumb hovered.
        QTest::mouseMove(m_root.get(), QPoint(290, 70));
    }

    void cleanup() {
        // Takes the pointer off the slider while it still exists, so that no hover carries over
        // into the next test.
        QTest::mouseMove(m_root.get(), QPoint(290, 70));
        m_root.reset();
        m_app.reset();
    }

    // Some of the geometry cases again, this time through the markup attributes and the control. A
    // failure here alone points to how the slider builds its layout, not to the arithmetic.
    void PartGeometry_data() {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("part");
        QTest::addColumn<QRect>("expected");
        // Half a thumb (7) short of both ends; across, the 15 pixel band starts at (14 - 15) / 2
        // = 0 and the rail is narrowed to its 8 pixels in the band's middle. E = 235 x v / 100.
        QTest::newRow("rail") << R"(value="0")" << int{Part::kPartRail} << QRect(7, 3, 236, 8);
        QTest::newRow("background")
            << R"(value="0")" << int{Part::kPartRailBg} << QRect(7, 3, 236, 8);
        QTest::newRow("thumb at minimum")
            << R"(value="0")" << int{Part::kPartThumb} << QRect(0, 0, 15, 15);
        QTest::newRow("thumb half way")
            << R"(value="50")" << int{Part::kPartThumb} << QRect(117, 0, 15, 15);
        QTest::newRow("filled to the thumb's centre")
            << R"(value="50")" << int{Part::kPartFilled} << QRect(7, 3, 117, 8);
        QTest::newRow("filled at maximum")
            << R"(value="100")" << int{Part::kPartFilled} << QRect(7, 3, 235, 8);
        QTest::newRow("thumb in rail: filled from 0")
            << R"(value="50" thumbInRail="1")" << int{Part::kPartFilled} << QRect(0, 3, 124, 8);
        QTest::newRow("thumb in rail: background to the ends")
            << R"(value="50" thumbInRail="1")" << int{Part::kPartRailBg} << QRect(0, 3, 250, 8);
    }

    void PartGeometry() {
        QFETCH(QString, attributes);
        QFETCH(int, part);
        QFETCH(QRect, expected);
        // The new slider lies on top of the one from init. That does no harm, because part
        // rectangles are relative to the slider itself and nothing is clicked or painted.
        VqSlider* slider = AddSlider(QLatin1Char(' ') + attributes);
        QVERIFY(slider);
        QCOMPARE(slider->GetPartRect(part), expected);
    }

    void PaintsAllPartsInTheThumbsState_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << "" << 0;
        QTest::newRow("thumb hovered") << "hover" << 1;
        QTest::newRow("dragging") << "press" << 2;
        QTest::newRow("disabled") << "disable" << 3;
    }

    // One state applies to all parts: hovering the thumb also changes the shade of the rail and
    // the filled part. At 50 the thumb covers [117, 132), so x = 50 shows the filled part, 200 the
    // bare rail and 118 the thumb's opaque left bar.
    void PaintsAllPartsInTheThumbsState() {
        QFETCH(QString, input);
        QFETCH(int, state);
        m_slider->SetValue(50);
        const QPoint thumb = ThumbCentre(m_slider);
        if (input == u"hover") {
            QTest::mouseMove(m_slider, thumb);
        } else if (input == u"press") {
            QTest::mousePress(m_slider, Qt::LeftButton, {}, thumb);
            QVERIFY(m_slider->IsDragging());
        } else if (input == u"disable") {
            m_slider->EnableWindow(false);
        }
        const QImage image = qv7::test::Render(m_slider);
        QCOMPARE(image.pixelColor(50, kRow), kFilled[state]);
        QCOMPARE(image.pixelColor(200, kRow), kRail[state]);
        QCOMPARE(image.pixelColor(118, kRow), kThumb[state]);
        // The filled part ends at the thumb's centre (117 + 7), seen through the thumb.
        QCOMPARE(image.pixelColor(123, kRow), kFilled[state]);
        QCOMPARE(image.pixelColor(124, kRow), kRail[state]);
        // Ends the drag, so that the slider is not destroyed with the button still held.
        if (input == u"press") {
            QTest::mouseRelease(m_slider, Qt::LeftButton, {}, thumb);
        }
    }

    void FilledPartAtTheEnds() {
        m_slider->SetValue(0);
        QImage image = qv7::test::Render(m_slider);
        // At the minimum the filled part has width 0, so its colour must not show in any column,
        // not even through the middle of the thumb.
        for (int x = 0; x < image.width(); ++x) {
            QVERIFY2(image.pixelColor(x, kRow) != kFilled[0], qPrintable(QString::number(x)));
        }
        m_slider->SetValue(100);
        image = qv7::test::Render(m_slider);
        // The thumb [235, 250) sits at the far end; the filled part reaches its centre 242.
        QCOMPARE(image.pixelColor(8, kRow), kFilled[0]);
        // The thumb's middle, x = 238 to 246, is transparent, so the last filled pixel and the
        // first one of the rail behind it can both be seen.
        QCOMPARE(image.pixelColor(241, kRow), kFilled[0]);
        QCOMPARE(image.pixelColor(242, kRow), kRail[0]);
    }

    // One press does two things: it moves the value to the clicked point and starts a drag from
    // there. Later moves are measured from that press at x = 85 with start value 33, and raise an
    // event only when the value changes.
    void ClickOnTheRailJumpsAndDrags() {
        qv7::test::EventLog events(m_slider);
        // 78 pixels into the 236 pixel rail: 0 + 101 x 78 / 236 = 33.
        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(7 + 78, kRow));
        QCOMPARE(m_slider->GetValue(), 33);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 1);
        QCOMPARE(events.LastPos(), 33);
        QVERIFY(m_slider->IsDragging());
        QVERIFY(m_slider->hasFocus());

        QTest::mouseMove(m_slider, QPoint(7 + 88, kRow));  // 101 x 10 / 236 = 4
        QCOMPARE(m_slider->GetValue(), 37);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 2);
        QCOMPARE(events.LastPos(), 37);
        // 101 x 11 / 236 is 4.7, which is cut to 4, so the value stays at 37.
        QTest::mouseMove(m_slider, QPoint(7 + 89, kRow));  // still 4 steps: no event
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 2);
        QTest::mouseMove(m_slider, QPoint(1000, kRow));
        QCOMPARE(m_slider->GetValue(), 100);

        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(1000, kRow));
        QVERIFY(!m_slider->IsDragging());
        // The third event came from the move to 100; the release adds none.
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 3);
        QTest::mouseMove(m_slider, QPoint(20, kRow));  // no longer dragging
        QCOMPARE(m_slider->GetValue(), 100);
    }

    // The value alone would not show a jump here: the thumb's centre is 117 pixels into the rail,
    // and 101 x 117 / 236 is 50 as well. The event count is what proves that the press was not
    // taken as a click on the rail.
    void ClickOnTheThumbRaisesNothing() {
        m_slider->SetValue(50);
        qv7::test::EventLog events(m_slider);
        QTest::mousePress(m_slider, Qt::LeftButton, {}, ThumbCentre(m_slider));
        QVERIFY(m_slider->IsDragging());
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, ThumbCentre(m_slider));
        QCOMPARE(m_slider->GetValue(), 50);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 0);
    }

    void VerticalSliderCountsFromTheBottom() {
        auto* vertical = qobject_cast<VqSlider*>(m_root->CreateChildren(QStringLiteral(
            R"(<vqslider pos="270,0" size="14,250" vertical="1" thumbSkin="thumb"
                         bkgndSkin="rail" posSkin="filled"/>)")));
        QVERIFY(vertical);
        // The window from init is only 80 high, so it is enlarged to hold the 250 pixel slider and
        // laid out again before positions are used.
        m_root->resize(300, 260);
        m_root->UpdateChildrenPosition();
        const QRect rail = vertical->GetPartRect(Part::kPartRail);
        // The distance is measured from y + height, the exclusive end of the rail, because
        // QRect::bottom() is one pixel less. The markup sets no minimum or maximum, so the 33 also
        // rests on the default range being 0 to 100.
        QTest::mousePress(vertical, Qt::LeftButton, {},
                          QPoint(rail.center().x(), rail.y() + rail.height() - 78));
        QCOMPARE(vertical->GetValue(), 33);
        QTest::mouseMove(vertical, QPoint(rail.center().x(), rail.y() + rail.height() - 88));
        QCOMPARE(vertical->GetValue(), 37);
        QTest::mouseRelease(vertical, Qt::LeftButton);
    }

    // Each whole notch moves the value by 2 and raises its own event, even when the value is
    // already at the end. The calls give 1 to 0, 0 again, 2, then 6 with two events, which makes
    // five.
    void WheelMovesByTwoPerNotch() {
        qv7::test::EventLog events(m_slider);
        m_slider->SetValue(1);
        // The focus is dropped first, so that the check below shows the wheel itself taking it.
        m_slider->clearFocus();
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), -120);
        QCOMPARE(m_slider->GetValue(), 0);
        QVERIFY(m_slider->hasFocus());
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), -120);  // at the end: still an event
        QCOMPARE(m_slider->GetValue(), 0);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 2);
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), 120);
        QCOMPARE(m_slider->GetValue(), 2);
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), 240);  // two notches at once
        QCOMPARE(m_slider->GetValue(), 6);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 5);
        // A touchpad's fractions of a notch add up to one step.
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), 60);
        // Half a notch changes nothing and raises no event; it is only kept until the next 60
        // completes the notch.
        QCOMPARE(m_slider->GetValue(), 6);
        qv7::test::SendWheel(m_slider, QPoint(100, kRow), 60);
        QCOMPARE(m_slider->GetValue(), 8);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 6);
        QCOMPARE(events.LastPos(), 8);
    }

    // The events column separates a key that is handled without effect from one that is not
    // handled: Down at the minimum leaves the value alone but still raises an event, while A
    // raises none.
    void Keys_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("events");
        QTest::newRow("page up") << 50 << int{Qt::Key_PageUp} << 70 << 1;
        QTest::newRow("page down") << 50 << int{Qt::Key_PageDown} << 30 << 1;
        QTest::newRow("home is the maximum") << 50 << int{Qt::Key_Home} << 100 << 1;
        QTest::newRow("end is the minimum") << 50 << int{Qt::Key_End} << 0 << 1;
        QTest::newRow("left") << 50 << int{Qt::Key_Left} << 49 << 1;
        QTest::newRow("down") << 50 << int{Qt::Key_Down} << 49 << 1;
        QTest::newRow("right") << 50 << int{Qt::Key_Right} << 51 << 1;
        QTest::newRow("up") << 50 << int{Qt::Key_Up} << 51 << 1;
        QTest::newRow("down at the minimum still raises") << 0 << int{Qt::Key_Down} << 0 << 1;
        QTest::newRow("page up clamps") << 95 << int{Qt::Key_PageUp} << 100 << 1;
        QTest::newRow("other keys are not handled") << 50 << int{Qt::Key_A} << 50 << 0;
    }

    void Keys() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(int, events);
        m_slider->SetValue(start);
        m_slider->clearFocus();
        // The slider acts on keys only while its focus shows, and focus reached with Tab shows.
        // With another reason such as a mouse click the key would be ignored.
        m_slider->setFocus(Qt::TabFocusReason);
        qv7::test::EventLog log(m_slider);
        QTest::keyClick(m_slider, static_cast<Qt::Key>(key));
        QCOMPARE(m_slider->GetValue(), expected);
        QCOMPARE(log.Count(qv7::kEvtSliderPos), events);
        // The last position means something only if an event was logged.
        if (events) {
            QCOMPARE(log.LastPos(), expected);
        }
    }

    // A click or the wheel gives the focus without showing it; the keys wait until it shows.
    void KeysOnlyWhileTheFocusShows() {
        m_slider->SetValue(50);
        qv7::test::EventLog log(m_slider);
        m_slider->clearFocus();
        m_slider->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(m_slider, Qt::Key_Up);
        QCOMPARE(m_slider->GetValue(), 50);
        QCOMPARE(log.Count(qv7::kEvtSliderPos), 0);
        // Qt ignores setFocus on a widget that already has the focus, so it has to be cleared
        // before the new reason can take effect.
        m_slider->clearFocus();
        m_slider->setFocus(Qt::TabFocusReason);
        QVERIFY(m_slider->FocusVisible());
        QTest::keyClick(m_slider, Qt::Key_Up);
        QCOMPARE(m_slider->GetValue(), 51);
        QCOMPARE(log.Count(qv7::kEvtSliderPos), 1);
    }

    // Events stand for user input only, so code that handles one can set the value without
    // starting a loop. Values out of range are clamped: 400 becomes 100.
    void SettingTheValueFromCodeRaisesNothing() {
        qv7::test::EventLog events(m_slider);
        m_slider->SetValue(40);
        m_slider->SetValue(400);
        QCOMPARE(m_slider->GetValue(), 100);
        QCOMPARE(events.Count(qv7::kEvtSliderPos), 0);
    }

    void ValueTipFollowsTheThumb() {
        m_slider->SetValue(50);
        // The tip does not exist until the pointer first reaches the thumb. After that, hiding
        // keeps the object, so the pointer taken below stays usable through the test.
        QVERIFY(!m_slider->ValueTip());
        QTest::mouseMove(m_slider, QPoint(200, kRow));  // the rail: no tip
        QVERIFY(!m_slider->ValueTip());

        QTest::mouseMove(m_slider, ThumbCentre(m_slider));
        SSimpleToolTip* tip = m_slider->ValueTip();
        QVERIFY(tip);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->Text(), QStringLiteral("50"));
        const QRect thumb = m_slider->GetPartRect(Part::kPartThumb);
        // The expected place comes from the same placement function, so this checks that the
        // slider passes its thumb and maps to the screen, not the placement formula itself.
        QCOMPARE(tip->pos(), m_slider->mapToGlobal(qv7::ValueTipPoint(thumb, 2, false)));

        QTest::mouseMove(m_slider, QPoint(200, kRow));  // off the thumb
        QVERIFY(!tip->isVisible());

        // A drag shows the new value beside the moved thumb; a step too small moves nothing.
        QTest::mouseMove(m_slider, ThumbCentre(m_slider));
        const QPoint start = ThumbCentre(m_slider);
        QTest::mousePress(m_slider, Qt::LeftButton, {}, start);
        // 101 x 1 / 236 is 0, so value, thumb and tip all stay where they are.
        QTest::mouseMove(m_slider, start + QPoint(1, 0));
        QCOMPARE(tip->Text(), QStringLiteral("50"));
        const QPoint before = tip->pos();
        QTest::mouseMove(m_slider, start + QPoint(24, 0));  // 101 x 24 / 236 = 10
        QCOMPARE(m_slider->GetValue(), 60);
        QCOMPARE(tip->Text(), QStringLiteral("60"));
        QVERIFY(tip->pos().x() > before.x());

        // Released over the moved thumb: the tip comes back for the pointer resting on it.
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, ThumbCentre(m_slider));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->Text(), QStringLiteral("60"));

        // A key while the tip is shown updates it (the focus reached with Tab: the keys work).
        m_slider->clearFocus();
        m_slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_slider, Qt::Key_Up);
        QCOMPARE(tip->Text(), QStringLiteral("61"));

        // Leaving hides it.
        QTest::mouseMove(m_root.get(), QPoint(290, 70));
        // The hiding may need the event loop to run first, so this waits for it instead of
        // checking at once. Leaving the slider also clears the tip's text.
        QTRY_VERIFY(!tip->isVisible());
        QVERIFY(tip->Text().isEmpty());
    }

    // The tip must not stay on the screen when its slider is hidden with the pointer still on the
    // thumb. ValueTip() goes on returning the hidden tip, so it can be asked afterwards.
    void HidingTheSliderHidesItsTip() {
        QTest::mouseMove(m_slider, ThumbCentre(m_slider));
        QVERIFY(m_slider->ValueTip()->isVisible());
        m_slider->SetVisible(false);
        QVERIFY(!m_slider->ValueTip()->isVisible());
    }

    void NoTipWithoutShowPercent() {
        VqSlider* quiet = AddSlider(QStringLiteral(R"( pos="10,40" showPercent="0" value="0")"));
        QVERIFY(quiet);
        QTest::mouseMove(quiet, ThumbCentre(quiet));
        QTest::mousePress(quiet, Qt::LeftButton, {}, ThumbCentre(quiet));
        QTest::mouseMove(quiet, ThumbCentre(quiet) + QPoint(30, 0));
        // Proves that the drag really took place, 101 x 30 / 236 = 12 steps, so that the absence
        // of a tip below cannot come from input that never arrived.
        QVERIFY(quiet->GetValue() > 0);
        QTest::mouseRelease(quiet, Qt::LeftButton);
        QVERIFY(!quiet->ValueTip());
    }

    // The tip is counted by its users, one reference for each slider that has shown it. It must
    // outlive the first slider and go with the last.
    void TwoSlidersShareOneTip() {
        VqSlider* second = AddSlider(QStringLiteral(R"( pos="10,40")"));
        QVERIFY(second);
        QTest::mouseMove(m_slider, ThumbCentre(m_slider));
        QTest::mouseMove(second, ThumbCentre(second));
        QVERIFY(m_slider->ValueTip());
        QCOMPARE(second->ValueTip(), m_slider->ValueTip());
        // A QPointer turns null when its object is deleted, which lets the test see the tip's end
        // without touching freed memory.
        QPointer<SSimpleToolTip> tip(second->ValueTip());
        QCOMPARE(tip->RefCount(), 2);
        QVERIFY(tip->isVisible());

        m_root->DestroyChild(m_slider);
        // The child is on its way out, so the pointer is cleared before the deletion below leaves
        // it dangling.
        m_slider = nullptr;
        // Deferred deletions normally wait for the event loop. Sending them here makes the slider
        // give up its reference before the count is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tip);
        QCOMPARE(tip->RefCount(), 1);
        QVERIFY(tip->isVisible());  // still the second slider's
        // The remaining slider must still be in control of the shared tip: it hides it off the
        // thumb and shows it again on it.
        QTest::mouseMove(second, QPoint(200, kRow));
        QVERIFY(!tip->isVisible());
        QTest::mouseMove(second, ThumbCentre(second));
        QVERIFY(tip->isVisible());

        m_root->DestroyChild(second);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tip);
    }

private:
    // Members are destroyed in reverse order, so declaring the app first lets the window go before
    // it, the same order as in cleanup.
    std::unique_ptr<qv7::test::ControlsApp> m_app;
    std::unique_ptr<qv7::SWindow> m_root;
    // Not owned: the window destroys its child, and init sets a new pointer for each test.
    VqSlider* m_slider = nullptr;
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(SliderTest)
#include "SliderTest.moc"
