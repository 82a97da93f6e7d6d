#include "app/MainDlg.h"

#include "app/AppContext.h"
#include "app/PlayingProgress.h"
#include "app/ToolkitPart.h"
#include "common/Log.h"
#include "library/EffectRecord.h"
#include "library/playback/Tick.h"
#include "toolkit/Application.h"
#include "toolkit/Menu.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Progress.h"
#include "toolkit/Window.h"
#include "ui/TipWnd.h"
#include "ui/UIEventHandler.h"

#include <QCursor>
#include <QEvent>

namespace qv7 {
namespace {

// How often a missing notification area is looked for again.
constexpr int kTrayRetryMs = 2000;
// The largest size of the tray icon handed to the notification area: panels draw it at 16 to 32
// pixels, twice that on a screen of twice the density. (All twelve sizes, up to 256, were 0.4 MB
// decoded for every try.)
constexpr int kTrayIconMaxSize = 64;

}  // namespace

QString MainWindowLayoutName(int languageFlag) {
    return languageFlag != 0 ? QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH")
                             : QStringLiteral("LAYOUT:XML_MAINWND_CHINSES");
}

CMainDlg::CMainDlg(const QString& layoutName, CAppContext& context,
                   std::unique_ptr<IMainPanel> panel, std::unique_ptr<IGlobalHotKeys> hotkeyService)
    : SHostWnd(layoutName),
      context_(context),
      hotkeyService_(hotkeyService ? std::move(hotkeyService) : CreateGlobalHotKeys()),
      hotkeys_(std::make_unique<CHotKeys>(context.settings, *hotkeyService_)),
      panel_(std::move(panel)),
      tick_(TickCount) {
    hotkeyService_->SetPressHandler([this](int id) { OnHotKeyPressed(id); });
    hotkeyService_->SetChangeHandler([this] {
        if (panel_) {
            panel_->RefreshHotKeyLabels();
        }
    });
    hotkeyService_->SetDescriptionSource([this](int id) {
        // The name as the board shows it, for the desktop's list of shortcuts.
        EffectRecord record{};
        if (!context_.settings.LookupEffect(id, record)) {
            return QString();
        }
        const QString name = EffectName(record);
        SApplication* app = SApplication::Instance();
        return app ? app->Tr(name, QString()) : name;
    });
    trayRetry_.setInterval(kTrayRetryMs);
    connect(&trayRetry_, &QTimer::timeout, this, [this] {
        if (!IsWindow()) {
            trayRetry_.stop();
            return;
        }
        AddTrayIcon();
        if (trayIcon_.IsCreated()) {
            VQ_LOG("a notification area appeared: the tray icon is there now");
        }
    });
}

CMainDlg::~CMainDlg() {
    trayRetry_.stop();
    trayIcon_.Destroy();
    // The panel holds the hotkeys; the service's press handler reaches this object.
    hotkeyService_->SetPressHandler(nullptr);
    hotkeyService_->SetChangeHandler(nullptr);
    hotkeyService_->SetDescriptionSource(nullptr);
    panel_.reset();
    hotkeys_.reset();
    hotkeyService_.reset();
    if (context_.mainWindow == this) {
        context_.mainWindow = nullptr;
    }
    context_.settings.SetSaveFailureHandler(nullptr);
}

void CMainDlg::TellSettingsNotSaved() {
    // After the handler that saved (a slider being dragged, a dialog's OK), not inside it.
    QTimer::singleShot(0, this, [this] {
        if (IsWindow()) {
            SMessageBox(this, QString::fromUtf8(kSettingsNotSavedText), QStringLiteral("提示"),
                        mb::kOk);
        }
    });
}

void CMainDlg::StartTrayIcon() {
    if (trayIconCreated_) {
        return;
    }
    trayIconCreated_ = true;
    AddTrayIcon();
    if (!trayIcon_.IsCreated()) {
        VQ_LOG("no notification area: the window goes on without its tray icon for now");
        trayRetry_.start();
    }
}

void CMainDlg::CompleteStart() {
    if (panel_) {
        panel_->CompleteStart();
    }
}

bool CMainDlg::OnInitDialog() {
    context_.mainWindow = this;
    context_.settings.SetSaveFailureHandler([this](const QString&) { TellSettingsNotSaved(); });
    if (panel_) {
        panel_->InitPanel(this, context_, *hotkeys_);
    }
    TellIfHotKeysUnavailable();
    return false;
}

void CMainDlg::ShowUnlessATrayAppears() {
    if (trayIcon_.IsCreated()) {
        return;
    }
    QTimer::singleShot(kNoTrayGraceMs, this, [this] {
        if (!IsWindow() || trayIcon_.IsCreated() || IsVisible()) {
            return;
        }
        VQ_LOG("no notification area to stay hidden in: the window shows");
        ShowWindow(sw::kShowNormal);
    });
}

void CMainDlg::AddTrayIcon() {
    if (trayIcon_.IsCreated()) {
        trayRetry_.stop();
        return;
    }
    SApplication* app = SApplication::Instance();
    const QIcon icon = app ? app->Resources().Icon(u"ICON:ICON_LOGO", kTrayIconMaxSize) : QIcon();
    if (trayIcon_.Create(this, icon, QStringLiteral("BRIVELO QV7"), kTrayCallbackMessage,
                         kTrayIconId)) {
        trayRetry_.stop();
    }
}

bool CMainDlg::ProcessMessage(SMsg& msg, qintptr* result) {
    if (msg.message == kTrayCallbackMessage) {
        OnTrayNotify(msg.lParam);
        *result = 0;
        return true;
    }
    return SHostWnd::ProcessMessage(msg, result);
}

void CMainDlg::OnTrayNotify(qintptr mouseMessage) {
    if (mouseMessage == wm::kLButtonDown) {
        if (IsMinimized() || !IsVisible()) {
            VQ_LOG("tray icon clicked: the window shows");
            SetForeground();
            ShowWindow(sw::kShowNormal);
        } else {
            VQ_LOG("tray icon clicked: the window hides");
            ShowWindow(sw::kHide);
        }
    } else if (mouseMessage == wm::kRButtonDown) {
        SMenu menu;
        if (!menu.LoadMenu(QStringLiteral("smenu:menu_tray"))) {
            return;
        }
        VQ_LOG("tray icon right-clicked: its menu opens");
        SetForeground();
        const QPoint at = QCursor::pos();
        menu.TrackPopupMenu(0, at.x(), at.y(), this, 100);
    }
}

void CMainDlg::OnClose() {
    CloseAndDestroy();
}

void CMainDlg::CloseAndDestroy() {
    if (!IsWindow()) {
        return;
    }
    CloseHandling();
    DestroyWindow();
}

void CMainDlg::CloseHandling() {
    if (panel_) {
        panel_->Shutdown();
    }
    if (context_.mainWindow == this) {
        DestroyTipWindow();
    }
    context_.ReleaseInstanceMutex();
}

bool CMainDlg::OnEvent(SEvent& evt) {
    if (evt.Id() == kEvtCmd) {
        const QString& name = evt.NameFrom();
        if (name == u"btn_close") {
            CloseAndDestroy();
            return true;
        }
        if (name == u"btn_min" || name == u"btn_max" || name == u"btn_restore") {
            const unsigned command = name == u"btn_min"   ? wm::kScMinimize
                                     : name == u"btn_max" ? wm::kScMaximize
                                                          : wm::kScRestore;
            SendMessage(wm::kSysCommand, command);
            return true;
        }
    }
    return panel_ && panel_->OnEvent(evt);
}

void CMainDlg::OnCommand(int id, int code) {
    if (code != 0) {
        return;  // an accelerator or a control's notification, not a menu command
    }
    switch (id) {
        case cmd::kTrayShow:
            if (context_.mainWindow) {
                context_.mainWindow->ShowWindow(sw::kShowNormal);
            }
            break;
        case cmd::kTrayExit:
            if (SApplication* app = SApplication::Instance();
                app && &app->CurrentLoop() != &app->MainLoop()) {
                // A dialog's loop runs (a load, say): closing the window under it would pull its
                // parent away. Every loop ends instead, the dialog's first, as on SIGTERM.
                VQ_LOG("exit asked while a dialog is open");
                context_.RequestQuit();
            } else if (context_.mainWindow) {
                context_.mainWindow->PostMessage(wm::kClose);
            }
            break;
        case cmd::kRestart1:
        case cmd::kRestart2:
            context_.restartFlag = 1;
            PostMessage(wm::kClose);
            break;
        case cmd::kChinese:
        case cmd::kEnglish:
            SwitchLanguage(id - cmd::kChinese);
            break;
        case kCmdLoadKeyA:
        case kCmdLoadKeyA + 1:
        case kCmdLoadKeyA + 2:
        case kCmdLoadKeyD:
        case kCmdSetHotKey:
        case kCmdDeleteHotKey:
        case kCmdRenameCustom:
        case kCmdDeleteCustom:
            if (panel_) {
                panel_->OnCommand(id);
            }
            break;
        default:
            break;
    }
}

void CMainDlg::SwitchLanguage(int languageFlag) {
    context_.languageFlag = languageFlag;
    SApplication* app = SApplication::Instance();
    QString language;
    // Installing the table re-translates every window in place; the layout stays the one the
    // window was made from until the next main window.
    if (!app || !app->InstallTranslator(TranslatorTableName(languageFlag), &language)) {
        VQ_LOG("the translator of language flag %d could not be loaded", languageFlag);
        return;
    }
    VQ_LOG("language \"%s\"", qUtf8Printable(language));
}

void CMainDlg::OnTimer(int id) {
    if (id == kTopMostTimerId) {
        KillTimer(kTopMostTimerId);
        SetTopMost(false);
        return;
    }
    if (id == kProgressTimerId && panel_ && panel_->Progress()) {
        OnProgressTimer();
        return;
    }
    SHostWnd::OnTimer(id);
}

void CMainDlg::OnProgressTimer() {
    if (!StepPlayingProgress(*panel_->Progress(), context_.settings, tick_())) {
        KillTimer(kProgressTimerId);
        panel_->ClearPlayingButton();
    }
}

void CMainDlg::OnHotKeyPressed(int id) {
    // As with the system's hotkey messages, which a modal dialog's loop does not hand to the
    // main window's filters: no effect starts while a dialog is open.
    SApplication* app = SApplication::Instance();
    if (app && &app->CurrentLoop() != &app->MainLoop()) {
        VQ_LOG("hotkey %d ignored: a dialog is open", id);
        return;
    }
    if (panel_) {
        panel_->OnHotKey(id);
    }
}

void CMainDlg::ApplyDeviceSkin(uint32_t kind) {
    if (panel_) {
        panel_->ApplyDeviceSkin(static_cast<int>(kind));
    }
}

void CMainDlg::TellIfHotKeysUnavailable() {
    if (context_.hotkeysNoticeGiven || hotkeyService_->IsAvailable() || !Widget()) {
        return;
    }
    context_.hotkeysNoticeGiven = true;
    // Said when the window is first shown (the initialisation runs before it is; a start in the
    // tray shows it later, if ever).
    Widget()->installEventFilter(this);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Widget() && event->type() == QEvent::Show) {
        Widget()->removeEventFilter(this);
        // After the show: the switch has its place on the screen only then.
        QTimer::singleShot(0, this, [this] {
            SWindow* hotkeySwitch = FindChildByName(QStringLiteral("chk_enable_hotkey"));
            if (!IsWindow() || !hotkeySwitch) {
                return;
            }
            const QPoint at = hotkeySwitch->mapToGlobal(QPoint(hotkeySwitch->width() / 2, 0));
            ShowTip(at.x(), at.y(), QString::fromUtf8(kHotKeysUnavailableText),
                    kHotKeysUnavailableTipMs);
        });
    }
    return SHostWnd::eventFilter(watched, event);
}

}  // namespace qv7
