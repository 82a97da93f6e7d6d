// The toolkit's set-up with the program's resources and the main window with a panel that
// records what the window asks of it: the initialisation order, the progress timer with a
// clock the test sets, the language switch, the command table, the close order, the tray icon's
// clicks, hotkey presses and the top-most half second. Offscreen, no tray.
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "app/AppContext.h"
#include "app/DevicePart.h"
#include "app/MainDlg.h"
#include "app/MainWindowPart.h"
#include "app/NamedIds.h"
#include "app/ToolkitPart.h"
#include "controls/CQv2Button.h"
#include "controls/VqProgress.h"
#include "controls/VqSlider.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/HostDialog.h"
#include "toolkit/Progress.h"
#include "toolkit/TabCtrl.h"
#include "ui/TipWnd.h"
#include "ui/UIEventHandler.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace qv7 {
namespace {

// Both globals point to objects owned by main and are set before the first test runs. All tests
// share them, so a test must put back what it changes for the next one.
CAppContext* g_context = nullptr;

// A destroyed window's native window goes later; it must go before its host object's memory is
// reused, since queued layout work of the toolkit reaches the host through it.
void DeleteDestroyedWindows() {
    // Outside a running event loop, processEvents() does not carry out deferred deletions, so they
    // are sent explicitly here, for every receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
CToolkitPart* g_toolkit = nullptr;

// What the window asked of its panel, in order.
struct Journal {
    // Entries are plain text, so a test can compare the whole order or just the last thing asked.
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

// Stands in for the program's panel and writes each request into a journal it does not own; the
// journal must therefore outlive the window that holds the panel.
class RecordingPanel final : public IMainPanel {
public:
    explicit RecordingPanel(Journal& journal) : journal_(journal) {}

    void InitPanel(SHostWnd* window, CAppContext& context, CHotKeys&) override {
        auto* main = static_cast<CMainDlg*>(window);
        // The suffixes capture the state at the moment of the call: " stored" if the context
        // already points to this window, " tray" if the tray icon was started before. "init
        // stored" thus proves both that the window was stored first and that the tray had not
        // begun.
        journal_.Add(std::string("init") + (context.mainWindow == main ? " stored" : "") +
                     (main->TrayIconCreated() ? " tray" : ""));
        context_ = &context;
        // The bar belongs to the window's layout; this is a plain pointer, valid as long as the
        // window's controls are.
        progress_ = window->FindChildByName2<SProgress>(QStringLiteral("progress_mood_play"));
    }
    bool OnEvent(SEvent& evt) override {
        if (evt.Id() == kEvtCmd) {
            journal_.Add("event " + evt.NameFrom().toStdString());
        }
        // Returning false reports the event as not handled here, so recording it does not take it
        // away from others.
        return false;
    }
    void OnCommand(int id) override { journal_.Add("command " + std::to_string(id)); }
    void OnHotKey(int id) override { journal_.Add("hotkey " + std::to_string(id)); }
    void Shutdown() override {
        // The state of the lock is noted during the call, because afterwards it could no longer
        // show which came first. Without an earlier InitPanel there is no context, and the entry
        // reads "unlocked".
        journal_.Add(std::string("shutdown") +
                     (context_ && context_->instanceMutex ? " locked" : " unlocked"));
    }
    // Clearing withProgress imitates a panel that has no bar, while the layout itself stays the
    // same.
    SProgress* Progress() override { return withProgress ? progress_ : nullptr; }
    void ClearPlayingButton() override { journal_.Add("clear mark"); }
    void ApplyDeviceSkin(int kind) override { journal_.Add("skin " + std::to_string(kind)); }

    bool withProgress = true;

private:
    Journal& journal_;
    CAppContext* context_ = nullptr;
    SProgress* progress_ = nullptr;
};

// A hotkeys service that hands its press handler to the test.
class ManualHotKeys final : public IGlobalHotKeys {
public:
    explicit ManualHotKeys(PressHandler* press, bool available = true)
        : press_(press), available_(available) {}
    bool RegisterHotKey(int, unsigned, unsigned) override { return available_; }
    bool UnregisterHotKey(int) override { return available_; }
    bool IsAvailable() const override { return available_; }
    // The handler is written through the pointer into the test's own variable. The window owns
    // this object, but the test can still call the handler as if a key had been pressed.
    void SetPressHandler(PressHandler handler) override { *press_ = std::move(handler); }

private:
    PressHandler* press_;
    bool available_;
};

QStringList TabTitles(const SHostWnd& window) {
    QStringList titles;
    auto* tabs = window.FindChildByName2<STabCtrl>(QStringLiteral("moodwndtab"));
    // The pointer is tested in the loop condition, so a window without the tab control gives an
    // empty list.
    for (int i = 0; tabs && i < tabs->GetItemCount(); ++i) {
        titles << tabs->GetItem(i)->GetTitle();
    }
    return titles;
}

// Both lists name the same tabs in the same order, so either can be compared with TabTitles() as a
// whole.
const QStringList kEnglishTabs = {"Host", "MC", "Humor", "Human", "Living", "Custom"};
const QStringList kChineseTabs = {"主持专用", "喊麦专用", "搞笑类", "人物类", "生活类", "自定义"};

// ------------------------------------------------------------------------------ toolkit set-up

TEST(ToolkitSetup, ProgramClassesAndNamedIdsReachTheLayouts) {
    SApplication* app = g_toolkit->Application();
    ASSERT_NE(app, nullptr);
    for (const auto& [tag, isProgramClass] :
         {std::pair{"qv2button", true}, {"vqslider", true}, {"vqprogress", true}}) {
        std::unique_ptr<SWindow> w(app->CreateWindowByName(QString::fromLatin1(tag)));
        ASSERT_TRUE(w) << tag;
        // className() returns a char pointer; making the other side a std::string compares the
        // text and not the addresses.
        EXPECT_EQ(w->metaObject()->className() == std::string("CQv2Button") ||
                      qobject_cast<VqSlider*>(w.get()) || qobject_cast<VqProgress*>(w.get()),
                  isProgramClass)
            << tag;
    }
    // The program's classes are added next to the toolkit's own: the plain tags must not turn into
    // the program's button or progress bar.
    std::unique_ptr<SWindow> plain(app->CreateWindowByName(QStringLiteral("imgbtn")));
    EXPECT_EQ(qobject_cast<CQv2Button*>(plain.get()), nullptr);
    std::unique_ptr<SWindow> progress(app->CreateWindowByName(QStringLiteral("progress")));
    EXPECT_EQ(qobject_cast<VqProgress*>(progress.get()), nullptr);

    SHostDialog dialog(QStringLiteral("LAYOUT:XML_INPUTDLG"));
    ASSERT_TRUE(dialog.Create());
    // The layout gives these controls names, and the numbers come from the program's id table:
    // btnOK becomes 1 and btnCancel 65548.
    EXPECT_EQ(dialog.FindChildByName(QStringLiteral("btnOK"))->GetID(), 1);
    EXPECT_EQ(dialog.FindChildByName(QStringLiteral("btnCancel"))->GetID(), 65548);
    dialog.DestroyWindow();
    DeleteDestroyedWindows();
}

TEST(ToolkitSetup, NamedIdTableIsSortedAndComplete) {
    const std::vector<SNamedIdRecord>& table = ProgramNamedIds();
    ASSERT_EQ(table.size(), 29u);
    for (std::size_t i = 1; i < table.size(); ++i) {
        // A strict comparison of neighbours proves the order and also rules out a name that occurs
        // twice.
        EXPECT_LT(QString::fromUtf16(table[i - 1].name), QString::fromUtf16(table[i].name)) << i;
    }
}

TEST(ToolkitSetup, EnglishTableTranslatesWhatItHoldsOnly) {
    SApplication* app = g_toolkit->Application();
    EXPECT_EQ(app->Tr(QStringLiteral("主持专用"), QString()), QStringLiteral("Host"));
    EXPECT_EQ(app->Tr(QStringLiteral("未连接设备"), QStringLiteral("dlg_main")),
              QStringLiteral("The device is not connected."));
    // This text has no entry in the English table, so Tr() hands the source text back unchanged.
    EXPECT_EQ(app->Tr(QStringLiteral("未找到声音资源"), QString()),
              QStringLiteral("未找到声音资源"));
    EXPECT_NE(app->MsgBoxTemplate(), nullptr);
    EXPECT_EQ(app->TipLayout(), QStringLiteral("LAYOUT:XML_TOOLTIP"));
    ASSERT_NE(g_toolkit->ImageDecoderName(), nullptr);
    EXPECT_EQ(*g_toolkit->ImageDecoderName(), QStringLiteral("imgdecoder-gdip"));
    EXPECT_NE(g_toolkit->NotifyCenter(), nullptr);
}

// --------------------------------------------------------------------------------- main window

class MainDlgTest : public ::testing::Test {
protected:
    void SetUp() override { Relock(); }
    void TearDown() override {
        // A window closed by the test may still have a native window waiting for deletion. It is
        // flushed while the host object exists, and the object is freed after that.
        DeleteDestroyedWindows();
        window_.reset();
        g_context->ReleaseInstanceMutex();
        // The context outlives the test, so it must not keep pointing to a window that is gone.
        g_context->mainWindow = nullptr;
    }

    // A fresh start: English, nothing playing, the single-instance lock held.
    void Relock() {
        DeleteDestroyedWindows();
        window_.reset();
        g_context->languageFlag = 1;
        g_context->restartFlag = 0;
        g_context->hotkeysNoticeGiven = false;
        // A length of zero stands for no effect playing.
        g_context->settings.playingLength = 0;
        g_context->settings.playingStart = 0;
        // The translation table belongs to the shared application, so a test that switched to
        // Chinese would otherwise pass its language on.
        ASSERT_TRUE(g_toolkit->Application()->InstallTranslator(QStringLiteral("translator:en")));
        static int round = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // successive locks of this one apart: the third lock of process 4711 is named
        // mainwnd-test-4711-3. Each Acquire() can thus expect to be the first.
        g_context->instanceMutex =
            std::make_unique<CSingleInstance>(QStringLiteral("mainwnd-test-%1-%2")
                                                  .arg(QCoreApplication::applicationPid())
                                                  .arg(++round));
        ASSERT_EQ(g_context->instanceMutex->Acquire(), CSingleInstance::Result::kFirst);
    }

    // The old window is destroyed and its native window flushed before the new one is built, since
    // the new object may get the same memory.
    CMainDlg& MakeWindow(int languageFlag = 1, bool hotkeysAvailable = true) {
        window_.reset();
        DeleteDestroyedWindows();
        auto panel = std::make_unique<RecordingPanel>(journal_);
        // The pointer is taken before the panel moves into the window. It is valid only as long as
        // window_ holds that window.
        panel_ = panel.get();
        window_ = std::make_unique<CMainDlg>(
            MainWindowLayoutName(languageFlag), *g_context, std::move(panel),
            std::make_unique<ManualHotKeys>(&press_, hotkeysAvailable));
        // From here on the window reads its time from now_, which changes only when a test sets
        // it.
        window_->SetTickSource([this] { return now_; });
        EXPECT_TRUE(window_->Create());
        return *window_;
    }

    void SendCommand(int id, int code = 0) {
        // The notification code goes into the upper 16 bits and the command id into the lower 16:
        // id 100 with code 1 is sent as 65636. Code 0 is a menu choice, so ids must stay below
        // 65536.
        window_->SendMessage(wm::kCommand, static_cast<quintptr>((code << 16) | id));
    }

    // The panel writes to journal_ and the hotkey service to press_. TearDown resets window_,
    // which owns both, before any of these members is destroyed.
    Journal journal_;
    RecordingPanel* panel_ = nullptr;
    std::unique_ptr<CMainDlg> window_;
    IGlobalHotKeys::PressHandler press_;
    uint32_t now_ = 0;
};

TEST_F(MainDlgTest, InitialisationStoresTheWindowThenBuildsThePanelAndTheTrayIconComesLater) {
    CMainDlg& window = MakeWindow();
    // The tray icon is not part of the first frame: the run starts it after that.
    EXPECT_EQ(journal_.entries, (std::vector<std::string>{"init stored"}));
    EXPECT_EQ(g_context->mainWindow, &window);
    EXPECT_FALSE(window.TrayIconCreated());
    window.StartTrayIcon();
    // This tells that the start was made, not that an icon exists; the icon's own IsCreated()
    // stays false here.
    EXPECT_TRUE(window.TrayIconCreated());
    EXPECT_FALSE(window.TrayIcon().IsCreated()) << "offscreen there is no notification area";
    EXPECT_EQ(window.Widget()->size(), QSize(427, 446));
    EXPECT_EQ(window.Widget()->windowTitle(), QStringLiteral("BRIVELO QV7"));
    EXPECT_EQ(TabTitles(window), kEnglishTabs);
    window_.reset();
    EXPECT_EQ(g_context->mainWindow, nullptr);
}

TEST_F(MainDlgTest, ProgressTimerFollowsTheEffectThenEmptiesAndClearsTheMark) {
    CMainDlg& window = MakeWindow();
    SProgress* progress = panel_->Progress();
    ASSERT_NE(progress, nullptr);
    g_context->settings.playingLength = 1000;
    // The start lies 512 ticks before the 32-bit wrap, and the elapsed time is an unsigned
    // difference. At 0xFFFFFF00 it is 256, at 0x100 it is 256 + 512 = 768, and at 0x300 it is
    // 1280, which the bar limits to 1000. That tick still leaves a full bar and a running timer;
    // the next one empties the bar and stops the timer.
    g_context->settings.playingStart = 0xFFFFFE00u;  // started just before the tick wrapped
    window.SetTimer(kProgressTimerId, kProgressTimerMs);

    struct Tick {
        uint32_t now;
        int value;
        bool timerRuns;
    };
    for (const Tick& tick : {Tick{0xFFFFFF00u, 256, true}, Tick{0x100, 768, true},
                             Tick{0x300, 1000, true}, Tick{0x400, 0, false}}) {
        now_ = tick.now;
        // The timer message is sent directly, so the step is complete on return and no real time
        // has to pass.
        window.SendMessage(wm::kTimer, kProgressTimerId);
        EXPECT_EQ(progress->GetValue(), tick.value) << tick.now;
        EXPECT_EQ(progress->GetMax(), 1000);
        EXPECT_EQ(window.HasTimer(kProgressTimerId), tick.timerRuns) << tick.now;
    }
    EXPECT_EQ(g_context->settings.playingLength, 0u);
    EXPECT_EQ(journal_.entries.back(), "clear mark");
}

TEST_F(MainDlgTest, ProgressTimerIsLeftAloneWithoutAProgressBar) {
    CMainDlg& window = MakeWindow();
    panel_->withProgress = false;
    window.SetTimer(kProgressTimerId, kProgressTimerMs);
    window.SendMessage(wm::kTimer, kProgressTimerId);
    EXPECT_TRUE(window.HasTimer(kProgressTimerId));
    // The journal still ends with the start-up entry: without a bar the tick asks nothing of the
    // panel that is recorded, not even to clear the mark.
    EXPECT_EQ(journal_.entries.back(), "init stored");
}

TEST_F(MainDlgTest, LanguageCommandsTranslateTheWindowInPlace) {
    CMainDlg& window = MakeWindow();
    auto* hotkeySwitch = window.FindChildByName2<SCheckBox>(QStringLiteral("chk_enable_hotkey"));
    ASSERT_NE(hotkeySwitch, nullptr);

    SendCommand(cmd::kChinese);
    EXPECT_EQ(g_context->languageFlag, 0);
    EXPECT_EQ(TabTitles(window), kChineseTabs);
    EXPECT_EQ(hotkeySwitch->GetWindowText(), QStringLiteral("热键"));
    // The layout name stays the English one although the texts are now Chinese: the window is
    // translated and not rebuilt, so pointers such as hotkeySwitch remain valid.
    EXPECT_EQ(window.LayoutName(), QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH"));

    SendCommand(cmd::kEnglish);
    EXPECT_EQ(g_context->languageFlag, 1);
    EXPECT_EQ(TabTitles(window), kEnglishTabs);
    EXPECT_EQ(hotkeySwitch->GetWindowText(), QStringLiteral("Hotkey"));
}

TEST_F(MainDlgTest, ChineseLayoutStartsWithChineseTitlesUnderTheChineseTable) {
    g_context->languageFlag = 0;
    // SetUp left the English table and flag in place; both must be changed before the window is
    // created, so that layout and table agree.
    ASSERT_TRUE(g_toolkit->Application()->InstallTranslator(TranslatorTableName(0)));
    CMainDlg& window = MakeWindow(0);
    EXPECT_EQ(window.LayoutName(), QStringLiteral("LAYOUT:XML_MAINWND_CHINSES"));
    EXPECT_EQ(TabTitles(window), kChineseTabs);
    EXPECT_EQ(window.Widget()->size(), QSize(427, 446));
}

TEST_F(MainDlgTest, EffectMenuCommandsGoToThePanelOthersDoNothing) {
    CMainDlg& window = MakeWindow();
    window.ShowWindow(sw::kShowNormal);
    for (int id : {100, 101, 102, 103, 5222, 5223, 5230, 5231}) {
        SendCommand(id);
        EXPECT_EQ(journal_.entries.back(), "command " + std::to_string(id));
        SendCommand(id, 1);  // an accelerator or a control's notification
        EXPECT_EQ(journal_.entries.back(), "command " + std::to_string(id));
    }
    const std::size_t before = journal_.entries.size();
    // Among these ids are direct neighbours of the accepted ones, such as 104 after 103 and 5221
    // before 5222, which catches a range that is one too wide.
    for (int id : {0, 8, 53, 104, 5221, 5243, 10000}) {
        SendCommand(id);
    }
    // With code 0 this command closes the window; with code 1 it is not a menu choice and must do
    // nothing. The events are processed afterwards so that a posted close would show up in the
    // checks.
    SendCommand(cmd::kTrayExit, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(journal_.entries.size(), before);
    EXPECT_TRUE(window.IsWindow());
    EXPECT_EQ(g_context->restartFlag, 0);
}

TEST_F(MainDlgTest, ShowCommandShowsAHiddenWindow) {
    CMainDlg& window = MakeWindow();
    ASSERT_FALSE(window.IsVisible());
    SendCommand(cmd::kTrayShow);
    EXPECT_TRUE(window.IsVisible());
}

// Each way of closing runs the panel's shutdown while the lock is still held, then releases it,
// then the window goes.
TEST_F(MainDlgTest, EveryWayOfClosingEndsTheWindowInOrder) {
    // The closures read window_ when they are called, not when the list is built, because each
    // round makes a new window.
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"close message", [this] { window_->SendMessage(wm::kClose); }},
        {"system close", [this] { window_->Widget()->close(); }},
        {"tray Exit", [this] { SendCommand(cmd::kTrayExit); }},
        {"close button",
         [this] {
             QWidget* button = window_->FindChildByName(QStringLiteral("btn_close"));
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
         }},
    };
    for (const auto& [name, close] : ways) {
        // The previous round's close released the lock, so a new one is taken before the next
        // window is made.
        Relock();
        journal_.entries.clear();
        CMainDlg& window = MakeWindow();
        window.ShowWindow(sw::kShowNormal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
        close();
        QCoreApplication::processEvents();  // a posted close
        // The native window is gone, but window_ still owns the C++ object, so the reference may
        // be used here.
        EXPECT_FALSE(window.IsWindow()) << name;
        EXPECT_EQ(g_context->instanceMutex, nullptr) << name;
        ASSERT_FALSE(journal_.entries.empty());
        EXPECT_EQ(journal_.entries.back(), "shutdown locked") << name;
        // A close can pass through several handlers, yet the panel may be shut down just once.
        EXPECT_EQ(std::count(journal_.entries.begin(), journal_.entries.end(), "shutdown locked"),
                  1)
            << name;
        EXPECT_EQ(g_context->restartFlag, 0);
    }
}

TEST_F(MainDlgTest, RestartCommandsCloseWithTheRestartFlag) {
    for (int id : {cmd::kRestart1, cmd::kRestart2}) {
        // Just the flag is reset between the rounds, so that the second command has to set it
        // again by itself.
        g_context->restartFlag = 0;
        CMainDlg& window = MakeWindow();
        SendCommand(id);
        QCoreApplication::processEvents();
        EXPECT_EQ(g_context->restartFlag, 1) << id;
        EXPECT_FALSE(window.IsWindow()) << id;
    }
}

TEST_F(MainDlgTest, TrayLeftClickTogglesAndRestoresAMinimisedWindow) {
    CMainDlg& window = MakeWindow();
    const auto click = [&](unsigned mouse) {
        // The message carries the icon's id in its first parameter and the mouse message in its
        // second, as a notification area icon reports it.
        window.SendMessage(kTrayCallbackMessage, kTrayIconId, static_cast<qintptr>(mouse));
    };
    click(wm::kLButtonDown);
    EXPECT_TRUE(window.IsVisible()) << "hidden at first: a click shows it";
    click(wm::kLButtonDown);
    EXPECT_FALSE(window.IsVisible());
    click(wm::kLButtonDown);
    EXPECT_TRUE(window.IsVisible());
    // A minimised window is restored by the click instead of being hidden, which is why the click
    // checks both states afterwards.
    window.ShowWindow(sw::kShowMinimized);
    ASSERT_TRUE(window.IsMinimized());
    click(wm::kLButtonDown);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.IsMinimized());
    click(wm::kLButtonDblClk);
    click(wm::kRButtonUp);
    EXPECT_TRUE(window.IsVisible()) << "other mouse messages change nothing";
}

TEST_F(MainDlgTest, HotKeyPressesReachThePanelExceptUnderADialog) {
    MakeWindow();
    // The window has handed over its handler by now, through the SetPressHandler() of
    // ManualHotKeys.
    ASSERT_TRUE(press_);
    press_(3601);
    EXPECT_EQ(journal_.entries.back(), "hotkey 3601");
    SApplication* app = g_toolkit->Application();
    SMessageLoop dialogLoop;
    // A second loop on the application's stack is what an open dialog looks like to the window, so
    // no real dialog is needed. It is a local object and must be popped before it goes out of
    // scope.
    app->PushLoop(&dialogLoop);
    press_(3602);
    app->PopLoop(&dialogLoop);
    EXPECT_EQ(journal_.entries.back(), "hotkey 3601");
}

TEST_F(MainDlgTest, WithoutSystemHotKeysTheFirstShownWindowSaysSoOnce) {
    // The tip window is shared by the whole program; one left by an earlier test would spoil the
    // checks for its absence.
    DestroyTipWindow();
    CMainDlg& first = MakeWindow(1, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(CTipWnd::Instance(), nullptr) << "nothing is said while the window is hidden";
    first.ShowWindow(sw::kShowNormal);
    ASSERT_TRUE(test::WaitUntil([] { return CTipWnd::Instance() != nullptr; }));
    EXPECT_EQ(CTipWnd::Instance()->Text(), QString::fromUtf8(kHotKeysUnavailableText));
    first.SendMessage(wm::kClose);
    EXPECT_EQ(CTipWnd::Instance(), nullptr) << "the tip goes with the main window";

    Relock();
    // Relock() has just cleared this flag, so it is set by hand to stand for a run that has
    // already given the notice.
    g_context->hotkeysNoticeGiven = true;  // as the run has it from the first window on
    CMainDlg& second = MakeWindow(1, false);
    second.ShowWindow(sw::kShowNormal);
    QCoreApplication::processEvents();
    EXPECT_EQ(CTipWnd::Instance(), nullptr) << "said once per run";
}

// A whole run: shown top-most until timer 1011, or hidden and never top-most.
TEST_F(MainDlgTest, ASettingsFileThatCannotBeWrittenIsToldOnceOverTheWindow) {
    QTemporaryDir folder;
    // The settings are tied to a temporary folder for this test; the call at the end detaches them
    // before that folder is deleted.
    g_context->settings.LoadSettings(folder.path(), nullptr);
    CMainDlg& window = MakeWindow();
    QStringList told;
    // The reaction is set up before the save fails, because the message is modal and waits until
    // someone closes it. The callback notes its text and closes it.
    test::WhenShown(test::OpenModal, [&](QWidget* box) {
        SHostWnd* host = SHostWnd::FromWidget(box);
        SWindow* text = host ? host->FindChildByName(QStringLiteral("msgtext")) : nullptr;
        told << (text ? text->GetWindowText() : QStringLiteral("a modal window without text"));
        box->close();
    });
    {
        // A file size limit of a few bytes: every save fails, as on a full disk.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the program can report.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        // Just the soft limit is lowered; the hard limit stays, so the process may raise the soft
        // one again afterwards.
        tiny.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        g_context->settings.SetVolume(10);
        // A second failing save follows at once, to prove that one message is enough for both.
        g_context->settings.SetVolume(20);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Limit and signal handler apply to the whole process, so they are put back before the
        // event loop runs and other code may write files.
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_TRUE(test::WaitUntil([&] { return !told.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, QStringList{"The settings could not be saved: the change will be lost when "
                                "the program ends."});
    EXPECT_TRUE(window.IsWindow());
    window_.reset();
    g_context->settings.LoadSettings(QString(), nullptr);
}

TEST_F(MainDlgTest, RunShowsTheWindowTopMostForHalfASecondUnlessHidden) {
    for (bool hidden : {false, true}) {
        Journal journal;
        CMainWindowPart part(nullptr, [&journal](const QString&) {
            return std::make_unique<RecordingPanel>(journal);
        });
        // The windows of the other tests were application main windows too: their ends asked
        // the main loop to quit while it did not run. That request is spent here.
        SMessageLoop& loop = g_toolkit->Application()->MainLoop();
        // The quit asked for here makes Run() return even if no earlier request is waiting, as
        // when this test runs alone.
        loop.Quit(0);
        loop.Run();
        bool checked = false;
        // The timer fires once Run() has its event loop going, so the checks see the window in the
        // middle of a run.
        QTimer::singleShot(0, [&] {
            CMainDlg* window = part.Current();
            ASSERT_NE(window, nullptr);
            // A window that was not shown may have no native window yet, so the handle is tested
            // before its flags are read.
            const bool onTop =
                window->Widget()->windowHandle() &&
                window->Widget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            EXPECT_EQ(window->IsVisible(), !hidden);
            EXPECT_EQ(onTop, !hidden);
            EXPECT_EQ(window->HasTimer(kTopMostTimerId), !hidden);
            if (!hidden) {
                // Sending the timer message by hand spares the half second and ends the top-most
                // state at once.
                window->SendMessage(wm::kTimer, kTopMostTimerId);
                EXPECT_FALSE(window->HasTimer(kTopMostTimerId));
                EXPECT_FALSE(
                    window->Widget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
            }
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_EQ(window->GetWindowRect().center(), screen.center());
            checked = true;
            // The close is posted and not sent, so the window is still whole until this callback
            // has returned.
            window->PostMessage(wm::kClose);
        });
        part.Run(*g_context, hidden);
        // Without this check a callback that did not run, or left early, would go unnoticed.
        EXPECT_TRUE(checked);
        EXPECT_EQ(part.Current(), nullptr);
        EXPECT_EQ(journal.entries.back(), "shutdown locked");
        // The run has released the lock, and the next round needs one that is held.
        Relock();
    }
}

// The card plugged in while the window lives changes its background; once the run is over
// nothing follows the card any more.
TEST_F(MainDlgTest, RunFollowsTheCardWhileTheWindowLives) {
    QTemporaryDir cards;
    const QString dir = cards.path() + QStringLiteral("/card");
    CDevicePart devices(dir);
    // The card's folder does not exist yet, so the start succeeds without a connection.
    ASSERT_TRUE(devices.Start(*g_context));
    devices.Presence()->SetPause([](int) {});
    Journal journal;
    // With a device part given, the run follows the card; the run in the test above gets none.
    CMainWindowPart part(
        &devices, [&journal](const QString&) { return std::make_unique<RecordingPanel>(journal); });
    SMessageLoop& loop = g_toolkit->Application()->MainLoop();
    loop.Quit(0);
    loop.Run();  // spends the quit of the other tests' windows
    QTimer::singleShot(0, [&] {
        // Watching has already begun when the loop first turns. Creating the file after this check
        // makes the plug a change and not the initial state.
        EXPECT_TRUE(devices.IsWatchingPresence());
        QFile present(CVirtualCard::PresentFile(dir));
        ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The window is asked to close as soon as the new skin is recorded. Current() is tested
        // too, since the poll may fire when no window is there.
        if (std::count(journal.entries.begin(), journal.entries.end(), "skin 2") &&
            part.Current()) {
            part.Current()->PostMessage(wm::kClose);
        }
    });
    poll.start(20);
    part.Run(*g_context, true);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "skin 2"), 1);
    // The connection belongs to the device part and not to the window, so it outlasts the run;
    // what ends is the watching.
    EXPECT_TRUE(g_context->deviceManager->IsConnected());
    EXPECT_EQ(g_context->deviceKind, 2);
    EXPECT_FALSE(devices.IsWatchingPresence());
    // The context is shared with the other tests, which start from no known card.
    g_context->deviceKind = 0;
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    // The environment is set before QApplication is created, so code that looks up these folders
    // later finds the temporary ones.
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
    QDir().mkpath(home.path() + "/run");
    // Qt expects the runtime folder to be accessible to its owner alone, so the other permissions
    // are taken away.
    QFile::setPermissions(home.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QApplication app(argc, argv);
    // The tests close windows all the time; Qt must not take the end of the last one as a reason
    // to quit the application.
    QApplication::setQuitOnLastWindowClosed(false);
    qv7::CAppContext context;
    context.settings.LoadSettings(QString(), nullptr);
    auto toolkit = std::make_unique<qv7::CToolkitPart>();
    // Without layouts and translations no test could work, so the program fails before the first
    // one.
    if (!toolkit->InitToolkit(context)) {
        return 1;
    }
    qv7::g_context = &context;
    qv7::g_toolkit = toolkit.get();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The window part lives in the context, which is destroyed after toolkit. It is released by
    // hand so that its windows go while the toolkit still exists, and the toolkit in turn goes
    // before the application object.
    context.mainWindowPart.reset();
    toolkit.reset();
    return result;
}
