// The progress bar without caption, and level meters fed by a group from a level source.
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlsFixture.h"
#include "controls/IVuLevelSource.h"
#include "controls/VqProgress.h"
#include "controls/VqVuGroup.h"
#include "controls/VqVumeter.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

namespace {

// Two plain colours that pixelColor can compare exactly, so a single pixel tells filled from
// empty.
const QColor kTrough(40, 40, 40);
const QColor kBar(0, 180, 0);

// A level source scripted by the test: the fields are changed between ticks, and calls shows
// whether the group asked at all.
class FakeLevels : public IVuLevelSource {
public:
    int IsActive() override { return active ? 1 : 0; }
    int GetLevels(std::span<int> out) override {
        ++calls;
        // Copies no more than both sides hold. With one level for a longer buffer only the first
        // entry is written, and 1 is reported.
        const size_t n = std::min(out.size(), levels.size());
        std::copy_n(levels.begin(), n, out.begin());
        // Values from -1000 up are returned as they stand, so a test can claim 99 or -1 levels
        // whatever was really copied.
        return reported >= -1000 ? reported : static_cast<int>(n);
    }
    bool active = true;
    std::vector<int> levels;
    int reported = -2000;  // below -1000: report the number copied
    // Counts each GetLevels call, also one whose reported count is out of range.
    int calls = 0;
};

}  // namespace

class ProgressAndMeterTest : public QObject {
    Q_OBJECT

private:
    // Looks the name up from the root, so it also reaches meters nested deeper than the group's
    // own children. The result type is the common base, which serves vqvumeter and vqprogress
    // alike. Callers use the pointer unchecked, so the name has to exist in the markup.
    qv7::SProgress* Meter(const char* name) const {
        return m_root->FindChildByName2<qv7::SProgress>(QString::fromLatin1(name));
    }

private slots:
    // QtTest runs this before each test function and each data row, so every case starts with a
    // new application, new skins and an empty host window.
    void init() {
        m_host.reset();
        m_app.reset();
        m_app = std::make_unique<qv7::test::ControlsApp>();
        m_app->AddSolidSkin(QStringLiteral("trough"), QSize(4, 4), {kTrough});
        m_app->AddSolidSkin(QStringLiteral("bar"), QSize(4, 4), {kBar});
        // In a host window, whose animation ticks the groups take.
        qv7::SXmlDoc doc;
        QVERIFY(doc.ParseString(QStringLiteral(R"(<SOUI name="meters" width="300" height="200"/>)"),
                                QStringLiteral("meters")));
        m_host = std::make_unique<qv7::SHostWnd>();
        QVERIFY(m_host->CreateFromDoc(doc));
        // A borrowed pointer: use it only while m_host lives, that is, until cleanup.
        m_root = m_host->GetRoot();
        QVERIFY(m_root);
    }

    void cleanup() {
        // The order matters: the windows go first, then objects waiting for deleteLater are really
        // deleted, and only then does the application object they were created under disappear.
        m_host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }

    void ProgressFillsWithoutCaption_data() {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("lastFilled");
        QTest::addColumn<QPoint>("firstEmpty");
        // 25 of 0..100 over 200 pixels: 50 filled.
        QTest::newRow("horizontal") << false << QPoint(49, 10) << QPoint(50, 10);
        // The bar grows upwards from y 199, so 50 filled pixels end at y 150 and y 149 is the
        // first one still showing the trough.
        QTest::newRow("vertical, from the bottom") << true << QPoint(10, 150) << QPoint(10, 149);
    }

    void ProgressFillsWithoutCaption() {
        QFETCH(bool, vertical);
        QFETCH(QPoint, lastFilled);
        QFETCH(QPoint, firstEmpty);
        const QString size = vertical ? QStringLiteral("20,200") : QStringLiteral("200,20");
        // The two-argument arg() fills %1 and %2 in one pass; the chained calls then fill %3 and
        // %4, each taking the lowest number left.
        const QString markup =
            QStringLiteral(R"(<%1 pos="0,0" size="%2" value="25" vertical="%3" showPercent="%4"
                                  colorText="#ffffff" bkgndSkin="trough" posSkin="bar"/>)");
        // Adds another child at the same place on every call and renders just that one. Earlier
        // children stay in the root.
        auto make = [&](const char* tag, bool percent) {
            auto* w = m_root->CreateChildren(markup.arg(QString::fromLatin1(tag), size)
                                                 .arg(vertical ? 1 : 0)
                                                 .arg(percent ? 1 : 0));
            m_root->UpdateChildrenPosition();
            return qv7::test::Render(w);
        };
        const QImage withPercent = make("vqprogress", true);
        QCOMPARE(withPercent.pixelColor(lastFilled), kBar);
        QCOMPARE(withPercent.pixelColor(firstEmpty), kTrough);
        // Compares the whole pictures, so a caption anywhere in the bar would show up, not just
        // one at the two sampled pixels.
        QCOMPARE(withPercent, make("vqprogress", false));
        // The toolkit's bar would draw the percentage over the same picture.
        QVERIFY(make("progress", true) != make("progress", false));
    }

    void GroupCollectsItsDirectMeters() {
        auto* group = qobject_cast<VqVuGroup*>(m_root->CreateChildren(QStringLiteral(R"(
            <vqvugroup name="group" pos="0,0" size="100,100">
              <vqvumeter name="m1" pos="0,0" size="10,100" vertical="1"/>
              <vqvumeter name="m2" pos="[2,0" size="10,100" vertical="1"/>
              <window pos="[2,0" size="20,100">
                <vqvumeter name="nested" pos="0,0" size="10,100"/>
              </window>
              <vqprogress name="plain" pos="[2,0" size="10,100"/>
              <vqvumeter name="m3" pos="[2,0" size="10,100" max="50"/>
            </vqvugroup>)")));
        QVERIFY(group);
        // m1, m2 and m3 count. The meter inside the inner window is not a direct child, and the
        // vqprogress is not a meter.
        QCOMPARE(group->MeterCount(), 3);
        QVERIFY(!group->IsTicking());

        FakeLevels source;
        // More levels than meters: the fourth has nowhere to go, and 80 is above the maximum of 50
        // set for m3.
        source.levels = {10, 20, 80, 99};
        QVERIFY(group->SetLevelSource(&source));
        QVERIFY(group->IsTicking());
        // Driven by hand from here on: the host's own ticks go to another handler.
        m_host->UnregisterTimelineHandler(group);
        // Marks the two controls the group must leave alone; any write to them would replace the
        // 7.
        Meter("nested")->SetValue(7);
        Meter("plain")->SetValue(7);

        // The first tick polls: levels go to the meters in child order, clamped to each range.
        group->Tick();
        QCOMPARE(Meter("m1")->GetValue(), 10);
        QCOMPARE(Meter("m2")->GetValue(), 20);
        QCOMPARE(Meter("m3")->GetValue(), 50);
        QCOMPARE(Meter("nested")->GetValue(), 7);
        QCOMPARE(Meter("plain")->GetValue(), 7);

        // Active: every 100 ms.
        source.levels = {-5, 30, 40};
        // Nine ticks, for ms 10 to 90, which stay just short of the 100 ms interval. The tenth
        // tick, after the loop, completes it.
        for (int ms = 10; ms < 100; ms += 10) {
            group->Tick();
        }
        QCOMPARE(Meter("m1")->GetValue(), 10);
        group->Tick();
        // The level -5 is raised to the lower end of the range.
        QCOMPARE(Meter("m1")->GetValue(), 0);
        QCOMPARE(Meter("m2")->GetValue(), 30);
        QCOMPARE(Meter("m3")->GetValue(), 40);

        // Fewer levels than meters: the others keep theirs.
        source.levels = {60};
        // One call can stand for a whole interval, which saves the ten single ticks.
        group->Tick(100);
        QCOMPARE(Meter("m1")->GetValue(), 60);
        QCOMPARE(Meter("m2")->GetValue(), 30);

        // A count outside the buffer is held to it.
        source.levels = {1, 2, 3};
        source.reported = 99;
        group->Tick(100);
        // The source claims 99 levels but wrote three; the third meter still gets its own value.
        QCOMPARE(Meter("m3")->GetValue(), 3);
        source.reported = -1;
        source.levels = {9, 9, 9};
        group->Tick(100);
        // The source did write three 9s, but a count of -1 is treated as no levels, so the meter
        // keeps the 1 from the poll before.
        QCOMPARE(Meter("m1")->GetValue(), 1);
        // Back to reporting the copied count, which the poll after the idle phase needs to deliver
        // its 9.
        source.reported = -2000;

        // Idle: zeroed, and not asked again for 2 seconds.
        source.active = false;
        group->Tick(100);
        QCOMPARE(Meter("m1")->GetValue(), 0);
        QCOMPARE(Meter("m2")->GetValue(), 0);
        source.active = true;
        // Taken after the idle poll, so the comparisons below count only later requests.
        const int calls = source.calls;
        // Ends 10 ms before the idle wait is over. The source is active again by now, but the
        // group does not notice until the next tick reaches 2000 ms.
        group->Tick(1990);
        QCOMPARE(source.calls, calls);
        group->Tick(10);
        QCOMPARE(source.calls, calls + 1);
        QCOMPARE(Meter("m1")->GetValue(), 9);

        // Detaching zeroes the meters and stops the ticks.
        group->SetLevelSource(nullptr);
        QVERIFY(!group->IsTicking());
        QCOMPARE(Meter("m1")->GetValue(), 0);
        QCOMPARE(Meter("m3")->GetValue(), 0);
    }

    void AttachedSourceIsPolledByTheHostsTicks() {
        auto* group = qobject_cast<VqVuGroup*>(m_root->CreateChildren(QStringLiteral(
            R"(<vqvugroup pos="0,0" size="50,50"><vqvumeter name="m1" pos="0,0" size="10,50"/>
               </vqvugroup>)")));
        QVERIFY(group);
        FakeLevels source;
        source.levels = {42};
        QVERIFY(group->SetLevelSource(&source));
        // Runs the event loop until the value arrives or the macro times out, as the ticks now
        // come from the host. The second value below proves that polling goes on after the first
        // success.
        QTRY_COMPARE(Meter("m1")->GetValue(), 42);
        source.levels = {17};
        QTRY_COMPARE(Meter("m1")->GetValue(), 17);

        // Destroyed, it gives the host's ticks back.
        m_root->DestroyChild(group);  // leaves the host at once, is deleted later
        // Forces the pending deletion now, so that the wait below runs with the group really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int calls = source.calls;
        QTest::qWait(50);  // host ticks would reach a dead group now
        QCOMPARE(source.calls, calls);
    }

    void GroupOutsideAHostIsNotTicked() {
        // A window without a host, so there is nothing to register with for ticks.
        qv7::SWindow loose;
        auto* group = qobject_cast<VqVuGroup*>(loose.CreateChildren(QStringLiteral(
            R"(<vqvugroup name="loose"><vqvumeter name="m1" pos="0,0" size="10,50"/></vqvugroup>)")));
        QVERIFY(group);
        FakeLevels source;
        source.levels = {33};
        // False reports only that no ticks will come; the source is kept all the same, as the tick
        // by hand shows.
        QVERIFY(!group->SetLevelSource(&source));
        QVERIFY(!group->IsTicking());
        group->Tick();  // ticks by hand still work
        QCOMPARE(loose.FindChildByName2<qv7::SProgress>(QStringLiteral("m1"))->GetValue(), 33);
    }

    void GroupWithoutMetersAsksForNoLevels() {
        auto* group = qobject_cast<VqVuGroup*>(
            m_root->CreateChildren(QStringLiteral(R"(<vqvugroup pos="0,0" size="50,50"/>)")));
        QVERIFY(group);
        QCOMPARE(group->MeterCount(), 0);
        FakeLevels source;
        group->SetLevelSource(&source);
        group->Tick();
        group->Tick();
        QCOMPARE(source.calls, 0);  // nothing to fill, so no levels are asked for
        // The source is a local and dies before the group, which stays in the root until cleanup,
        // so it is detached here.
        group->SetLevelSource(nullptr);
    }

private:
    // Declared before m_host, so that it is destroyed after it when the test object itself goes.
    std::unique_ptr<qv7::test::ControlsApp> m_app;
    std::unique_ptr<qv7::SHostWnd> m_host;
    qv7::SWindow* m_root = nullptr;
};

QTEST_MAIN(ProgressAndMeterTest)
#include "ProgressAndMeterTest.moc"
