#include "loading/SendWindow.h"

#include "common/Log.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Progress.h"

namespace qv7 {

SendWindow::SendWindow(ICommDeviceMgmt& manager, const LoadRequest& request,
                       CLoadFlow::MasterVolumeReader readMaster)
    : SHostDialog(QString::fromLatin1(kSendDataLayout)),
      manager_(manager),
      request_(request),
      readMaster_(std::move(readMaster)) {}

// The flow goes first: it waits for a download that is still running.
SendWindow::~SendWindow() = default;

bool SendWindow::OnInitDialog() {
    progress_ = FindChildByName2<SProgress>(QString::fromLatin1(kSendDataProgress));
    if (!progress_) {
        // Nothing would ever end a dialog the user cannot dismiss.
        VQ_LOG("the load dialog has no progress bar \"%s\"; nothing is loaded", kSendDataProgress);
        EndDialog(kIdCancel);
        return true;
    }
    flow_ = std::make_unique<CLoadFlow>(manager_, readMaster_);
    connect(flow_.get(), &CLoadFlow::progressRange, this, [this](int total) {
        // An empty download still shows a range the bar can draw.
        progress_->SetRange(0, qMax(total, 1));
        progress_->SetValue(0);
    });
    connect(flow_.get(), &CLoadFlow::progressValue, this,
            [this](int sent) { progress_->SetValue(sent); });
    connect(flow_.get(), &CLoadFlow::notice, this,
            [this](LoadMessage message, int keySeconds) { Show(message, keySeconds); });
    connect(flow_.get(), &CLoadFlow::finished, this, &SendWindow::OnFinished);
    if (!flow_->Start(request_)) {
        EndDialog(kIdCancel);
    }
    return true;
}

void SendWindow::OnFinished(LoadMessage message) {
    result_ = message;
    EndDialog(kIdCancel);
    // The loop ends only once the message box is answered; the dialog is gone before it.
    ShowWindow(sw::kHide);
    if (message != LoadMessage::None) {
        Show(message);
    }
}

void SendWindow::Show(LoadMessage message, int keySeconds) {
    SMessageBox(this, LoadMessageText(message, keySeconds), LoadMessageCaption(message), mb::kOk);
}

// The dialog ends with the load alone.
void SendWindow::OnClose() {}

void SendWindow::OnCommand(int, int) {}

bool SendWindow::OnEvent(SEvent& evt) {
    if (evt.Id() == kEvtCmd &&
        (evt.IdFrom() == kIdOk || evt.IdFrom() == kIdCancel || evt.NameFrom() == u"btn_close")) {
        return true;
    }
    return SHostWnd::OnEvent(evt);
}

LoadMessage LoadIntoKey(ICommDeviceMgmt* manager, const CAppConfig& settings, int effectId,
                        int key, QWidget* mainWindow) {
    LoadRequest request;
    const LoadMessage refused = PrepareLoad(manager, settings, effectId, key, &request);
    if (refused != LoadMessage::None) {
        SMessageBox(mainWindow, LoadMessageText(refused), LoadMessageCaption(refused), mb::kOk);
        return refused;
    }
    SendWindow dialog(*manager, request);
    dialog.DoModal(request.builtIn ? nullptr : mainWindow);
    return dialog.Result();
}

}  // namespace qv7
