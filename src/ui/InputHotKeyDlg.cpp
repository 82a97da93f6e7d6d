#include "ui/InputHotKeyDlg.h"

#include "toolkit/HotKeyCtrl.h"

namespace qv7 {

SInputHotKeyDlg::SInputHotKeyDlg(uint32_t code)
    : SOkDialog(QStringLiteral("LAYOUT:XML_HOTKEYDLG")), m_code(code) {}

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
        m_hotKeyText = m_hotKeyCtrl->HotKeyTextOf();
        m_code = (modifiers << 16) + (vk & 0xffff);
    }
    EndDialog(kIdOk);
}

}  // namespace qv7
