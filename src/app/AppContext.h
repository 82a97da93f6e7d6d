// CAppContext: the one process-wide application context.
//
// main() constructs it before the entry function runs (the construction makes the per-user data
// folder) and destroys it after the entry returns; while it lives, CAppContext::Instance() reaches
// it from every part of the program. It owns the settings, the single-instance lock, and the
// parts that the toolkit, the sound card and the main window supply (AppParts.h).
//
// Thread: the UI thread only.
#pragma once

#include "common/UserFolders.h"

#include "app/AppParts.h"
#include "app/SingleInstance.h"
#include "common/ModuleInstance.h"
#include "library/AppConfig.h"

#include <QString>

#include <memory>

namespace qv7 {

class CMainDlg;         // the main window (app), from its initialisation to the end of its run
class ICommDeviceMgmt;  // the sound card's request/response manager (HidDevice)

// Name of the single-instance lock; with the user id it names the lock file and the socket.
inline constexpr const char16_t* kInstanceMutexName = u"{A9D67619-947F-44B5-A521-86AB0992E9F6}";
// Log file of the program, in the data folder.
inline constexpr const char* kLogFileName = "qv7.log";

class CAppContext {
public:
    // Constructs the settings and fills the folders (InitDataFolder). At most one context lives
    // at a time.
    CAppContext();
    // Shutdown (again), releases the single-instance lock if still held. Saves nothing.
    ~CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    // The live context, or null when none exists.
    static CAppContext* Instance();

    // Module folder = the executable's folder; data folder = the local application data folder
    // ($XDG_DATA_HOME, else ~/.local/share) + "/BriveloQv7", created (with missing parents) when
    // absent. Without a home folder the data folder stays empty and nothing is created.
    void InitDataFolder();

    // Start-up: the toolkit, the settings (LoadSettings), the sound card. False when the toolkit
    // or the device builder cannot be set up; a missing card is no failure.
    bool Startup(const ModuleInstance* instance);
    // Runs one main window (whatever IMainWindowPart supplies; without one, the Qt event loop
    // alone) until it ends, then clears the main window and releases the UI-definition provider.
    // `hidden` keeps the window in the tray. Returns the loop's exit code.
    int RunMainWindow(bool hidden);
    // Releases the main-window part, the toolkit, the player and the sound-card objects, in that
    // order. A second call does nothing.
    void Shutdown();

    // Releases the single-instance lock (the main window does this when it closes).
    void ReleaseInstanceMutex();
    // A second start asked for the main window: logs it and shows and raises the live window.
    void ShowMainWindow();
    // Ends the run loop for good: no restart follows (SIGTERM, SIGINT).
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }

    // --- Members, as the other parts reach them ---

    CAppConfig settings;
    // 0 = Chinese user interface, non-zero = English; not stored in the settings.
    int languageFlag = 1;
    // Set while the main window closes to make the run loop create a new main window.
    int restartFlag = 0;
    // The running program; null before Startup and after Shutdown.
    const ModuleInstance* moduleInstance = nullptr;
    // The live main window; non-null exactly while one exists. Not owned.
    CMainDlg* mainWindow = nullptr;
    // Folder of the executable, without a trailing separator.
    QString moduleFolder;
    // The per-user data folder, without a trailing separator; empty when there is none.
    QString dataFolder;
    // The single-instance lock while this process holds it.
    std::unique_ptr<CSingleInstance> instanceMutex;
    QString mutexName = QString::fromUtf16(kInstanceMutexName);
    // The sound card's manager, owned by the device part; null without one.
    ICommDeviceMgmt* deviceManager = nullptr;
    // The row of the supported-device table that matched the connected card; 0 at start.
    int deviceVendorId = 0;
    int deviceProductId = 0;
    int deviceKind = 0;
    // The main window has told the user that this desktop has no system-wide hotkeys; told once
    // per run, not again by the window of a restart.
    bool hotkeysNoticeGiven = false;

    // The parts other subsystems supply (owned; each may be null).
    std::unique_ptr<IToolkitPart> toolkit;
    std::unique_ptr<IDevicePart> devices;
    std::unique_ptr<IMainWindowPart> mainWindowPart;

private:
    bool quitRequested_ = false;
};

}  // namespace qv7
