/*
 * Asks for one text and closes with OK only once that text passes CheckInputText. OnInitDialog
 * finds the two controls and fills them from the stored strings, and OnOk later reads the field
 * back. m_text serves both ways: it holds the initial text until OK succeeds, then the accepted
 * one.
 */
#include "ui/DlgInput.h"

#include "toolkit/RichEdit.h"
#include "ui/InputText.h"
#include "ui/TipWnd.h"

#include <QLineEdit>

namespace qv7 {
namespace {

constexpr int kRefusalTipMs = 2000;

}  // namespace

SDlgInput::SDlgInput(const QString& text, int maxLength, const QString& title)
    : SOkDialog(QStringLiteral("LAYOUT:XML_INPUTDLG")),
      m_title(title.isEmpty() ? QString::fromUtf8(kRenameTitle) : title),
      m_text(text),
      m_maxLength(maxLength) {}

QPoint SDlgInput::TipAnchor() const {
    // Without an input field the same offset is taken from the dialog's client area.
    if (!m_inputCtrl) {
        return ClientToScreen(QPoint(50, 15));
    }
    return m_inputCtrl->mapToGlobal(QPoint(50, 15));
}

bool SDlgInput::OnInitDialog() {
    m_titleCtrl = FindChildByName(QStringLiteral("txt_title"));
    m_inputCtrl = FindChildByName2<SRichEdit>(QStringLiteral("txt_input"));
    if (m_titleCtrl) {
        m_titleCtrl->SetWindowText(m_title);
    }
    if (m_inputCtrl) {
        m_inputCtrl->SetWindowText(m_text);
        // No limit on the field: a longer name is refused with the tip at OK, never cut.
        m_inputCtrl->setFocus();
        m_inputCtrl->SetSel(0, -1);
    }
    return SOkDialog::OnInitDialog();
}

void SDlgInput::OnOk() {
    // A layout without the input field has its initial text checked instead.
    const QString raw = m_inputCtrl ? m_inputCtrl->GetWindowText() : m_text;
    QString accepted;
    const InputCheck check = CheckInputText(raw, m_maxLength, &accepted);
    if (check != InputCheck::Accepted) {
        const QPoint at = TipAnchor();
        ShowTip(at.x(), at.y(), InputCheckMessage(check, m_maxLength), kRefusalTipMs);
        if (m_inputCtrl) {
            m_inputCtrl->setFocus();
        }
        return;
    }
    // Assigned only after acceptance, so a refused attempt leaves the earlier text in place.
    m_text = accepted;
    EndDialog(kIdOk);
}

}  // namespace qv7
