// The pages built from the real main layouts: ids, grid, hotkey labels, the strip of long pages,
// names that hold markup characters, the restore of a running progress, the start-up state.
#include "ui/PanelFixture.h"

#include "controls/CQv2Button.h"
#include "library/EffectCatalog.h"
#include "library/playback/Tick.h"
#include "toolkit/Progress.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"

#include <QCoreApplication>
#include <QTest>

namespace qv7::test {
namespace {

// The item containers of a page, in order (the strip included).
QList<SWindow*> Items(SWindow* view) {
    return view ? view->GetChildWindows() : QList<SWindow*>();
}

// The text under an item's button, or "" when it has none.
QString LabelOf(SWindow* item) {
    const QList<SWindow*> children = item->GetChildWindows();
    return children.size() > 1 ? children[1]->GetWindowText(true) : QString();
}

class PanelBuildTest : public PanelTest {};

TEST_F(PanelBuildTest, EnglishCustomPageGridWithAddButton) {
    AddCustom({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    Open();
    ShowTab(kCustomTab);
    const QList<SWindow*> items = Items(View("mood_custom"));
    ASSERT_EQ(items.size(), 4);
    const QPoint origin = items[0]->geometry().topLeft();
    auto at = [&](int i) { return items[i]->geometry().topLeft() - origin; };
    // Buttons of 170 x 47, two columns 20 pixels apart, rows directly under each other.
    EXPECT_EQ(items[0]->size(), QSize(170, 47));
    EXPECT_EQ(at(1), QPoint(190, 0));
    EXPECT_EQ(at(2), QPoint(0, 47));
    EXPECT_EQ(at(3), QPoint(190, 47)) << "the + in column 1 of the second row";
    const QList<int> ids = {6000, 6001, 6002, kAddEffectButtonId};
    for (int i = 0; i < 4; ++i) {
        auto* button = qobject_cast<CQv2Button*>(items[i]->GetChildWindows().value(0));
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(button->GetID(), ids[i]);
    }
    EXPECT_EQ(Control(6002)->GetWindowText(true), QStringLiteral("Three"));
    EXPECT_EQ(Control(kAddEffectButtonId)->GetWindowText(true), QStringLiteral("+"));
}

TEST_F(PanelBuildTest, ChineseLayoutOverlapsFiveColumns) {
    Open(QStringLiteral("LAYOUT:XML_MAINWND_CHINSES"));
    ShowTab(1);  // MC: ten effects without hotkeys
    const QList<SWindow*> items = Items(View("mood_favorite"));
    ASSERT_EQ(items.size(), 10);
    const QPoint origin = items[0]->geometry().topLeft();
    EXPECT_EQ(items[0]->size(), QSize(101, 47));
    EXPECT_EQ(items[1]->geometry().topLeft() - origin, QPoint(74, 0));
    EXPECT_EQ(items[4]->geometry().topLeft() - origin, QPoint(4 * 74, 0));
    EXPECT_EQ(items[5]->geometry().topLeft() - origin, QPoint(0, 47));
    EXPECT_EQ(m_handler->ItemLayout().perRow, 5);
    EXPECT_EQ(m_handler->ItemLayout().buttonClass, QStringLiteral("cls_moodbtn_chinese"));
}

TEST_F(PanelBuildTest, IdsOfEveryPage) {
    AddCustom({QStringLiteral("A"), QStringLiteral("B")});
    Open();
    for (int tab = 0; tab < kBuiltinGroupCount; ++tab) {
        const EffectGroup& group = kBuiltinGroups[tab];
        SCOPED_TRACE(group.view);
        const QList<SWindow*> items = Items(View(group.view));
        ASSERT_EQ(items.size(), group.count);
        for (int i = 0; i < group.count; ++i) {
            SWindow* button = items[i]->GetChildWindows().value(0);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->GetID(), group.firstId + i);
            EXPECT_EQ(button->GetWindowText(true),
                      QString::fromUtf16(kBuiltinEffects[group.first + i].name));
        }
    }
    EXPECT_TRUE(Control(3600) && Control(3608) && !Control(3609));
    EXPECT_TRUE(Control(6000) && Control(6001) && !Control(6002));
}

TEST_F(PanelBuildTest, HotKeyTextsUnderTheirButtons) {
    // A fresh start: Num 1 .. Num 8 on the first eight host effects; one more set by hand.
    m_hotkeys->SetHotKey(3805, (kModControl << 16) | 0x74);
    Open();
    ShowTab(0);
    const QList<SWindow*> host = Items(View("mood_hotkey"));
    ASSERT_EQ(host.size(), 9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(LabelOf(host[i]), QStringLiteral("Num %1").arg(i + 1)) << i;
    }
    EXPECT_EQ(LabelOf(host[8]), QString()) << "the ninth has no hotkey";
    // The item with a label is taller by the label less the 6 pixels it is pulled up; the row
    // after a labelled item starts below it.
    EXPECT_GT(host[0]->height(), 47);
    EXPECT_EQ(host[0]->GetChildWindows()[0]->height(), 47);
    EXPECT_EQ(host[2]->geometry().top(), host[1]->geometry().bottom() + 1);
    // The label spans the item and sits centred under the button.
    SWindow* label = host[0]->GetChildWindows()[1];
    EXPECT_EQ(label->width(), host[0]->width());
    EXPECT_EQ(label->geometry().top(), 47 - 6);
    EXPECT_EQ(LabelOf(Items(View("mood_favorite"))[5]), QStringLiteral("Ctrl+F5"));
    EXPECT_EQ(m_handler->ItemLayout().hotKeyClass, QStringLiteral("cls_moodbtn_hk_english"));
}

TEST_F(PanelBuildTest, LongPagesEndWithAStrip) {
    struct Case {
        int customs;
        int items;  // effects, the + and the strip
    };
    for (const Case c : {Case{23, 24}, Case{24, 26}}) {
        SCOPED_TRACE(c.customs);
        while (static_cast<int>(m_context->settings.CustomList().size()) < c.customs) {
            AddCustom({QStringLiteral("E%1").arg(m_context->settings.CustomList().size())});
        }
        Open();
        ShowTab(kCustomTab);
        const QList<SWindow*> items = Items(View("mood_custom"));
        ASSERT_EQ(items.size(), c.items);
        if (c.customs >= 24) {
            SWindow* strip = items.last();
            EXPECT_TRUE(strip->GetChildWindows().isEmpty());
            EXPECT_EQ(strip->height(), 20);
            EXPECT_GE(strip->width(), 2 * 170 + 20) << "it spans the page";
            EXPECT_EQ(strip->geometry().top(), items[c.items - 2]->geometry().bottom() + 1);
        } else {
            EXPECT_EQ(items.last()->GetChildWindows().value(0)->GetID(), kAddEffectButtonId);
        }
        Close();
    }
}

TEST_F(PanelBuildTest, ALongPageFillsFromTheEventLoopOnce) {
    // Past the items made at once; a rebuild while the page fills drops the older fill.
    constexpr int kCount = 1003;
    // Kept in memory only: a thousand saves of a growing file would take most of the test.
    m_context->settings.LoadSettings(QString(), &m_module);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(m_context->settings.AddCustomEffect(MakeEffectRecord(
            kEffectCustom, QStringLiteral("E%1").arg(i), m_dir.filePath(QStringLiteral("e.mp3")))));
    }
    Open();
    SWindow* view = View("mood_custom");
    EXPECT_TRUE(m_handler->PageFilling(kCustomTab));
    EXPECT_LT(Items(view).size(), kCount);
    m_handler->RebuildTab(kCustomTab);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!m_handler->PageFilling(kCustomTab));
    ShowTab(kCustomTab);
    const QList<SWindow*> items = Items(view);
    ASSERT_EQ(items.size(), kCount + 2) << "the effects, the + and the strip, each once";
    EXPECT_EQ(Control(6000 + kCount - 1)->GetWindowText(true), QStringLiteral("E1002"));
    SWindow* add = items[kCount];
    EXPECT_EQ(add->GetChildWindows().value(0)->GetID(), kAddEffectButtonId);
    // Column 1 of the last row, beside the last effect.
    EXPECT_EQ(add->geometry().topLeft() - items[kCount - 1]->geometry().topLeft(), QPoint(190, 0));
}

TEST_F(PanelBuildTest, NamesWithMarkupCharactersShowAsWritten) {
    const QStringList names = {QStringLiteral("a<b&c\"d'e"),
                               QStringLiteral("x\"/><qv2button id=\"3600"),
                               QStringLiteral("</qv2button>&amp;")};
    AddCustom(names);
    Open();
    for (int i = 0; i < names.size(); ++i) {
        SWindow* button = Control(6000 + i);
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(button->GetWindowText(true), names[i]);
    }
    EXPECT_EQ(Items(View("mood_custom")).size(), names.size() + 1) << "nothing was added";
    EXPECT_EQ(Items(View("mood_hotkey")).size(), 9);
}

TEST_F(PanelBuildTest, StartUpState) {
    m_context->settings.SetVolume(42);
    Open();
    auto* check = m_host->FindChildByName(QStringLiteral("chk_enable_hotkey"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->IsChecked()) << "a fresh start has hotkeys on";
    auto* slider = m_host->FindChildByName2<SProgress>(QStringLiteral("slider_mood_volume"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->GetValue(), 42);
    EXPECT_EQ(m_handler->NameLimit(), 21);
    EXPECT_TRUE(m_desktop.calls.contains(QStringLiteral("register 3600 0 97")));
    EXPECT_EQ(m_host->FindChildByName(QStringLiteral("main_wnd"))->GetSkin(),
              SWindow::FindSkin(QStringLiteral("image_bg_bg_png")).get());
    Close();
    EXPECT_TRUE(m_desktop.calls.contains(QStringLiteral("unregister 3600")))
        << "the close handling gives the hotkeys back";
    m_desktop.calls.clear();
    m_handler.reset();  // a second Shutdown, from the destructor, does nothing more
    EXPECT_TRUE(m_desktop.calls.isEmpty());
}

TEST_F(PanelBuildTest, DeviceKindTwoGetsItsBackground) {
    m_context->deviceKind = 2;
    Open();
    EXPECT_EQ(m_host->FindChildByName(QStringLiteral("main_wnd"))->GetSkin(),
              SWindow::FindSkin(QStringLiteral("image_pro_bg")).get());
}

TEST_F(PanelBuildTest, RunningProgressIsRestored) {
    CAppConfig& config = m_context->settings;
    config.playingLength = 60000;
    config.playingStart = TickCount() - 20000;
    Open();
    SProgress* progress = m_handler->Progress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->GetMax(), 60000);
    EXPECT_GE(progress->GetValue(), 20000);
    EXPECT_LT(progress->GetValue(), 30000);
    EXPECT_TRUE(m_host->HasTimer(kProgressTimerId));
    Close();

    config.playingLength = 1000;
    config.playingStart = TickCount() - 5000;
    Open();
    EXPECT_EQ(m_handler->Progress()->GetValue(), 0);
    EXPECT_EQ(config.playingLength, 0u);
    EXPECT_EQ(config.playingStart, 0u);
    EXPECT_FALSE(m_host->HasTimer(kProgressTimerId));
}

TEST_F(PanelBuildTest, LayoutWithoutPanelStartsNothing) {
    // The input dialog's layout has no moodwnd: no pages, no filter, no hotkeys.
    Open(QStringLiteral("LAYOUT:XML_INPUTDLG"));
    EXPECT_FALSE(m_handler->PanelFound());
    EXPECT_TRUE(m_desktop.calls.isEmpty());
    SMsg space;
    space.message = wm::kKeyDown;
    space.wParam = 0x20;
    EXPECT_FALSE(m_app->MainLoop().PreTranslateMessage(&space)) << "no filter installed";
}

TEST_F(PanelBuildTest, ScreenshotsOfEveryTab) {
    AddCustom(
        {QStringLiteral("My applause"), QStringLiteral("Drum roll"), QStringLiteral("a<b&c\"d")});
    Open();
    m_handler->PlayEffectById(3601);  // marked as playing (nothing plays without resources)
    for (int tab = 0; tab < kPanelTabCount; ++tab) {
        ShowTab(tab);
        SaveScreenshot(m_host->Widget()->grab().toImage(), QStringLiteral("main_tab%1").arg(tab));
    }
    EXPECT_EQ(m_host->Widget()->size(), QSize(427, 446));
    Close();
    m_app->InstallTranslator(QStringLiteral("translator:cn"));
    Open(QStringLiteral("LAYOUT:XML_MAINWND_CHINSES"));
    ShowTab(0);
    SaveScreenshot(m_host->Widget()->grab().toImage(), QStringLiteral("main_chinese_tab0"));
}

}  // namespace
}  // namespace qv7::test
