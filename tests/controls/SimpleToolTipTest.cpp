// The shared value tip: one window for all users, placed inside the work area, never focused.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "controls/SSimpleToolTip.h"
#include "controls/TipPlacement.h"

class SimpleToolTipTest : public QObject {
    Q_OBJECT

private:
    // The primary screen without panels or docks, in global coordinates like the tip's own
    // geometry.
    QRect WorkArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void SharedByReferenceCount() {
        SSimpleToolTip* first = SSimpleToolTip::Acquire();
        SSimpleToolTip* second = SSimpleToolTip::Acquire();
        QCOMPARE(second, first);
        QCOMPARE(SSimpleToolTip::Instance(), first);
        // Exactly 2 only if no earlier test kept a reference, so every Acquire in this class needs
        // its Release.
        QCOMPARE(first->RefCount(), 2);

        // A QPointer turns null when its object is destroyed. It is checked with no event loop in
        // between, so the last Release has to delete the tip at once.
        QPointer<SSimpleToolTip> watch(first);
        second->Release();
        QVERIFY(watch);
        QCOMPARE(SSimpleToolTip::Instance(), first);
        first->Release();
        QVERIFY(!watch);

        SSimpleToolTip* fresh = SSimpleToolTip::Acquire();
        // Checks the count rather than the address, since a new object may land where the old one
        // was.
        QCOMPARE(fresh->RefCount(), 1);
        fresh->Release();
    }

    void Placement_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("fromRightBottom");  // offset of the point from the work area
        QTest::addColumn<bool>("touchesRight");
        QTest::addColumn<bool>("touchesBottom");
        // The offsets of -4 and -3 start inside the work area, but the box, at least 10 pixels
        // each way, does not fit there. The last row starts outside on both axes.
        QTest::newRow("inside") << "33" << QPoint(-200, -200) << false << false;
        QTest::newRow("past the right edge") << "100" << QPoint(-4, -200) << true << false;
        QTest::newRow("past the bottom edge") << "100" << QPoint(-200, -3) << false << true;
        QTest::newRow("past both") << "100" << QPoint(30, 30) << true << true;
    }

    void Placement() {
        QFETCH(QString, text);
        QFETCH(QPoint, fromRightBottom);
        QFETCH(bool, touchesRight);
        QFETCH(bool, touchesBottom);
        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        const QRect area = WorkArea();
        // Built from position plus size because QRect::right() and bottom() are one pixel less
        // than that.
        const QPoint at =
            QPoint(area.x() + area.width(), area.y() + area.height()) + fromRightBottom;
        tip->ShowTipAt(text, at);
        QVERIFY(tip->isVisible());
        const QRect shown = tip->geometry();
        // The box is the text's size plus 10 pixels in each direction for the border space.
        QCOMPARE(shown.size(), qv7::TipTextSize(QFontMetrics(tip->font()), text) + QSize(10, 10));
        // Each axis is corrected on its own: a tip too wide for its place moves left just until it
        // touches the edge, while its y stays as asked.
        if (touchesRight) {
            QCOMPARE(shown.x() + shown.width(), area.x() + area.width());
        } else {
            QCOMPARE(shown.x(), at.x());
        }
        if (touchesBottom) {
            QCOMPARE(shown.y() + shown.height(), area.y() + area.height());
        } else {
            QCOMPARE(shown.y(), at.y());
        }
        tip->Release();
    }

    void TipLeftOfTheWorkAreaStaysThere() {
        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        // Left of and above the area by 20 pixels. Only the right and bottom edges push the tip
        // back, so this point is kept.
        const QPoint at = WorkArea().topLeft() - QPoint(20, 20);
        tip->ShowTipAt(QStringLiteral("7"), at);
        QCOMPARE(tip->geometry().topLeft(), at);
        tip->Release();
    }

    void LongTextWrapsAt500Pixels() {
        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        const QString words = QStringLiteral("volume ").repeated(200).trimmed();
        tip->ShowTipAt(words, WorkArea().topLeft());
        const QFontMetrics metrics(tip->font());
        // 500 pixels of text plus the 10 of border space. The lower bound shows that the lines are
        // really filled, the height that there are several.
        QVERIFY(tip->width() <= 510);
        QVERIFY(tip->width() > 400);
        QVERIFY(tip->height() > 3 * metrics.height());

        const QString word = QStringLiteral("x").repeated(300);  // wider than the box alone
        QVERIFY(metrics.horizontalAdvance(word) > 500);
        tip->ShowTipAt(word, WorkArea().topLeft());
        // The laid-out text may round up by a pixel.
        QVERIFY(tip->width() >= metrics.horizontalAdvance(word) + 10);
        QVERIFY(tip->width() <= metrics.horizontalAdvance(word) + 12);
        tip->Release();
    }

    void NullHidesAndEmptyOnlyMoves() {
        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        const QPoint start = WorkArea().topLeft() + QPoint(50, 50);
        tip->ShowTipAt(QStringLiteral("42"), start);
        const QSize size = tip->size();

        // A null string hides the tip and ignores the point, so the position stays at start.
        tip->ShowTipAt(QString(), start + QPoint(30, 0));
        QVERIFY(!tip->isVisible());
        QVERIFY(tip->Text().isEmpty());
        QCOMPARE(tip->pos(), start);

        // Empty but not null: the point is taken over, while the tip stays hidden and keeps the
        // size from the last real text.
        tip->ShowTipAt(QStringLiteral(""), start + QPoint(60, 0));
        QVERIFY(!tip->isVisible());
        QCOMPARE(tip->pos(), start + QPoint(60, 0));
        QCOMPARE(tip->size(), size);

        tip->ShowTipAt(QStringLiteral("42"), start);
        // Hiding also drops the text, which leaves the ShowTip(true) below with nothing to show.
        tip->ShowTip(false);
        QVERIFY(!tip->isVisible());
        QVERIFY(tip->Text().isEmpty());
        tip->ShowTip(true);  // no text: stays hidden
        QVERIFY(!tip->isVisible());
        tip->Release();
    }

    void NeverTakesTheFocus() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Confirms the starting point; without it the same check after the tip would prove
        // nothing.
        QCOMPARE(QApplication::focusWidget(), edit);

        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        tip->ShowTipAt(QStringLiteral("50"), window.geometry().center());
        QVERIFY(tip->isVisible());
        QVERIFY(tip->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(tip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // Lets any change of activation caused by showing the tip arrive before it is checked.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
        tip->Release();
    }

    void PaintsOutlineBackgroundAndText() {
        SSimpleToolTip* tip = SSimpleToolTip::Acquire();
        tip->ShowTipAt(QStringLiteral("88"), WorkArea().topLeft() + QPoint(10, 10));
        const QImage image = tip->grab().toImage();
        const QColor outline = tip->palette().color(QPalette::ToolTipText);
        const QColor fill = tip->palette().color(QPalette::ToolTipBase);
        // Two opposite corners cover all four sides of the outline. The pixel at (2, 2) lies
        // between the outline and the text, so it has the plain background.
        QCOMPARE(image.pixelColor(0, 0), outline);
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), outline);
        QCOMPARE(image.pixelColor(2, 2), fill);
        bool textDrawn = false;
        // Skips the 5 pixels of border space on each side, so the outline cannot be taken for
        // text. One pixel that differs from the background is enough, and smoothed glyph edges
        // count too.
        for (int y = 5; y < image.height() - 5 && !textDrawn; ++y) {
            for (int x = 5; x < image.width() - 5 && !textDrawn; ++x) {
                textDrawn = image.pixelColor(x, y) != fill;
            }
        }
        QVERIFY(textDrawn);
        tip->Release();
    }
};

QTEST_MAIN(SimpleToolTipTest)
#include "SimpleToolTipTest.moc"
