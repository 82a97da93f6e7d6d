#include "ui/OkDialog.h"

namespace qv7 {

bool SOkDialog::OnEvent(SEvent& evt) {
    if (evt.Id() == kEvtCmd) {
        const QString& name = evt.NameFrom();
        if (name == u"btnOK") {
            OnOk();
            return true;
        }
        if (name == u"btnCancel" || name == u"btn_close") {
            EndDialog(kIdCancel);
            return true;
        }
    }
    return SHostDialog::OnEvent(evt);
}

void SOkDialog::OnCommand(int id, int code) {
    // An OK that does not come from the button (a keyboard command) is looked at as well.
    if (code == 0 && id == kIdOk) {
        OnOk();
        return;
    }
    SHostDialog::OnCommand(id, code);
}

}  // namespace qv7
