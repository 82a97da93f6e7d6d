// A small layout with every control of the program in each of its states, shown on a real
// (virtual) display and saved as a picture for people to look at:
// ${QV7_BINARY_DIR}/artifacts/controls/controls.png (the window) and controls_screen.png (the
// screen around it, with the value tip, which is a window of its own).
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>

#include <memory>
#include <span>

#include "ControlsFixture.h"
#include "controls/CQv2Button.h"
#include "controls/IVuLevelSource.h"
#include "controls/SSimpleToolTip.h"
#include "controls/VqSlider.h"
#include "controls/VqVuGroup.h"
#include "toolkit/Translator.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

namespace {

// Cells of rounded pills, one per colour, with an outline of its own colour per state.
QImage Pills(QSize cell, const QList<QColor>& fills, const QList<QColor>& outlines) {
    // One row of cells: four fills at 90 by 36 give a picture of 360 by 36. The outlines are read
    // by the same index, so that list must be at least as long as the fills.
    QImage image(cell.width() * static_cast<int>(fills.size()), cell.height(),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this the gaps around the pills would show
    // leftovers.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < fills.size(); ++i) {
        // The 2 pixel pen is centred on the edge and reaches 1 pixel outwards, so an inset of 1.5
        // keeps the outline inside its cell. With cells 90 wide the second pill spans x 91.5 to
        // 178.5 and its outline 90.5 to 179.5, clear of both neighbours at 90 and 180.
        const QRectF r(i * cell.width() + 1.5, 1.5, cell.width() - 3, cell.height() - 3);
        p.setPen(QPen(outlines[i], 2));
        p.setBrush(fills[i]);
        // The corner radius follows the height: 14.4 for a cell 36 high, 9.6 for one 24 high.
        p.drawRoundedRect(r, cell.height() / 2.5, cell.height() / 2.5);
    }
    return image;
}

// Four cells of 15 by 15 in a row, as many as the rail and fill skins have, each with a circle 13
// wide and a margin of 1 pixel. The third circle starts at x 31.
QImage Thumbs() {
    QImage image(60, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[4] = {QColor("#e0e0e0"), QColor("#ffffff"), QColor("#5aa0ff"),
                             QColor("#707070")};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor("#303030"), 1));
        p.setBrush(fills[i]);
        p.drawEllipse(QRectF(i * 15 + 1, 1, 13, 13));
    }
    return image;
}

// A source that is always active and gives the same levels each time, so the meters look alike in
// every run.
class Levels : public IVuLevelSource {
public:
    int IsActive() override { return 1; }
    int GetLevels(std::span<int> out) override {
        const int levels[] = {20, 45, 70, 95, 80, 55, 30, 10};
        int n = 0;
        // Fills the whole buffer and starts the pattern over after eight entries, so a ninth meter
        // would show 20 again. The returned count therefore equals the buffer's size.
        for (int& level : out) {
            level = levels[n++ % 8];
        }
        return n;
    }
};

// The controls in one row differ mostly by state. Markup sets checked, enable and value; the
// states that need a pointer or a call are set later through the name attributes, so a renamed
// control has to be renamed in the test as well.
const char* kLayout = R"(
<text pos="10,12" size="90,36" colorText="#c0c0c0">qv2button</text>
<qv2button name="b0" pos="110,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">normal</qv2button>
<qv2button name="b1" pos="[8,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">hover</qv2button>
<qv2button name="b2" pos="[8,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">pushed</qv2button>
<qv2button name="b3" pos="[8,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">disabled</qv2button>
<qv2button name="b4" pos="[8,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">playing</qv2button>
<qv2button name="b5" pos="[8,10" size="90,36" skin="effect" colorText="#c0c0c0" align="center">play+hover</qv2button>

<text pos="10,60" size="90,24" colorText="#c0c0c0">vqcheckbtn</text>
<vqcheckbtn name="c0" pos="110,60" skin="toggle" colorText="#ffffff">off</vqcheckbtn>
<vqcheckbtn name="c1" pos="[8,60" skin="toggle" colorText="#ffffff">hover</vqcheckbtn>
<vqcheckbtn name="c2" pos="[8,60" skin="toggle" colorText="#ffffff">pushed</vqcheckbtn>
<vqcheckbtn name="c3" pos="[8,60" skin="toggle" colorText="#ffffff">disabled</vqcheckbtn>
<vqcheckbtn name="c4" pos="[8,60" skin="toggle" colorText="#ffffff" checked="1">on</vqcheckbtn>
<vqcheckbtn name="c5" pos="[8,60" skin="toggle" colorText="#ffffff" checked="1">on hover</vqcheckbtn>
<vqcheckbtn name="c6" pos="[8,60" skin="toggle" colorText="#ffffff" checked="1" multitext="1" text1="off" text2="开">x</vqcheckbtn>
<vqcheckbtn name="c7" pos="[8,60" skin="toggle" colorText="#ffffff" checked="1">on disab.</vqcheckbtn>

<text pos="10,94" size="90,24" colorText="#c0c0c0">vqradiobtn</text>
<vqradiobtn name="r0" pos="110,94" skin="toggle" colorText="#ffffff">A</vqradiobtn>
<vqradiobtn name="r1" pos="[8,94" skin="toggle" colorText="#ffffff" checked="1">B</vqradiobtn>
<vqradiobtn name="r2" pos="[8,94" skin="toggle" colorText="#ffffff" group="g2">hover</vqradiobtn>
<vqradiobtn name="r3" pos="[8,94" skin="toggle" colorText="#ffffff" group="g3" enable="0">disabled</vqradiobtn>

<text pos="10,132" size="90,16" colorText="#c0c0c0">vqslider</text>
<vqslider name="s0" pos="110,133" size="150,14" value="30" bkgndSkin="rail" posSkin="fill" thumbSkin="thumb" showPercent="1"/>
<vqslider name="s1" pos="[20,133" size="150,14" value="50" bkgndSkin="rail" posSkin="fill" thumbSkin="thumb" showPercent="1" focusable="1"/>
<vqslider name="s2" pos="[20,133" size="150,14" value="80" bkgndSkin="rail" posSkin="fill" thumbSkin="thumb" enable="0"/>
<vqslider name="s3" pos="-30,10" size="14,150" value="40" vertical="1" bkgndSkin="rail_v" posSkin="fill_v" thumbSkin="thumb"/>

<text pos="10,190" size="90,16" colorText="#c0c0c0">vqprogress</text>
<vqprogress pos="110,193" size="150,10" value="0" showPercent="1" bkgndSkin="trough" posSkin="bar"/>
<vqprogress pos="[20,193" size="150,10" value="35" showPercent="1" bkgndSkin="trough" posSkin="bar"/>
<vqprogress pos="[20,193" size="150,10" value="100" bkgndSkin="trough" posSkin="bar"/>

<text pos="10,222" size="90,16" colorText="#c0c0c0">vqvugroup</text>
<vqvugroup name="vu" pos="110,215" size="120,50">
  <vqvumeter pos="0,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
  <vqvumeter pos="[4,0" size="10,50" vertical="1" bkgndSkin="trough" posSkin="bar"/>
</vqvugroup>

<text pos="300,222" size="90,16" colorText="#c0c0c0">vqcombobox</text>
<vqcombobox name="combo" pos="400,218" size="140,24" curSel="0" colorText="#ffffff">
  <liststyle itemHeight="22"/>
  <items><item text="停止"/><item text="载入设备"/></items>
</vqcombobox>
)";

// Each source text must match an item text of the combo box in the layout character for character,
// as it is the key for the lookup.
const char* kEnglish = R"(<language name="en" guid="{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}">
  <context name="">
    <message><source>停止</source><translation>Stop</translation></message>
    <message><source>载入设备</source><translation>Save to device</translation></message>
  </context></language>)";

}  // namespace

// How the controls look is left to people. The checks cover what the pictures depend on: that
// markup and translation load, that the slider moves, that the tip appears, and that both files
// are written.
class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void EveryControlInEachState() {
        // Declared first so that it outlives the root window and all controls, which are destroyed
        // in reverse order.
        qv7::test::ControlsApp app;
        // As the effect buttons' skins: a faint, nearly transparent pill; the same with a red
        // frame; a black pill (and a dimmer one for disabled).
        const QColor grey("#505860"), red("#e03030"), black("#101010");
        const QColor faint(255, 255, 255, 24);
        app.AddImageSkin(QStringLiteral("effect"),
                         Pills(QSize(90, 36), {faint, faint, black, QColor(255, 255, 255, 8)},
                               {faint, red, black, QColor(255, 255, 255, 16)}),
                         4);
        // Eight cells, four dark greys followed by four greens. The outlines run in the same
        // order, with a brighter one on the second and the sixth cell. The count passed at the end
        // has to match the number of colours.
        app.AddImageSkin(
            QStringLiteral("toggle"),
            Pills(QSize(72, 24),
                  {QColor("#404850"), QColor("#506070"), QColor("#303840"), QColor("#383c40"),
                   QColor("#2e8b57"), QColor("#3cb371"), QColor("#236b43"), QColor("#4a6a58")},
                  {grey, QColor("#a0b0c0"), grey, grey, grey, QColor("#a0ffc0"), grey, grey}),
            8);
        const QList<QColor> rail = {QColor("#606870"), QColor("#788088"), QColor("#8890a0"),
                                    QColor("#404448")};
        const QList<QColor> fill = {QColor("#2f7fe0"), QColor("#4a90ff"), QColor("#70a8ff"),
                                    QColor("#505a68")};
        // The same list serves as fill and outline, so these pills have no visible frame. The two
        // vertical skins reuse the colours with the cell turned from 20 by 8 to 8 by 20.
        app.AddImageSkin(QStringLiteral("rail"), Pills(QSize(20, 8), rail, rail), 4, true);
        app.AddImageSkin(QStringLiteral("fill"), Pills(QSize(20, 8), fill, fill), 4, true);
        app.AddImageSkin(QStringLiteral("rail_v"), Pills(QSize(8, 20), rail, rail), 4, true);
        app.AddImageSkin(QStringLiteral("fill_v"), Pills(QSize(8, 20), fill, fill), 4, true);
        app.AddImageSkin(QStringLiteral("thumb"), Thumbs(), 4);
        app.AddSolidSkin(QStringLiteral("trough"), QSize(4, 4), {QColor("#303438")});
        app.AddSolidSkin(QStringLiteral("bar"), QSize(4, 4), {QColor("#3cb371")});

        qv7::SXmlDoc doc;
        // The literals hold Chinese text in plain char strings, so they are decoded as UTF-8 here
        // and for the layout below.
        QVERIFY(doc.ParseString(QString::fromUtf8(kEnglish), QStringLiteral("english")));
        auto english = std::make_shared<qv7::STranslator>();
        QVERIFY(english->Load(doc, doc.Root()));
        // Installed before the layout is created, so the translation is in place when the combo
        // box gets its items.
        app.App().Translator().Install(english);

        qv7::SWindow root;
        // A fixed place on the screen, away from the corner, leaves room for the margin of the
        // screen picture.
        root.setGeometry(200, 150, 820, 280);
        root.Style().bkgndColor = QColor("#202428");
        QVERIFY(root.CreateChildren(QString::fromUtf8(kLayout), QStringLiteral("screenshot")));
        root.UpdateChildrenPosition();
        // The results are used unchecked below, so each name passed here has to exist in the
        // layout.
        auto find = [&root](const char* name) {
            return root.FindChildByName(QString::fromLatin1(name));
        };
        // States are set directly because one pointer could hover or push only a single control,
        // while the picture needs all of them at once.
        find("b1")->ModifyState(qv7::kStateHover, 0);
        find("b2")->ModifyState(qv7::kStatePushed | qv7::kStateHover, 0);
        find("b3")->EnableWindow(false);
        // The playing mark is a public field, not a window state, so it combines freely with
        // hover, as b5 shows. Setting it before the window is shown lets the first paint include
        // it.
        qobject_cast<CQv2Button*>(find("b4"))->m_bPlaying = 1;
        qobject_cast<CQv2Button*>(find("b5"))->m_bPlaying = 1;
        find("b5")->ModifyState(qv7::kStateHover, 0);
        find("c1")->ModifyState(qv7::kStateHover, 0);
        find("c2")->ModifyState(qv7::kStatePushed, 0);
        find("c3")->EnableWindow(false);
        find("c5")->ModifyState(qv7::kStateHover, 0);
        find("c7")->EnableWindow(false);
        find("r2")->ModifyState(qv7::kStateHover, 0);
        // Declared after root and therefore destroyed before it, which is why the group is
        // detached at the end.
        Levels levels;
        auto* vu = qobject_cast<VqVuGroup*>(find("vu"));
        vu->SetLevelSource(&levels);
        // The root is a plain window without a host to send ticks, so this one tick by hand
        // fetches the levels that fill the eight meters.
        vu->Tick();

        root.show();
        root.activateWindow();
        // Waits until the window is active, so that the mouse input below goes to a window that is
        // really up.
        QVERIFY(QTest::qWaitForWindowActive(&root));

        // The real pointer drags the second slider's thumb: pushed state and the value tip.
        auto* slider = qobject_cast<VqSlider*>(find("s1"));
        // In the slider's own coordinates, which is what the QTest mouse calls expect.
        const QPoint thumb = slider->GetPartRect(qv7::SSliderBar::kPartThumb).center();
        QTest::mouseMove(slider, thumb);
        QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
        // Moving while the button is down makes it a drag. Only the direction is checked, above
        // the 50 from the markup, so the exact thumb size does not matter.
        QTest::mouseMove(slider, thumb + QPoint(20, 0));
        QVERIFY(slider->GetValue() > 50);
        SSimpleToolTip* tip = slider->ValueTip();
        QVERIFY(tip);
        // The tip is a top-level window and may need a few turns of the event loop to appear.
        QTRY_VERIFY(tip->isVisible());
        QTest::qWait(200);  // let the display server draw both windows

        // QV7_BINARY_DIR has to be set: an unset variable reads as empty, and the path would then
        // start at the root of the file system.
        const QString dir =
            qEnvironmentVariable("QV7_BINARY_DIR") + QStringLiteral("/artifacts/controls");
        // Also succeeds when the directory is already there, so repeated runs overwrite the
        // pictures.
        QVERIFY(QDir().mkpath(dir));
        // grab() paints the root and its children without looking at the screen, so the tip, a
        // separate window, is not in this picture.
        QVERIFY(root.grab().save(dir + QStringLiteral("/controls.png")));
        // The smallest rectangle around both windows, wherever the tip was placed, with 10 pixels
        // of surroundings on each side.
        const QRect area = root.geometry().united(tip->geometry()).adjusted(-10, -10, 10, 10);
        // Window id 0 stands for the whole screen, so the picture shows what the display server
        // really put together, the tip included.
        const QImage screen =
            root.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        QVERIFY(screen.save(dir + QStringLiteral("/controls_screen.png")));

        // The tip is on the screen above the window, with its text box colour inside.
        const QPoint inTip = tip->geometry().topLeft() - area.topLeft() + QPoint(2, 2);
        // The point is the tip's corner moved into the picture's coordinates, plus 2 pixels to get
        // past the outline. A tip at (300, 100) in an area starting at (190, 90) gives (112, 12).
        // This takes one picture pixel per screen unit.
        QCOMPARE(screen.pixelColor(inTip), tip->palette().color(QPalette::ToolTipBase));
        // Ends the drag only after both pictures are taken, as they are meant to show the pushed
        // thumb and its tip.
        QTest::mouseRelease(slider, Qt::LeftButton);
        // The source is gone before the group is, so the group must not keep its address.
        vu->SetLevelSource(nullptr);
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
