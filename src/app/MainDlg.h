// CMainDlg: the program's one main window (a host window of the toolkit built from
// "LAYOUT:XML_MAINWND_ENGLISH" or "LAYOUT:XML_MAINWND_CHINSES") and its tray icon.
//
// It owns the effect panel (IMainPanel) and forwards to it the control events it does not handle
// itself and the effect menu's commands; it owns the global hotkeys service and CHotKeys, and
// hands hotkey presses to the panel. Closing it (close button, WM_CLOSE, the tray menu's Exit)
// always ends the program: nothing hides to the tray. Timer 1004 moves the playing progress,
// timer 1011 ends the top-most half second after the start.
//
// Thread: the UI thread only. The object lives on the stack of one main-window run.
#pragma once

#include "app/MainPanel.h"
#include "library/hotkeys/GlobalHotKeys.h"
#include "library/hotkeys/HotKeys.h"
#include "toolkit/HostWnd.h"
#include "toolkit/ShellNotifyIcon.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace qv7 {

class CAppContext;

// Message, icon id and timers of the main window.
inline constexpr unsigned kTrayCallbackMessage = 2125;
inline constexpr unsigned kTrayIconId = 100;
inline constexpr int kTopMostTimerId = 1011;
inline constexpr int kTopMostMs = 500;
// How long a start in the tray waits for a notification area before it shows the window.
inline constexpr int kNoTrayGraceMs = 3000;

// Commands of the main window's menus.
namespace cmd {
inline constexpr int kTrayShow = 7;
inline constexpr int kTrayExit = 10;
inline constexpr int kRestart1 = 51;
inline constexpr int kRestart2 = 52;
inline constexpr int kChinese = 54;
inline constexpr int kEnglish = 55;
}  // namespace cmd

// What the window says once per run where the desktop has no system-wide hotkeys (a Wayland
// session without X11), near the hotkey switch, the first time it is shown.
inline constexpr const char* kHotKeysUnavailableText =
    "Global hotkeys are not available on this desktop: effects play by clicking.";
inline constexpr int kHotKeysUnavailableTipMs = 8000;

// What the window says, once, when the settings file cannot be written (a full disk, a read-only
// folder): the change holds until the program ends and is lost then.
inline constexpr const char* kSettingsNotSavedText = "设置无法保存，更改将在程序退出后丢失";

// The layout of a language flag: English when non-zero.
QString MainWindowLayoutName(int languageFlag);

class CMainDlg : public SHostWnd {
    Q_OBJECT

public:
    // `panel` null: a window without effect panel. `hotkeyService` null: the desktop's
    // (CreateGlobalHotKeys). The context outlives the window.
    CMainDlg(const QString& layoutName, CAppContext& context, std::unique_ptr<IMainPanel> panel,
             std::unique_ptr<IGlobalHotKeys> hotkeyService = nullptr);
    // Removes the tray icon, then destroys the panel and the hotkeys.
    ~CMainDlg() override;

    // The close handling before the window goes: the panel's shutdown (message filter, hotkeys),
    // the tip window of the main window, the single-instance lock. Then DestroyWindow ends the run.
    void CloseHandling();
    // The background for a kind of card, through the panel that knows the background.
    void ApplyDeviceSkin(uint32_t kind);
    // For a start hidden in the tray: where no notification area is there (none, or none yet
    // at log-in) within kNoTrayGraceMs, the window shows, so that the program is never running
    // unseen with no way to reach it.
    void ShowUnlessATrayAppears();
    // Puts the icon into the notification area, or, with none there, looks for one every
    // kTrayRetryMs. Once; the main window's run calls it (after the first frame when shown).
    void StartTrayIcon();
    // The panel's start after the first frame (IMainPanel::CompleteStart).
    void CompleteStart();
    // The clock of the progress timer; TickCount unless replaced (tests).
    void SetTickSource(std::function<uint32_t()> tick) { tick_ = std::move(tick); }

    IMainPanel* Panel() const { return panel_.get(); }
    CHotKeys& HotKeys() { return *hotkeys_; }
    IGlobalHotKeys& HotKeyService() { return *hotkeyService_; }
    const SShellNotifyIcon& TrayIcon() const { return trayIcon_; }
    bool TrayIconCreated() const { return trayIconCreated_; }

protected:
    bool ProcessMessage(SMsg& msg, qintptr* result) override;
    bool OnInitDialog() override;
    void OnClose() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    bool OnEvent(SEvent& evt) override;
    // The first showing of the window, for the hotkeys notice.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddTrayIcon();
    void OnTrayNotify(qintptr mouseMessage);
    void OnHotKeyPressed(int id);
    void OnProgressTimer();
    void SwitchLanguage(int languageFlag);
    void CloseAndDestroy();
    void TellIfHotKeysUnavailable();
    void TellSettingsNotSaved();

    CAppContext& context_;
    std::unique_ptr<IGlobalHotKeys> hotkeyService_;
    std::unique_ptr<CHotKeys> hotkeys_;
    std::unique_ptr<IMainPanel> panel_;
    std::function<uint32_t()> tick_;
    bool trayIconCreated_ = false;
    SShellNotifyIcon trayIcon_;
    // Looks for a notification area that appears after the start.
    QTimer trayRetry_;
};

}  // namespace qv7
