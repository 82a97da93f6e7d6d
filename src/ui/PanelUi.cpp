/*
 * Turns each call of the panel into one toolkit dialog, message box, tip or menu, or into Qt's
 * file dialog, and hands the outcome back as a bool plus an out parameter. Each input dialog lives
 * on the stack for a single call, and its value goes to the caller's pointer only after OK, so a
 * cancelled call leaves that variable as it was. Nothing is kept between calls.
 */
#include "ui/PanelUi.h"

#include "toolkit/Application.h"
#include "toolkit/Menu.h"
#include "toolkit/MessageBox.h"
#include "ui/DlgInput.h"
#include "ui/EffectVolumeDlg.h"
#include "ui/InputHotKeyDlg.h"
#include "ui/TipWnd.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>

namespace qv7 {
namespace {

// `source` must be UTF-8; without an application object the text comes back untranslated.
QString Translated(const char* source) {
    const QString text = QString::fromUtf8(source);
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(text, QString()) : text;
}

}  // namespace

void CPanelUi::ShowMessage(SHostWnd* owner, const QString& text, const QString& caption) {
    SMessageBox(owner, text, caption, mb::kOk);
}

bool CPanelUi::AskYesNo(SHostWnd* owner, const QString& text, const QString& caption) {
    // Any result other than Yes counts as a refusal.
    return SMessageBox(owner, text, caption, mb::kYesNo) == kIdYes;
}

bool CPanelUi::InputText(const QString& title, const QString& initial, int maxLength,
                         QString* text) {
    SDlgInput dlg(initial, maxLength, title);
    if (dlg.DoModal(nullptr) != kIdOk) {
        return false;
    }
    *text = dlg.Text();
    return true;
}

bool CPanelUi::InputHotKey(uint32_t initial, uint32_t* code,
                           const std::function<QString(uint32_t)>& refusal) {
    SInputHotKeyDlg dlg(initial, refusal);
    if (dlg.DoModal(nullptr) != kIdOk) {
        return false;
    }
    *code = dlg.Code();
    return true;
}

// A null `owner` falls back to the active window. Title and filter are translated anew on each
// call.
bool CPanelUi::ChooseAudioFile(QWidget* owner, const QString& folder, QString* path) {
    // The filter keeps the program's description; the pattern in it is what Qt matches.
    const QString chosen = QFileDialog::getOpenFileName(
        owner ? owner : QApplication::activeWindow(), Translated(kAudioDialogTitle), folder,
        Translated(kAudioFilterName));
    // Qt returns an empty string when the user cancels.
    if (chosen.isEmpty()) {
        return false;
    }
    *path = chosen;
    return true;
}

bool CPanelUi::InputEffectVolume(const QString& name, int initial,
                                 const std::function<void(int)>& tryIt, int* volume) {
    SEffectVolumeDlg dlg(name, initial, tryIt);
    if (dlg.DoModal(nullptr) != kIdOk) {
        return false;
    }
    *volume = dlg.Volume();
    return true;
}

void CPanelUi::ShowTip(const QPoint& screen, const QString& text, int milliseconds) {
    // The qualifier is needed: a plain ShowTip would find this class's member, which hides the
    // free function.
    qv7::ShowTip(screen.x(), screen.y(), text, milliseconds);
}

void CPanelUi::TrackMenu(SMenu& menu, const QPoint& screen, SHostWnd* owner) {
    menu.TrackPopupMenu(0, screen.x(), screen.y(), owner, 100);
}

QPoint CPanelUi::CursorPos() {
    return QCursor::pos();
}

}  // namespace qv7
