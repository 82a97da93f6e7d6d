#include "toolkit/HostDialog.h"

#include "toolkit/Application.h"
#include "toolkit/Window.h"

#include <QApplication>

namespace qv7 {

SHostDialog::SHostDialog(const QString& layoutName) : SHostWnd(layoutName) {}

SHostDialog::~SHostDialog() = default;

int SHostDialog::DoModal(QWidget* owner) {
    SApplication* app = SApplication::Instance();
    if (!app || m_inModal) {
        return -1;
    }
    if (!owner) {
        owner = QApplication::activeWindow();
    }
    if (!owner) {
        // The main window, also when it is hidden in the tray: the dialog is modal to it alone.
        owner = app->MainWidget();
    }
    // A window made before (CreateFromDoc) keeps what its init handler did, EndDialog included.
    const bool created = IsWindow();
    if (!created) {
        m_ended = false;
        m_result = kIdCancel;
    }
    m_inModal = true;
    if (!created && !Create(owner)) {
        m_inModal = false;
        return -1;
    }
    if (!m_ended && IsWindow()) {
        // Modal to its owner's windows, not to the whole program: the tray icon (a window of its
        // own) and its menu go on working, so that the program can be shown or ended.
        Widget()->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        // A dialog that its handlers did not place opens over its owner, as dialogs do.
        if (!Widget()->testAttribute(Qt::WA_Moved)) {
            CentreWindow(owner);
        }
        SMessageLoop loop;
        m_loop = &loop;
        app->PushLoop(&loop);
        ShowWindow(sw::kShowNormal);
        loop.Run();
        app->PopLoop(&loop);
        m_loop = nullptr;
    }
    m_inModal = false;
    DestroyWindow();
    m_ended = false;
    return m_result;
}

void SHostDialog::EndDialog(int code) {
    m_result = code;
    m_ended = true;
    if (m_loop) {
        m_loop->Quit(code);
    }
}

void SHostDialog::OnClose() {
    EndDialog(kIdCancel);
}

void SHostDialog::OnCommand(int id, int code) {
    if (code == 0 && (id == kIdOk || id == kIdCancel)) {
        EndDialog(id);
    }
}

bool SHostDialog::OnUnhandledKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & ~Qt::KeypadModifier) {
        return false;
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        SendMessage(wm::kCommand, static_cast<quintptr>(kIdOk));
        return true;
    }
    if (qtKey == Qt::Key_Escape) {
        SendMessage(wm::kClose);
        return true;
    }
    return false;
}

bool SHostDialog::OnEvent(SEvent& evt) {
    if (evt.Id() != kEvtCmd) {
        return false;
    }
    const QString& name = evt.NameFrom();
    if (evt.IdFrom() == kIdOk || name == u"btnOK") {
        EndDialog(kIdOk);
        return true;
    }
    if (evt.IdFrom() == kIdCancel || name == u"btnCancel" || name == u"btn_close") {
        EndDialog(kIdCancel);
        return true;
    }
    return false;
}

}  // namespace qv7
