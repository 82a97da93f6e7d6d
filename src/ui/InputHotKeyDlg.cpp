/*
 * Captures a hotkey in a modal dialog. A code travels as one number, split into key and modifiers
 * for the capture control and joined again on OK. OK first asks the caller's refusal check; only a
 * code that passes is stored and ends the dialog, so Code() keeps the initial value until then.
 */
#include "ui/InputHotKeyDlg.h"

#include "toolkit/HotKeyCtrl.h"
#include "ui/TipWnd.h"

namespace qv7 {

SInputHotKeyDlg::SInputHotKeyDlg(uint32_t code, RefusalCheck refusal)
    : SOkDialog(QStringLiteral("LAYOUT:XML_HOTKEYDLG")),
      m_code(code),
      m_refusal(std::move(refusal)) {}

bool SInputHotKeyDlg::OnInitDialog() {
    if (!m_title.isEmpty()) {
        if (SWindow* title = FindChildByName(QStringLiteral("txt_title"))) {
            title->SetWindowText(m_title);
        }
    }
    m_hotKeyCtrl = FindChildByName2<SHotKeyCtrl>(QStringLiteral("txt_hotkey_input"));
    if (m_hotKeyCtrl) {
        m_hotKeyCtrl->SetHotKey(m_code & 0xffff, m_code >> 16);
        m_hotKeyCtrl->setFocus();
    }
    return SOkDialog::OnInitDialog();
}

void SInputHotKeyDlg::OnOk() {
    if (m_hotKeyCtrl) {
        unsigned vk = 0;
        unsigned modifiers = 0;
        m_hotKeyCtrl->GetHotKey(&vk, &modifiers);
        // Ctrl+F5 is modifiers 2 and key 0x74, which gives 0x20074.
        const uint32_t code = (modifiers << 16) + (vk & 0xffff);
        // Code 0 means no key and skips the check, so a hotkey can be removed whatever the check
        // says. Without a check every code is accepted.
        const QString refusal = code != 0 && m_refusal ? m_refusal(code) : QString();
        if (!refusal.isEmpty()) {
            const QPoint at = m_hotKeyCtrl->mapToGlobal(QPoint(20, 0));
            ShowTip(at.x(), at.y(), refusal, kHotKeyRefusalTipMs);
            m_hotKeyCtrl->setFocus();
            return;
        }
        m_hotKeyText = m_hotKeyCtrl->HotKeyTextOf();
        m_code = code;
    }
    EndDialog(kIdOk);
}

}  // namespace qv7
