// The panel in use, on the real English main window: the effect menus, their commands and what
// they leave in the settings file, adding custom effects, loading into a key, playing and the
// message filter. The dialogs answer from a script (ScriptedUi).
#include "ui/PanelFixture.h"
#include "ui/StartFolder.h"

#include "controls/CQv2Button.h"
#include "library/EffectCatalog.h"
#include "toolkit/Progress.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace qv7::test {
namespace {

// A hotkey value holds the virtual key in the low 16 bits and the modifiers above them. 97 is the
// number pad's 1 without modifiers, the key a fresh start gives to effect 3600, so the desktop
// sees it as "register 3600 0 97".
constexpr uint32_t kNum1 = 97;
// Control goes in the upper half and 0x74, the virtual key F5, in the lower. No effect holds it on
// a fresh start, so tests can assign it without meeting a conflict.
constexpr uint32_t kCtrlF5 = (kModControl << 16) | 0x74;

// Text of the first entry in an effect's menu. MenusPerEffectKind expects it with id -1, since it
// is no command itself; the loads are chosen as commands 100 to 103, one for each key of the card.
const QString kLoadDevice = QStringLiteral("载入设备");

// The tests queue answers in m_ui before they trigger an action, then look at three places: what
// m_ui recorded about the dialogs, what the controls show, and what Reload() reads back from the
// settings file. The last one tells a change that was saved from one that is only in memory.
class PanelCommandsTest : public PanelTest {
protected:
    // Right click on the effect's button and choose `command` from its menu (0: none).
    void Choose(int effectId, int command) {
        // The choice has to be queued before the click, because the menu asks for it while the
        // click is being handled. The callers check the outcome as soon as this method returns.
        m_ui.menuChoices.push_back(command);
        RightClick(Control(effectId));
    }
    // Button and label are siblings inside one item container, the button first. The second child
    // exists only when the effect has a hotkey, so an empty result means there is no label. The
    // effect's button itself must exist, as its parent is used unchecked.
    QString LabelUnder(int effectId) {
        SWindow* item = Control(effectId)->GetParentWnd();
        const QList<SWindow*> children = item->GetChildWindows();
        return children.size() > 1 ? children[1]->GetWindowText(true) : QString();
    }
    // Also false when no button has this id, so a false result alone does not prove that the
    // button is there and unmarked.
    bool Playing(int effectId) {
        auto* button = qobject_cast<CQv2Button*>(Control(effectId));
        return button && button->m_bPlaying != 0;
    }
};

TEST_F(PanelCommandsTest, MenusPerEffectKind) {
    AddCustom({QStringLiteral("Plain"), QStringLiteral("Keyed")});
    m_hotkeys->SetHotKey(6001, kCtrlF5);
    Open();
    const MenuItem load{-1, kLoadDevice};
    const MenuItem set{kCmdSetHotKey, QStringLiteral("设置热键")};
    const MenuItem change{kCmdSetHotKey, QStringLiteral("修改热键")};
    const MenuItem remove{kCmdDeleteHotKey, QStringLiteral("删除热键")};
    const MenuItem rename{kCmdRenameCustom, QStringLiteral("重命名")};
    const MenuItem erase{kCmdDeleteCustom, QStringLiteral("删除文件")};
    const MenuItem volume{kCmdEffectVolume, QStringLiteral("音量…")};
    const MenuItem even{kCmdEvenLoudness, QStringLiteral("统一响度")};
    struct Case {
        const char* name;
        int id;
        std::vector<MenuItem> items;
    };
    // The two facts that shape the menu are crossed here: built-in or custom, and with or without
    // a hotkey. A hotkey turns "set" into "change" and adds "remove"; a custom effect adds rename
    // and delete. 3608 is the ninth host effect, the first one past the eight default keys.
    const Case cases[] = {
        {"built-in without hotkey", 3608, {load, set, volume, even}},
        {"built-in with hotkey", 3600, {load, change, remove, volume, even}},
        {"custom without hotkey", 6000, {load, set, rename, erase, volume, even}},
        {"custom with hotkey", 6001, {load, change, remove, rename, erase, volume, even}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.menus.clear();
        m_ui.menuPoints.clear();
        int idWhileOpen = -1;
        // ContextId() is back to 0 by the time Choose returns, so it has to be read from inside
        // the open menu. The start value of -1 makes the test fail if the hook did not run at all.
        m_ui.whileMenuOpen = [&] { idWhileOpen = m_handler->ContextId(); };
        Choose(c.id, 0);
        ASSERT_EQ(m_ui.menus.size(), 1u);
        EXPECT_EQ(m_ui.menus[0], c.items);
        EXPECT_EQ(idWhileOpen, c.id);
        EXPECT_EQ(m_handler->ContextId(), 0) << "only while the menu is open";
        EXPECT_EQ(m_handler->MenuEffectId(), c.id) << "kept for the load commands";
        SWindow* button = Control(c.id);
        // The menu is expected at the centre of the button, in screen coordinates.
        EXPECT_EQ(m_ui.menuPoints[0],
                  button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2)));
    }
    m_ui.menus.clear();
    ShowTab(kCustomTab);
    RightClick(Control(kAddEffectButtonId));
    EXPECT_TRUE(m_ui.menus.empty()) << "the add button has no menu";
}

TEST_F(PanelCommandsTest, SetHotKeyHeldByAnotherEffectShowsTipAndChangesNothing) {
    Open();
    const QByteArray before = SettingsBytes();
    // Opening the panel already registered the default keys. Clearing here leaves only the calls
    // that the menu command causes, which the count further down relies on.
    m_desktop.calls.clear();
    m_ui.hotKeyAnswers.push_back(kNum1);  // held by 3600
    Choose(3608, kCmdSetHotKey);
    ASSERT_EQ(m_ui.tips.size(), 1u);
    EXPECT_EQ(m_ui.tips[0].text, QStringLiteral("热键已经被其他特效占用，设置热键失败！"));
    EXPECT_EQ(m_ui.tips[0].ms, 3000);
    SWindow* button = Control(3608);
    // Unlike the menu, the tip points at the middle of the button's top edge, hence y = 0.
    EXPECT_EQ(m_ui.tips[0].at, button->mapToGlobal(QPoint(button->width() / 2, 0)));
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_EQ(m_hotkeys->GetHotKey(3608), 0u);
    EXPECT_EQ(m_hotkeys->GetHotKey(3600), kNum1);
    // Given back for the dialog, then taken again as before.
    ASSERT_EQ(m_desktop.calls.size(), 16);
    // The 16 calls are the eight default keys twice: indexes 0 to 7 give them back and 8 to 15
    // take them again. That makes index 8 the first registration, effect 3600 with modifiers 0 and
    // key 97.
    EXPECT_EQ(m_desktop.calls.first(), QStringLiteral("unregister 3600"));
    EXPECT_EQ(m_desktop.calls[8], QStringLiteral("register 3600 0 97"));
}

TEST_F(PanelCommandsTest, TheStopButtonsHotKeyThroughItsMenuSharedWithNoEffect) {
    Open();
    m_ui.hotKeyAnswers.push_back(kCtrlF5);
    Choose(kStopButtonId, kCmdSetHotKey);
    ASSERT_FALSE(m_ui.menus.empty());
    EXPECT_EQ(m_ui.menus.back(),
              (std::vector<MenuItem>{{kCmdSetHotKey, QStringLiteral("设置热键")}}));
    // The stop key is stored apart from the effects' keys: StopHotKey() returns it, while
    // hotkeyMap must have no entry under the button's id. Code that walks hotkeyMap to look for a
    // conflict therefore does not meet it.
    EXPECT_EQ(Reload()->StopHotKey(), kCtrlF5);
    EXPECT_EQ(Reload()->hotkeyMap.count(kStopButtonId), 0u);
    Choose(kStopButtonId, 0);
    EXPECT_EQ(m_ui.menus.back(),
              (std::vector<MenuItem>{{kCmdSetHotKey, QStringLiteral("修改热键")},
                                     {kCmdDeleteHotKey, QStringLiteral("删除热键")}}));

    // An effect cannot take the stop key, nor the stop button an effect's.
    const QByteArray before = SettingsBytes();
    m_ui.hotKeyAnswers.push_back(kCtrlF5);
    Choose(3608, kCmdSetHotKey);
    m_ui.hotKeyAnswers.push_back(kNum1);
    Choose(kStopButtonId, kCmdSetHotKey);
    // Both refusals are tips, in the order of the two attempts, and the texts differ by who holds
    // the key: first the stop button, then another effect.
    ASSERT_EQ(m_ui.tips.size(), 2u);
    EXPECT_EQ(m_ui.tips[0].text, QStringLiteral("热键已经被停止按钮占用，设置热键失败！"));
    EXPECT_EQ(m_ui.tips[1].text, QStringLiteral("热键已经被其他特效占用，设置热键失败！"));
    SWindow* stop = Control(kStopButtonId);
    EXPECT_EQ(m_ui.tips[1].at, stop->mapToGlobal(QPoint(stop->width() / 2, 0)));
    EXPECT_EQ(SettingsBytes(), before);

    Choose(kStopButtonId, kCmdDeleteHotKey);
    EXPECT_EQ(Reload()->StopHotKey(), 0u);
}

TEST_F(PanelCommandsTest, SetChangeAndCancelHotKeys) {
    Open();
    struct Case {
        const char* name;
        int id;
        std::optional<uint32_t> answer;
        uint32_t initial;  // what the dialog starts with
        uint32_t stored;   // in the file afterwards
        const char* label;
    };
    // The rows run one after the other on the same panel, so their order matters: the second row
    // finds the Ctrl+F5 that the first one stored, and its dialog starts with it. 98, 99 and 100
    // are the defaults Num 2, Num 3 and Num 4 of effects 3601 to 3603. An answer of nullopt is a
    // cancelled dialog and changes nothing, while 0 is a confirmed empty choice and removes the
    // key.
    const Case cases[] = {
        {"set", 3608, kCtrlF5, 0, kCtrlF5, "Ctrl+F5"},
        {"the same again succeeds silently", 3608, kCtrlF5, kCtrlF5, kCtrlF5, "Ctrl+F5"},
        {"change", 3601, (kModShift << 16) | 'A', 98, (kModShift << 16) | 'A', "Shift+A"},
        {"cancel keeps it", 3602, std::nullopt, 99, 99, "Num 3"},
        {"an empty choice removes it", 3603, 0u, 100, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.hotKeyInitials.clear();
        m_ui.hotKeyAnswers.push_back(c.answer);
        Choose(c.id, kCmdSetHotKey);
        ASSERT_EQ(m_ui.hotKeyInitials.size(), 1u);
        EXPECT_EQ(m_ui.hotKeyInitials[0], c.initial);
        const auto saved = Reload();
        const auto it = saved->hotkeyMap.find(c.id);
        // A removed hotkey has no entry in the map, so a missing entry is read as 0 to compare it
        // with the table.
        EXPECT_EQ(it == saved->hotkeyMap.end() ? 0u : it->second, c.stored);
        EXPECT_EQ(LabelUnder(c.id), QString::fromUtf8(c.label));
    }
    EXPECT_TRUE(m_ui.tips.empty());
}

TEST_F(PanelCommandsTest, KeyTheDesktopCannotTakeIsRefusedAndNotStored) {
    Open();
    const QByteArray before = SettingsBytes();
    m_ui.hotKeyAnswers.push_back(0x14u);  // Caps Lock
    Choose(3608, kCmdSetHotKey);
    // This refusal is recorded apart from the tips used for conflicts, with the text that belongs
    // to lock keys. Neither the hotkeys in memory nor the file may have changed by then.
    ASSERT_EQ(m_ui.hotKeyRefusals.size(), 1u);
    EXPECT_EQ(m_ui.hotKeyRefusals[0], HotKeyRefusalText(HotKeyRefusal::kLockKey));
    EXPECT_EQ(m_hotkeys->GetHotKey(3608), 0u);
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(PanelCommandsTest, LabelsFollowWhatTheDesktopBound) {
    Open();
    EXPECT_EQ(LabelUnder(3600), QStringLiteral("Num 1"));
    m_desktop.bindings[3600] = {HotKeyBinding::State::kNotBound, {}, QStringLiteral("taken")};
    m_desktop.bindings[3601] = {HotKeyBinding::State::kBound, QStringLiteral("Meta+2"), {}};
    // The labels do not follow the desktop's answer until they are refreshed. After that 3600
    // shows that its key was not bound, 3601 shows the key the desktop chose instead of Num 2, and
    // 3602, for which nothing was reported, keeps the name of its own key.
    m_handler->RefreshHotKeyLabels();
    EXPECT_EQ(LabelUnder(3600), QStringLiteral("not bound"));
    SWindow* label = Control(3600)->GetParentWnd()->GetChildWindows()[1];
    // The label no longer names the key once binding failed, so the tip has to carry both the key
    // and the reason.
    EXPECT_EQ(label->toolTip(), QStringLiteral("Num 1: taken"));
    EXPECT_EQ(LabelUnder(3601), QStringLiteral("Meta+2"));
    EXPECT_EQ(LabelUnder(3602), QStringLiteral("Num 3"));
    // Switched off, the labels show the keys themselves again.
    Click(m_host->FindChildByName(QStringLiteral("chk_enable_hotkey")));
    EXPECT_EQ(LabelUnder(3600), QStringLiteral("Num 1"));
}

TEST_F(PanelCommandsTest, DeleteHotKey) {
    Open();
    Choose(3600, kCmdDeleteHotKey);
    // Deleting takes the entry out of the map instead of storing a 0 for it.
    EXPECT_EQ(Reload()->hotkeyMap.count(3600), 0u);
    EXPECT_EQ(LabelUnder(3600), QString());
    // An effect without hotkey: nothing is written.
    const QByteArray before = SettingsBytes();
    m_handler->OnCommand(kCmdDeleteHotKey);  // no menu open: nothing at all
    Choose(3608, kCmdDeleteHotKey);
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(PanelCommandsTest, HotKeysOffRegisterNothing) {
    m_hotkeys->SetHotKeyEnabled(0);
    // Cleared after the switch-off, so that only calls made by opening the panel and by the two
    // commands would show up.
    m_desktop.calls.clear();
    Open();
    m_ui.hotKeyAnswers.push_back(kCtrlF5);
    Choose(3608, kCmdSetHotKey);
    Choose(3600, kCmdDeleteHotKey);
    EXPECT_TRUE(m_desktop.calls.isEmpty()) << m_desktop.calls.join(u',').toStdString();
    // Hotkeys being off affects the desktop only: the new key is still stored, ready for when they
    // are switched on.
    EXPECT_EQ(Reload()->hotkeyMap.at(3608), kCtrlF5);
}

TEST_F(PanelCommandsTest, CommandsWithoutMenuDoNothing) {
    AddCustom({QStringLiteral("A")});
    Open();
    const QByteArray before = SettingsBytes();
    // With no menu open ContextId() is 0, so these commands have no effect to work on. No dialog
    // may open and not a byte of the file may change.
    for (int command : {kCmdSetHotKey, kCmdDeleteHotKey, kCmdRenameCustom, kCmdDeleteCustom}) {
        m_handler->OnCommand(command);
    }
    EXPECT_TRUE(m_ui.hotKeyInitials.empty());
    EXPECT_TRUE(m_ui.inputs.empty());
    EXPECT_EQ(SettingsBytes(), before);
    // Rename and delete belong to custom effects only.
    Choose(3600, kCmdRenameCustom);
    // The script returns a command even if the menu did not offer it, which the menu of a built-in
    // effect does not here. This shows that the command handling itself checks the kind of effect
    // and does not rely on the menu.
    Choose(3600, kCmdDeleteCustom);
    EXPECT_TRUE(m_ui.inputs.empty());
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(PanelCommandsTest, RenameIsSavedAtOnce) {
    AddCustom({QStringLiteral("First"), QStringLiteral("Second")});
    Open();
    // The blanks at both ends test the trimming: "New name" is what has to arrive in the file and
    // on the button.
    m_ui.textAnswers.push_back(QStringLiteral("  New name  "));
    Choose(6001, kCmdRenameCustom);
    ASSERT_EQ(m_ui.inputs.size(), 1u);
    EXPECT_EQ(m_ui.inputs[0].title, QStringLiteral("修改名称"));
    EXPECT_EQ(m_ui.inputs[0].initial, QStringLiteral("Second"));
    EXPECT_EQ(m_ui.inputs[0].maxLength, 21);
    const auto saved = Reload();
    ASSERT_EQ(saved->CustomList().size(), 2u);
    EXPECT_EQ(EffectName(saved->CustomList()[1]), QStringLiteral("New name"));
    EXPECT_EQ(Control(6001)->GetWindowText(true), QStringLiteral("New name"));

    // A cancelled dialog gives nullopt, which must leave the old name alone and not store an empty
    // one.
    m_ui.textAnswers.push_back(std::nullopt);
    Choose(6000, kCmdRenameCustom);
    EXPECT_EQ(EffectName(Reload()->CustomList()[0]), QStringLiteral("First"));
}

TEST_F(PanelCommandsTest, DeleteCustomKeepsTheFile) {
    AddCustom({QStringLiteral("First"), QStringLiteral("Second")});
    // The path is read before the deletion, since the record that holds it is gone afterwards.
    const QString firstPath = EffectPath(m_context->settings.CustomList()[0]);
    Open();
    Choose(6000, kCmdDeleteCustom);
    const auto saved = Reload();
    ASSERT_EQ(saved->CustomList().size(), 1u);
    EXPECT_EQ(EffectName(saved->CustomList()[0]), QStringLiteral("Second"));
    EXPECT_TRUE(QFileInfo::exists(firstPath));
    // A custom effect's id is 6000 plus its place in the list. With the first record gone "Second"
    // moves from 6001 to 6000, and no button is left with id 6001. An id kept across a deletion
    // would therefore name another effect.
    EXPECT_EQ(Control(6000)->GetWindowText(true), QStringLiteral("Second")) << "ids move up";
    EXPECT_FALSE(Control(6001));
    EXPECT_TRUE(m_ui.messages.empty()) << "no confirmation";
}

TEST_F(PanelCommandsTest, AddCustomEffects) {
    AddCustom({QStringLiteral("Existing")});
    const QString existing = EffectPath(m_context->settings.CustomList()[0]);
    const QString longTitle = QStringLiteral("A title of thirty characters!");
    const QString fresh = MakeFile(longTitle + QStringLiteral(".mp3"));
    Open();
    ShowTab(kCustomTab);

    // Cancelled file dialog.
    m_ui.fileAnswers.push_back(std::nullopt);
    Click(Control(kAddEffectButtonId));
    EXPECT_EQ(m_ui.fileDialogs, 1);
    // The same path is there already.
    m_ui.fileAnswers.push_back(existing);
    Click(Control(kAddEffectButtonId));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, QStringLiteral("自定义特效已经存在"));
    EXPECT_EQ(m_ui.messages[0].caption, QStringLiteral("提示"));
    EXPECT_TRUE(m_ui.inputs.empty()) << "no name dialog";
    // A new file: the dialog starts with the whole title; cancelling it adds nothing.
    m_ui.fileAnswers.push_back(fresh);
    m_ui.textAnswers.push_back(std::nullopt);
    Click(Control(kAddEffectButtonId));
    ASSERT_EQ(m_ui.inputs.size(), 1u);
    EXPECT_EQ(m_ui.inputs[0].title, QStringLiteral("添加自定义特效"));
    // The title is longer than the limit of 21 passed along with it, yet it is handed to the
    // dialog uncut.
    EXPECT_EQ(m_ui.inputs[0].initial, longTitle);
    EXPECT_EQ(m_ui.inputs[0].maxLength, 21);
    EXPECT_EQ(Reload()->CustomList().size(), 1u);
    // Named and added at the end, in the file at once.
    m_ui.fileAnswers.push_back(fresh);
    m_ui.textAnswers.push_back(QStringLiteral("Thirty"));
    Click(Control(kAddEffectButtonId));
    const auto saved = Reload();
    ASSERT_EQ(saved->CustomList().size(), 2u);
    EXPECT_EQ(EffectName(saved->CustomList()[1]), QStringLiteral("Thirty"));
    EXPECT_EQ(EffectPath(saved->CustomList()[1]), fresh);
    EXPECT_EQ(saved->CustomList()[1].kind, kEffectCustom);
    EXPECT_EQ(Control(6001)->GetWindowText(true), QStringLiteral("Thirty"));
    // Still the single message from the duplicate above: adding an effect successfully reports
    // nothing.
    EXPECT_EQ(m_ui.messages.size(), 1u);

    // A path the record cannot hold is refused with a message, never cut.
    m_ui.fileAnswers.push_back(QStringLiteral("/") + QString(300, u'x') + QStringLiteral(".mp3"));
    Click(Control(kAddEffectButtonId));
    // The path has 305 characters: the slash, 300 times x and the four of ".mp3". The list must
    // still hold two effects, so nothing of it was stored.
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, QStringLiteral("添加自定义特效失败！"));
    EXPECT_EQ(Reload()->CustomList().size(), 2u);
}

// The file dialog opens where the user last took a file from, kept over a restart in a section of
// the settings of the program's own; a folder gone since gives way to the music or home folder.
TEST_F(PanelCommandsTest, TheFileDialogOpensWhereTheLastFileCameFrom) {
    const QString file = MakeFile(QStringLiteral("Applause.mp3"));
    const QString folder = QFileInfo(file).absolutePath();
    Open();
    ShowTab(kCustomTab);
    m_ui.fileAnswers.push_back(file);
    m_ui.textAnswers.push_back(std::nullopt);  // the name dialog cancelled: the folder stays
    Click(Control(kAddEffectButtonId));
    m_ui.fileAnswers.push_back(std::nullopt);
    Click(Control(kAddEffectButtonId));
    ASSERT_EQ(m_ui.fileDialogFolders.size(), 2u);
    // Index 0 is the first opening, when no folder was stored yet, so some other existing folder
    // is used. Index 1 is the opening after a file was picked and starts in that file's folder.
    EXPECT_NE(m_ui.fileDialogFolders[0], folder);
    EXPECT_TRUE(QFileInfo(m_ui.fileDialogFolders[0]).isDir());
    EXPECT_EQ(m_ui.fileDialogFolders[1], folder);
    EXPECT_EQ(Reload()->OwnValue(kLastAddFolderKey), folder);
    EXPECT_EQ(Reload()->CustomList().size(), 0u);
}

TEST(StartFolderTest, TheFirstFolderThatExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString last = dir.path() + QStringLiteral("/last");
    const QString music = dir.path() + QStringLiteral("/Music");
    const QString home = dir.path();
    const QString gone = dir.path() + QStringLiteral("/gone");
    QDir().mkpath(last);
    QDir().mkpath(music);
    // The folders are tried in the order last, music, home. "gone" is a path that was not created,
    // and it is passed over in the same way as an empty one. The home folder is the temporary
    // directory itself, so the last resort exists in each row.
    const struct {
        const char* name;
        QString last, music, expected;
    } cases[] = {
        {"the last folder", last, music, last},
        {"none yet: music", QString(), music, music},
        {"the last folder is gone: music", gone, music, music},
        {"no music folder either: home", gone, gone, home},
        {"nothing known: home", QString(), QString(), home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseStartFolder(c.last, c.music, home), c.expected);
    }
}

TEST_F(PanelCommandsTest, ChineseNamesAreLimitedToFive) {
    m_context->languageFlag = 0;
    AddCustom({QStringLiteral("甲")});
    Open(QStringLiteral("LAYOUT:XML_MAINWND_CHINSES"));
    // The limit is 21 with the English main window and 5 here. The rename dialog further down must
    // receive the same number as its maximum length.
    EXPECT_EQ(m_handler->NameLimit(), 5);
    m_ui.textAnswers.push_back(std::nullopt);
    Choose(6000, kCmdRenameCustom);
    ASSERT_EQ(m_ui.inputs.size(), 1u);
    EXPECT_EQ(m_ui.inputs[0].maxLength, 5);
}

TEST_F(PanelCommandsTest, LoadIntoKey) {
    AddCustom({QStringLiteral("Mine")});
    Open();
    struct Case {
        const char* name;
        bool connected;
        int effect;
        int command;
        const char* message;  // "" when the load dialog runs
        const char* caption;
    };
    const Case cases[] = {
        {"no card", false, 6000, 101, "未连接设备", "提示"},
        {"custom effect, key B", true, 6000, 101, "", ""},
        {"built-in effect with its resource, key D", true, 3600, 103, "", ""},
        {"built-in effect without resource", true, 3601, 100, "未找到声音资源", "错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_card.connected = c.connected;
        m_ui.messages.clear();
        m_loads.clear();
        Choose(c.effect, c.command);
        // This looks at the first character only: for "" it is the terminating zero, which selects
        // the branch where the load dialog runs.
        if (*c.message) {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(m_ui.messages[0].caption, QString::fromUtf8(c.caption));
            EXPECT_TRUE(m_loads.empty());
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
            ASSERT_EQ(m_loads.size(), 1u);
            // Menu commands 100 to 103 become the key numbers 1 to 4. Command 101 gives 101 - 99 =
            // 2, key B, and 103 gives 4, key D.
            EXPECT_EQ(m_loads[0].first, c.command - 99);
            // For a custom effect the record's path is the audio file; for a built-in one the same
            // field carries the name of its resource.
            EXPECT_EQ(EffectPath(m_loads[0].second),
                      c.effect == 6000 ? EffectPath(m_context->settings.CustomList()[0])
                                       : QStringLiteral("zcr_ccyx"));
        }
    }
    // Without a device manager at all, as when the card part could not start.
    m_context->deviceManager = nullptr;
    m_ui.messages.clear();
    // The card still counts as connected from the last row of the table, so it is the missing
    // manager that leads to this message. It has to be checked before it is used.
    Choose(6000, 100);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, QStringLiteral("未连接设备"));
}

// A load at volume 0 (the slider, or the system's output muted or at 0) asks first; No loads
// nothing. A load that ended well is kept as the key's content, told in the caption, and its
// menu item says what the key holds.
TEST_F(PanelCommandsTest, SilentLoadAsksFirstAndAGoodLoadIsTold) {
    int system = 50;
    m_card.connected = true;
    Open();
    // The reader refers to the local variable, so each row can change the system's volume after it
    // was installed. A value of -1 stands for a volume that could not be read and, unlike 0, must
    // not raise the question.
    m_handler->SetSystemVolumeReader([&] { return system; });
    const struct {
        const char* name;
        int volume;
        int system;
        std::optional<bool> answer;  // none: no question
        bool loads;
    } cases[] = {
        {"slider at 0, No", 0, 50, false, false},
        {"slider at 0, Yes", 0, 50, true, true},
        {"system muted or at 0, No", 76, 0, false, false},
        {"system unreadable: no question", 76, -1, std::nullopt, true},
        {"both above 0: no question", 76, 50, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_context->settings.SetVolume(c.volume);
        system = c.system;
        m_ui.questions.clear();
        m_loads.clear();
        // An answer is queued only where a question is expected. One left unused would be taken by
        // a later row and spoil its result.
        if (c.answer) {
            m_ui.yesAnswers.push_back(*c.answer);
        }
        Choose(3600, 100);
        // The optional is tested for having a value, not for the value: an answer of No still
        // means that one question was asked.
        ASSERT_EQ(m_ui.questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(m_ui.questions[0].text,
                      QStringLiteral("音量为0，载入设备的特效将没有声音。仍然载入吗？"));
        }
        EXPECT_EQ(m_loads.size(), c.loads ? 1u : 0u);
    }

    EXPECT_EQ(m_handler->KeyContentText(2), QStringLiteral("Button B")) << "nothing known yet";
    // Reports a finished load directly, with the effect's id and key number 2, which is Button B.
    m_handler->KeyLoaded(3600, 2);
    EXPECT_EQ(m_handler->NoticeText(), QStringLiteral("Loaded into Button B: Come to the stage"));
    const QString content = m_handler->KeyContentText(2);
    EXPECT_TRUE(content.startsWith(QStringLiteral("Button B \u2014 Come to the stage, ")))
        << content.toStdString();
    // The text ends in the time of the load, which differs from run to run. Only the length is
    // compared, with 12:04 standing in for any time of five characters.
    EXPECT_EQ(content.size(), QStringLiteral("Button B \u2014 Come to the stage, 12:04").size());
    // The settings keep the effect's Chinese name although the caption and the menu show the
    // English one, so the stored value is not the displayed text.
    EXPECT_EQ(Reload()->OwnValue(u"KeyBEffect"), QStringLiteral("出场音效")) << "kept over a restart";
    EXPECT_EQ(m_handler->KeyContentText(1), QStringLiteral("Button A"));
    // The effect menu's keys say it.
    m_ui.subMenuTexts.clear();
    Choose(3601, 0);
    ASSERT_FALSE(m_ui.subMenuTexts.empty());
    ASSERT_EQ(m_ui.subMenuTexts[0].size(), 4u);
    EXPECT_EQ(m_ui.subMenuTexts[0][0], QStringLiteral("Button A"));
    // The submenu has one entry per key, at the index key number - 1. Button B, the only one
    // loaded, is at 1 and repeats KeyContentText(2) exactly.
    EXPECT_EQ(m_ui.subMenuTexts[0][1], content);
}

// The mark beside the card's name says whether the card is connected, in its picture and its tip.
TEST_F(PanelCommandsTest, CardMarkFollowsTheConnection) {
    m_card.connected = false;
    Open();
    SWindow* mark = m_host->FindChildByName(QStringLiteral("card_state"));
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->IsChecked());
    EXPECT_EQ(mark->GetToolTipText(), QStringLiteral("The device is not connected."));
    m_card.connected = true;
    // The test calls the update itself after changing the connection, in both directions, so
    // picture and tip are checked against the state at the time of the call.
    m_handler->UpdateCardMark();
    EXPECT_TRUE(mark->IsChecked());
    EXPECT_EQ(mark->GetToolTipText(), QStringLiteral("The device is connected."));
    m_card.connected = false;
    m_handler->UpdateCardMark();
    EXPECT_FALSE(mark->IsChecked());
}

TEST_F(PanelCommandsTest, PlayingMarksTheButtonAndReportsFailures) {
    AddCustom({QStringLiteral("Gone")});
    // Only the file is removed. The record stays in the list, so button 6000 is still built and
    // the failure appears on playing.
    QFile::remove(EffectPath(m_context->settings.CustomList()[0]));
    Open();
    ShowTab(0);
    struct Case {
        const char* name;
        int id;
        const char* message;
    };
    // Three ways to fail, each with its own message: no resource for the effect, a resource that
    // no device can play, and a custom file that no longer exists.
    const Case cases[] = {
        {"built-in without resource", 3601, "播放失败，未找到资源！"},
        {"built-in, no device can play it", 3600, "播放失败，请确认播放设备有效！"},
        {"custom whose file is gone", 6000, "播放的文件已经丢失"},
    };
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.messages.clear();
        if (c.id == 6000) {
            ShowTab(kCustomTab);
        }
        Click(Control(c.id));
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_ui.messages[0].caption, QStringLiteral("提示"));
        EXPECT_TRUE(Playing(c.id)) << "a failed effect is marked too";
        EXPECT_EQ(m_handler->PlayingButton(), Control(c.id));
        if (previous) {
            EXPECT_FALSE(Playing(previous)) << "the mark moves";
        }
        previous = c.id;
    }
    m_handler->RebuildTab(0);
    // The mark was on the custom page while page 0 was rebuilt, so clearing it does not depend on
    // which page held it. PlayingButton() must then be null and not keep pointing at the old
    // button.
    EXPECT_FALSE(Playing(6000)) << "a rebuild of any page clears the mark";
    EXPECT_EQ(m_handler->PlayingButton(), nullptr);
}

TEST_F(PanelCommandsTest, MessageFilter) {
    AddCustom({QStringLiteral("A")});
    Open();
    // Returns what the filter returned: true when it handled the message itself, false when the
    // message goes on to the window.
    auto send = [&](unsigned message, quintptr wParam) {
        SMsg msg;
        msg.hwnd = m_host.get();
        msg.message = message;
        msg.wParam = wParam;
        return m_app->MainLoop().PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(send(wm::kKeyDown, 0x20)) << "space stops while hotkeys are on";
    EXPECT_FALSE(send(wm::kKeyUp, 0x20));
    // An effect button with the keyboard's focus takes space itself: it plays.
    m_host->ShowWindow(sw::kShowNormal);
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host->Widget()));
    EXPECT_TRUE(Control(3600)->focusPolicy() & Qt::TabFocus) << "effect buttons take the focus";
    Control(3600)->clearFocus();
    Control(3600)->setFocus(Qt::TabFocusReason);
    // The focus is checked first, so that a desktop that refuses it is reported as such and not as
    // a wrong answer of the filter.
    if (m_host->Widget()->focusWidget() == Control(3600)) {
        EXPECT_FALSE(send(wm::kKeyDown, 0x20)) << "space reaches the focused button";
    } else {
        ADD_FAILURE() << "the effect button did not take the focus";
    }
    // A focused effect button lets space through as well. Without this line the later check that
    // space is passed on with hotkeys off could succeed for the wrong reason.
    Control(3600)->clearFocus();
    EXPECT_FALSE(send(wm::kKeyDown, 'A'));
    // The message carries the effect's id in wParam, and the effect is played as if its button had
    // been clicked.
    EXPECT_TRUE(send(wm::kHotKey, 3605));
    EXPECT_TRUE(Playing(3605));
    EXPECT_TRUE(send(wm::kHotKey, 6000));
    EXPECT_TRUE(Playing(6000)) << "a button on a page not shown is marked";
    m_ui.messages.clear();
    EXPECT_TRUE(send(wm::kHotKey, 6001)) << "an id that names no effect plays an empty record";
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, QStringLiteral("播放失败，未找到资源！"));
    // 7000 and 3599 lie outside the ids the filter takes as effects, 3599 being one below the
    // first built-in. 6001 above is inside the custom range even though only 6000 exists, which is
    // why it was handled and not passed on.
    EXPECT_FALSE(send(wm::kHotKey, 7000)) << "passed on";
    EXPECT_FALSE(send(wm::kHotKey, 3599));
    m_handler->OnHotKey(3602);
    EXPECT_TRUE(Playing(3602));

    // The switch, clicked: hotkeys off, written, given back; space is passed on.
    m_desktop.calls.clear();
    SWindow* check = m_host->FindChildByName(QStringLiteral("chk_enable_hotkey"));
    Click(check);
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(Reload()->HotKeysEnabled(), 0);
    EXPECT_TRUE(m_desktop.calls.contains(QStringLiteral("unregister 3600")));
    EXPECT_FALSE(send(wm::kKeyDown, 0x20));
    Click(check);
    EXPECT_EQ(Reload()->HotKeysEnabled(), 1);
    EXPECT_TRUE(m_desktop.calls.contains(QStringLiteral("register 3600 0 97")));
}

TEST_F(PanelCommandsTest, VolumeSliderIsSaved) {
    Open();
    auto* slider = m_host->FindChildByName2<SProgress>(QStringLiteral("slider_mood_volume"));
    ASSERT_TRUE(slider);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(slider->width() / 4, slider->height() / 2));
    // A click at a quarter of the width must move the slider off its default, or the comparisons
    // below would hold even if nothing had been saved.
    EXPECT_NE(slider->GetValue(), kDefaultVolume);
    EXPECT_EQ(m_context->settings.Volume(), slider->GetValue());
    EXPECT_EQ(Reload()->Volume(), slider->GetValue());
}

TEST_F(PanelCommandsTest, EventsOfOtherWindowsAreNotHandled) {
    Open();
    SHostWnd other(QStringLiteral("LAYOUT:XML_INPUTDLG"));
    ASSERT_TRUE(other.Create());
    SWindow* button = other.FindChildByName(QStringLiteral("btnOK"));
    ASSERT_TRUE(button);
    // The foreign button gets the id of a real effect, so the id alone would match. The event must
    // be turned down because of the window it comes from, and effect 3600 must stay unmarked.
    button->SetID(3600);
    EventCmd evt(button);
    EXPECT_FALSE(m_handler->OnEvent(evt));
    EXPECT_FALSE(Playing(3600));
    other.DestroyWindow();
}

}  // namespace
}  // namespace qv7::test
