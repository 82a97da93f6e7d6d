#include "app/MainWindowPart.h"

#include "app/AppContext.h"
#include "app/DevicePart.h"
#include "app/MainDlg.h"
#include "app/RemoteBoard.h"
#include "common/Log.h"
#include "library/playback/EffectPlayback.h"
#include "remote/BoardService.h"
#include "toolkit/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qv7 {
namespace {

// Loads the audio back end and connects it to the sound server at the first sign of a user in
// the program (the pointer moving over one of its windows, a press, a key), so that the click
// that follows does not wait for it, while a program left in the tray holds neither. A hotkey or
// a remote call before that pays for it once.
class CAudioWarmUp : public QObject {
public:
    explicit CAudioWarmUp(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::HoverMove:
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                qApp->removeEventFilter(this);
                // After this event: the user's first move is answered at once.
                QTimer::singleShot(0, this, [this] {
                    PrepareAudioBackEnd();
                    deleteLater();
                });
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

CMainWindowPart::CMainWindowPart(CDevicePart* devices, PanelFactory makePanel)
    : devices_(devices), makePanel_(std::move(makePanel)) {}

CMainWindowPart::~CMainWindowPart() {
    // The service listens to the board.
    remoteService_.reset();
    remoteBoard_.reset();
}

void CMainWindowPart::OfferRemoteControl(CAppContext& context) {
    if (remoteWanted_ && !remoteBoard_) {
        remoteBoard_ = std::make_unique<CRemoteBoard>(context, [this] { return current_; });
        remoteService_ = std::make_unique<CBoardService>(*remoteBoard_);
        if (!remoteService_->Publish(QDBusConnection::sessionBus())) {
            remoteService_.reset();
        }
    }
    if (remoteBoard_) {
        remoteBoard_->Attach();
    }
}

int CMainWindowPart::Run(CAppContext& context, bool hidden) {
    SApplication* app = SApplication::Instance();
    if (!app) {
        VQ_LOG("no toolkit: the program runs without its main window");
        return QCoreApplication::exec();
    }
    const QString layout = MainWindowLayoutName(context.languageFlag);
    CMainDlg window(layout, context, makePanel_ ? makePanel_(layout) : nullptr);
    current_ = &window;
    window.Create(QApplication::activeWindow());
    window.CentreWindow();
    if (hidden) {
        window.ShowWindow(sw::kHide);
        window.CompleteStart();
        // Hidden, the tray icon is all there is of the program.
        window.StartTrayIcon();
        window.ShowUnlessATrayAppears();
        OfferRemoteControl(context);
    } else {
        window.AfterFirstFrame([this, &window, &context] {
            window.CompleteStart();
            window.StartTrayIcon();
            OfferRemoteControl(context);
        });
        window.ShowWindow(sw::kShowNormal);
        window.SetTopMost(true);
        window.SetTimer(kTopMostTimerId, kTopMostMs);
    }
    if (devices_) {
        devices_->WatchPresence([&window](uint32_t kind) {
            if (window.IsWindow()) {
                window.ApplyDeviceSkin(kind);
            }
        });
    }
    VQ_LOG("main window %s %s", qUtf8Printable(layout), hidden ? "hidden in the tray" : "shown");
    if (devices_ && devices_->HasPendingConnect()) {
        const auto connect = [this, &window, &context] {
            if (devices_->ConnectPending() && window.IsWindow()) {
                window.ApplyDeviceSkin(static_cast<uint32_t>(context.deviceKind));
            }
        };
        if (hidden) {
            QTimer::singleShot(0, window.Widget(), connect);
        } else {
            window.AfterFirstFrame(connect);
        }
    }
    if (!audioWarmUpArmed_) {
        audioWarmUpArmed_ = true;
        new CAudioWarmUp(qApp);
    }

    const int code = app->Run(&window);

    if (remoteBoard_) {
        remoteBoard_->Detach();
    }

    if (devices_) {
        devices_->StopWatchingPresence();
    }
    if (window.IsWindow()) {
        // The loop was ended from outside (a quit signal): close as the close button does.
        window.CloseHandling();
        window.DestroyWindow();
    }
    // The native window goes now, while the toolkit it was built with is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    current_ = nullptr;
    return code;
}

void CMainWindowPart::ShowAndRaise() {
    if (!current_ || !current_->IsWindow()) {
        return;
    }
    current_->ShowWindow(sw::kShowNormal);
    current_->SetForeground();
}

}  // namespace qv7
