// SendWindow: the progress dialog of a load into a hardware key ("LAYOUT:XML_SENDDATA"), a small
// modal tool window with one progress bar ("mood_effect") that advances with every block the
// card takes.
//
// It runs a CLoadFlow from its initialisation and ends only when the flow does: the close
// message, the close button and the OK and cancel commands are all taken and ignored, so the
// user cannot leave a half-sent key behind by accident. A failure closes the dialog first and is
// then shown in a message box (owner: this dialog); the capacity notice is shown while the
// dialog stays, before the download starts. DoModal returns kIdCancel in every case.
//
// UI thread only. The dialog keeps its message loop running for the whole load, so it and the
// main window repaint and answer while the audio is decoded and sent.
#pragma once

#include "loading/LoadFlow.h"
#include "toolkit/HostDialog.h"

#include <QWidget>

#include <memory>

namespace qv7 {

class SProgress;

inline constexpr const char* kSendDataLayout = "LAYOUT:XML_SENDDATA";
inline constexpr const char* kSendDataProgress = "mood_effect";

class SendWindow : public SHostDialog {
    Q_OBJECT

public:
    // `manager` must outlive the dialog; `request` is what PrepareLoad found. The master volume
    // is read with ReadMasterVolume unless another reader is given.
    SendWindow(ICommDeviceMgmt& manager, const LoadRequest& request,
               CLoadFlow::MasterVolumeReader readMaster = {});
    ~SendWindow() override;

    // After DoModal: how the load ended (None: the key holds the effect). A load that never got
    // going reports ThreadFailed.
    LoadMessage Result() const { return result_; }

protected:
    bool OnInitDialog() override;
    void OnClose() override;
    void OnCommand(int id, int code) override;
    bool OnEvent(SEvent& evt) override;

private:
    void OnFinished(LoadMessage message);
    void Show(LoadMessage message, int keySeconds = 15);

    ICommDeviceMgmt& manager_;
    LoadRequest request_;
    CLoadFlow::MasterVolumeReader readMaster_;
    SProgress* progress_ = nullptr;
    std::unique_ptr<CLoadFlow> flow_;
    LoadMessage result_ = LoadMessage::ThreadFailed;
};

// The load command of an effect's context menu (keys 1..4): PrepareLoad's checks, with their
// message over `mainWindow`, then SendWindow, modal; a custom effect's dialog is owned by
// `mainWindow`, a built-in one's by the active window. Returns when the load is over, with how it
// ended: None when the key holds the effect, else the refusal or failure that was shown.
LoadMessage LoadIntoKey(ICommDeviceMgmt* manager, const CAppConfig& settings, int effectId, int key,
                 QWidget* mainWindow);

}  // namespace qv7
