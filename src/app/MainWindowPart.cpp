#include "app/MainWindowPart.h"

#include "app/AppContext.h"
#include "app/DevicePart.h"
#include "app/MainDlg.h"
#include "common/Log.h"
#include "toolkit/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace qv7 {

CMainWindowPart::CMainWindowPart(CDevicePart* devices, PanelFactory makePanel)
    : devices_(devices), makePanel_(std::move(makePanel)) {}

CMainWindowPart::~CMainWindowPart() = default;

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
    } else {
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

    const int code = app->Run(&window);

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
