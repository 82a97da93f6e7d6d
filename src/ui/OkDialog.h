// SOkDialog: a modal dialog whose OK has to be looked at before the dialog may end with it.
// The OK button (btnOK, or the OK command) runs OnOk; the cancel and close buttons (btnCancel,
// btn_close) end it with kIdCancel. UI thread only.
#pragma once

#include "toolkit/HostDialog.h"

namespace qv7 {

class SOkDialog : public SHostDialog {
    Q_OBJECT

public:
    using SHostDialog::SHostDialog;

protected:
    // Ends the dialog with kIdOk, or leaves it open.
    virtual void OnOk() = 0;

    bool OnEvent(SEvent& evt) override;
    void OnCommand(int id, int code) override;
};

}  // namespace qv7
