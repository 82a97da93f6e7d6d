// The effect button: which skin states it paints for each state and the playing mark, and the
// image button's behaviour it keeps.
#include <QTest>

#include <memory>

#include "ControlsFixture.h"
#include "controls/CQv2Button.h"
#include "toolkit/Window.h"

namespace {

// Skins of 10 x 10 pixels per state; state i paints the i-th stripe of its cell, half opaque.
// Five states (rest, hover, pushed, disabled, playing) give the playing mark its own picture; an
// older three-state skin has none.
constexpr int kStates = 5;
constexpr int kOldStates = 3;
const QColor kStripe(255, 0, 0, 128);

// How many times each stripe was painted: a half-opaque colour painted once gives alpha 128,
// twice about 192, three times about 224.
int TimesPainted(const QImage& image, int stripe, int stripeWidth) {
    const int alpha = image.pixelColor(stripe * stripeWidth + stripeWidth / 2, 1).alpha();
    if (alpha < 32) {
        return 0;
    }
    return alpha < 160 ? 1 : alpha < 210 ? 2 : 3;
}

}  // namespace

class EffectButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_root.reset();
        m_app.reset();
        m_app = std::make_unique<qv7::test::ControlsApp>();
        m_app->AddStripeSkin(QStringLiteral("stripes"), QSize(10 * kStates, 10), kStates, kStripe);
        m_app->AddStripeSkin(QStringLiteral("stripes3"), QSize(10 * kOldStates, 10), kOldStates,
                             kStripe);
        m_root = std::make_unique<qv7::SWindow>();
        m_root->setGeometry(100, 100, 120, 40);
        m_button = qobject_cast<CQv2Button*>(m_root->CreateChildren(QStringLiteral(
            R"(<qv2button name="effect" id="3600" pos="0,0" size="100,20" skin="stripes"/>)")));
        QVERIFY(m_button);
        m_root->UpdateChildrenPosition();
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    }

    void cleanup() {
        // Off the button, so that the next case starts with the pointer elsewhere.
        QTest::mouseMove(m_root.get(), QPoint(110, 35));
        QTRY_VERIFY(!(m_button->GetState() & qv7::kStateHover));
        m_root.reset();
        m_app.reset();
    }

    void PaintsStateAndPlayingLayers_data() {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QList<int>>("painted");  // times each state's stripe is painted
        const QString five = QStringLiteral("stripes");
        const QString three = QStringLiteral("stripes3");
        QTest::newRow("rest: state 0 twice") << five << false << "" << QList<int>{2, 0, 0, 0, 0};
        QTest::newRow("hovered") << five << false << "hover" << QList<int>{0, 2, 0, 0, 0};
        QTest::newRow("pushed") << five << false << "press" << QList<int>{0, 0, 2, 0, 0};
        QTest::newRow("disabled") << five << false << "disable" << QList<int>{0, 0, 0, 2, 0};
        // The playing picture over the state's: never the hover picture, whatever the pointer.
        QTest::newRow("playing at rest: 4 over 0")
            << five << true << "" << QList<int>{2, 0, 0, 0, 1};
        QTest::newRow("playing hovered: 4 over 1")
            << five << true << "hover" << QList<int>{0, 2, 0, 0, 1};
        QTest::newRow("playing pushed: 4 over 2")
            << five << true << "press" << QList<int>{0, 0, 2, 0, 1};
        // The hover fade has just begun: normal cross-fading into hover, hover still faint.
        QTest::newRow("fading in") << five << false << "fade" << QList<int>{2, 0, 0, 0, 0};
        QTest::newRow("playing while fading in: 4 over the fade")
            << five << true << "fade" << QList<int>{2, 0, 0, 0, 1};
        // A skin without a playing picture: the hover picture under the state's.
        QTest::newRow("old skin at rest") << three << false << "" << QList<int>{2, 0, 0};
        QTest::newRow("old skin playing: 1 under 0") << three << true << "" << QList<int>{1, 1, 0};
        QTest::newRow("old skin playing pushed: 1 then 2")
            << three << true << "press" << QList<int>{0, 1, 1};
    }

    void PaintsStateAndPlayingLayers() {
        QFETCH(QString, skin);
        QFETCH(bool, playing);
        QFETCH(QString, input);
        QFETCH(QList<int>, painted);
        QVERIFY(m_button->SetAttribute(QStringLiteral("skin"), skin));
        const QPoint inside(40, 10);
        if (input == u"hover" || input == u"fade") {
            if (input == u"fade") {  // one step in 255 every 10 ms: stays faint for a while
                QVERIFY(m_button->SetAttribute(QStringLiteral("animate"), QStringLiteral("1")));
                QVERIFY(m_button->SetAttribute(QStringLiteral("animateStep"), QStringLiteral("1")));
            }
            QTest::mouseMove(m_button, inside);
            QTRY_VERIFY(m_button->GetState() & qv7::kStateHover);
            QVERIFY(input != u"fade" || m_button->GetFadeAlpha() < 255);
        } else if (input == u"press") {
            QTest::mousePress(m_button, Qt::LeftButton, {}, inside);
            QVERIFY(m_button->GetState() & qv7::kStatePushed);
        } else if (input == u"disable") {
            m_button->EnableWindow(false);
        }
        m_button->m_bPlaying = playing ? 1 : 0;
        m_button->update();
        const QImage image = qv7::test::Render(m_button);
        const int states = static_cast<int>(painted.size());
        const int stripe = m_button->width() / states;
        for (int state = 0; state < states; ++state) {
            QVERIFY2(TimesPainted(image, state, stripe) == painted[state],
                     qPrintable(QStringLiteral("state %1 painted %2 times")
                                    .arg(state)
                                    .arg(TimesPainted(image, state, stripe))));
        }
        if (input == u"press") {
            QTest::mouseRelease(m_button, Qt::LeftButton, {}, inside);
        }
    }

    void WithoutSkinNothingIsPainted() {
        for (const int playing : {0, 1}) {
            auto* bare = qobject_cast<CQv2Button*>(m_root->CreateChildren(QStringLiteral(
                R"(<qv2button pos="0,20" size="100,20" colorText="#ffffff">Applause</qv2button>)")));
            QVERIFY(bare);
            m_root->UpdateChildrenPosition();
            bare->m_bPlaying = playing;
            const QImage image = qv7::test::Render(bare);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    QCOMPARE(image.pixelColor(x, y).alpha(), 0);
                }
            }
            m_root->DestroyChild(bare);
        }
    }

    void ClickAndKeysRaiseTheCommandWithTheId() {
        qv7::test::EventLog events(m_button);
        m_button->m_bPlaying = 1;  // the mark changes nothing of the behaviour
        QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(events.Count(qv7::kEvtCmd), 1);
        QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(events.Count(qv7::kEvtCmd), 2);

        m_button->setFocus();
        QTest::keyClick(m_button, Qt::Key_Space);
        QTest::keyClick(m_button, Qt::Key_Return);
        QCOMPARE(events.Count(qv7::kEvtCmd), 4);
        for (const auto& entry : events.Entries()) {
            if (entry.id == qv7::kEvtCmd) {
                QCOMPARE(entry.idFrom, 3600);
            }
        }
        // Released outside: no command.
        QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(events.Count(qv7::kEvtCmd), 4);
    }

    // The arrows lead to the nearest button that way on a board of two columns.
    void ArrowsLeadToTheNearestButtonThatWay_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right in the row") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("down the column") << 0 << int(Qt::Key_Down) << 2;
        QTest::newRow("left from the second column") << 3 << int(Qt::Key_Left) << 2;
        QTest::newRow("up from the last row") << 4 << int(Qt::Key_Up) << 2;
        QTest::newRow("nothing right of the last column") << 1 << int(Qt::Key_Right) << -1;
        QTest::newRow("nothing above the first row") << 1 << int(Qt::Key_Up) << -1;
        QTest::newRow("down to a row with one button") << 3 << int(Qt::Key_Down) << 4;
        QTest::newRow("not an arrow") << 0 << int(Qt::Key_Tab) << -1;
    }
    void ArrowsLeadToTheNearestButtonThatWay() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // 0 1 / 2 3 / 4: 170 x 47 buttons, 20 apart, as the English board places them.
        const std::vector<QRect> places = {{0, 0, 170, 47},  {190, 0, 170, 47}, {0, 47, 170, 47},
                                           {190, 47, 170, 47}, {0, 94, 170, 47}};
        QCOMPARE(PlaceInDirection(places, from, key), to);
    }

    void SizeComesFromOneSkinState() {
        auto* sized = qobject_cast<CQv2Button*>(
            m_root->CreateChildren(QStringLiteral(R"(<qv2button pos="0,20" skin="stripes"/>)")));
        QVERIFY(sized);
        QCOMPARE(sized->GetDesiredSize(-1, -1), QSize(10 * kStates, 10));
    }

private:
    std::unique_ptr<qv7::test::ControlsApp> m_app;
    std::unique_ptr<qv7::SWindow> m_root;
    CQv2Button* m_button = nullptr;
};

QTEST_MAIN(EffectButtonTest)
#include "EffectButtonTest.moc"
