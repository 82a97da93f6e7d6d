// Menus: reading SMENU resources, inserting items, tracking with the command reaching the owner
// before tracking returns, translation through the menu's context.
#include "ToolkitFixture.h"

#include "toolkit/HostWnd.h"
#include "toolkit/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace qv7::test {
namespace {

// Menus are loaded from the fixture's resources, changed, and run with real key presses, and the
// results are read both through SMenu and from the QMenu beneath it. Tracking blocks until the
// menu closes, so a test queues its keys first and then calls TrackPopupMenu. The host here stands
// as the menu's owner and records the commands it receives, which lets a test compare them with
// the returned id.
class CommandHost : public SHostWnd {
public:
    CommandHost() : SHostWnd(QStringLiteral("TESTWND")) {}
    std::vector<int> commands;

protected:
    // Commands from a menu are expected with code 0; ids are kept in order of arrival, so tests
    // can check both their count and the latest.
    void OnCommand(int id, int code) override {
        EXPECT_EQ(code, 0);
        commands.push_back(id);
    }
};

class MenuTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
    }
    // Presses `keys` in the menu that pops up next.
    static void PressInPopup(std::vector<int> keys) {
        // The zero timer fires inside the menu's own event loop, after the popup is up. The keys
        // are captured by value because this function has returned by then.
        QTimer::singleShot(0, [keys] {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            for (const int k : keys) {
                // The active popup is looked up again for each key: once a sub-menu opens, it is
                // the one that must get the next key.
                QTest::keyClick(QApplication::activePopupWidget(), static_cast<Qt::Key>(k));
            }
        });
    }
};

TEST_F(MenuTest, ReadsItemsSubMenusAndSettings) {
    SMenu menu;
    // The bare name works here as well as the "smenu:" form that the other tests use.
    ASSERT_TRUE(menu.LoadMenu(QStringLiteral("menu_test")));
    EXPECT_EQ(menu.GetMenuItemCount(), 4);  // 5243, 5222, separator, 7
    EXPECT_EQ(menu.GetMenuItemID(0), -1);   // a sub-menu
    EXPECT_EQ(menu.GetMenuItemID(1), 5222);
    EXPECT_EQ(menu.GetMenuItemID(2), 0);
    EXPECT_EQ(menu.GetMenuItemID(3), 7);
    EXPECT_EQ(menu.GetMenuItemText(0), QStringLiteral("载入设备"));
    ASSERT_NE(menu.Menu()->actions()[0]->menu(), nullptr);
    EXPECT_EQ(menu.Menu()->actions()[0]->menu()->actions().size(), 2);
    EXPECT_EQ(menu.Settings().itemHeight, 26);
    EXPECT_EQ(menu.Settings().iconBarWidth, 24);
    EXPECT_EQ(menu.Settings().maxWidth, 180);
    EXPECT_EQ(menu.Settings().colorTextHover, QColor(255, 255, 255));
    EXPECT_EQ(menu.Settings().trCtx, QStringLiteral("dlg_main"));
    EXPECT_TRUE(menu.Settings().ncSkin && menu.Settings().itemSkin);
    EXPECT_TRUE(Logged({"menu item with bad id", "smenu:menu_test line 11"})) << LogText();
    EXPECT_TRUE(Logged({"<thing>", "line 12"}));

    SMenu missing;
    // A resource that does not exist and one of another type both fail to load, and a failed load
    // leaves the menu empty.
    EXPECT_FALSE(missing.LoadMenu(QStringLiteral("smenu:none")));
    EXPECT_EQ(missing.GetMenuItemCount(), 0);
    EXPECT_FALSE(missing.LoadMenu(QStringLiteral("layout:testwnd")));
}

TEST_F(MenuTest, ItemsAreInsertedByPositionOrCommand) {
    SMenu menu;
    ASSERT_TRUE(menu.LoadMenu(QStringLiteral("smenu:menu_test")));
    EXPECT_TRUE(menu.InsertMenu(4, mf::kByPosition, 5230, QStringLiteral("重命名")));
    EXPECT_TRUE(menu.InsertMenu(5, mf::kByPosition, 5231, QStringLiteral("删除文件")));
    EXPECT_TRUE(menu.InsertMenu(5222, mf::kByCommand | mf::kSeparator, 0, QString()));
    EXPECT_FALSE(menu.InsertMenu(9999, mf::kByCommand, 1, QStringLiteral("x")));
    EXPECT_TRUE(menu.InsertMenu(-1, mf::kByPosition | mf::kGrayed, 8, QStringLiteral("last")));
    // Loading gives -1, 5222, 0, 7. Positions 4 and 5 are then the end, so 5230 and 5231 follow;
    // the separator goes in before 5222; the unknown command 9999 adds nothing; and position -1
    // appends 8.
    const int ids[] = {-1, 0, 5222, 0, 7, 5230, 5231, 8};
    ASSERT_EQ(menu.GetMenuItemCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(menu.GetMenuItemID(i), ids[i]) << i;
    }
    EXPECT_FALSE(menu.Menu()->actions()[7]->isEnabled());
    // An "&" is a character, not a mnemonic marker.
    EXPECT_TRUE(menu.AppendMenu(0, 9, QStringLiteral("A & B")));
    EXPECT_EQ(menu.GetMenuItemText(8), QStringLiteral("A & B"));
    EXPECT_EQ(menu.Menu()->actions()[8]->text(), QStringLiteral("A && B"));
    EXPECT_TRUE(menu.DeleteMenu(9, mf::kByCommand));
    EXPECT_TRUE(menu.DeleteMenu(8, mf::kByCommand));
    EXPECT_EQ(menu.GetMenuItemCount(), 7);
}

TEST_F(MenuTest, TheChosenCommandReachesTheOwnerBeforeTrackingReturns) {
    CommandHost owner;
    ASSERT_TRUE(owner.Create());
    owner.ShowWindow(sw::kShow);
    SMenu menu;
    ASSERT_TRUE(menu.LoadMenu(QStringLiteral("smenu:menu_test")));
    // Down to 5222, Return.
    PressInPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // No events are processed between this return and the checks, so the command has to reach the
    // owner during the call.
    const int id = menu.TrackPopupMenu(0, 50, 50, &owner);
    EXPECT_EQ(id, 5222);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], 5222);

    // Into the sub-menu: first item, Right, Down to its second item.
    PressInPopup({Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    // Right opens the sub-menu with its first item selected, so one Down reaches the second, 101.
    EXPECT_EQ(menu.TrackPopupMenu(0, 50, 50, &owner), 101);
    EXPECT_EQ(owner.commands.back(), 101);

    // Escape chooses nothing; the return-command flag keeps it from the owner.
    PressInPopup({Qt::Key_Escape});
    EXPECT_EQ(menu.TrackPopupMenu(0, 50, 50, &owner), 0);
    PressInPopup({Qt::Key_Up, Qt::Key_Return});
    EXPECT_EQ(menu.TrackPopupMenu(kTpmReturnCmd, 50, 50, &owner), 7);
    // Four menus were tracked but only two commands arrived: Escape and the return-command flag
    // added none. Up from no selection wraps to the last item, 7.
    EXPECT_EQ(owner.commands.size(), 2u);
}

TEST_F(MenuTest, TextsAreTranslatedInTheMenusContextWhenShown) {
    SMenu menu;
    ASSERT_TRUE(menu.LoadMenu(QStringLiteral("smenu:menu_test")));
    // The translator is installed after the menu was loaded, so the new text can only come from
    // translating when the menu is shown.
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:en")));
    PressInPopup({Qt::Key_Escape});
    menu.TrackPopupMenu(0, 10, 10, nullptr);
    EXPECT_EQ(menu.Menu()->actions()[3]->text(), QStringLiteral("Show"));
    // The item keeps its source text while the action shows the translation; the next language is
    // looked up from that source and not from "Show".
    EXPECT_EQ(menu.GetMenuItemText(3), QStringLiteral("显示窗口"));
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:cn")));
    PressInPopup({Qt::Key_Escape});
    menu.TrackPopupMenu(0, 10, 10, nullptr);
    EXPECT_EQ(menu.Menu()->actions()[3]->text(), QStringLiteral("显示窗口"));
}

}  // namespace
}  // namespace qv7::test
