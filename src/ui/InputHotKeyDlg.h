// SInputHotKeyDlg: the dialog that captures an effect's hotkey (LAYOUT:XML_HOTKEYDLG).
//
// It opens showing the initial code in the capture control txt_hotkey_input. OK takes what the
// control holds: the code (virtual key in the low 16 bits, modifiers 1 Alt, 2 Ctrl, 4 Shift in the
// high 16 bits; 0 when the control is empty, which removes the effect's hotkey) and its text.
// A key that the desktop's hotkeys cannot take (the refusal check says why) is refused on OK with
// a tip beside the control, and the dialog stays open.
// Run modally on the UI thread; the object lives on the caller's stack.
#pragma once

#include "ui/OkDialog.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace qv7 {

class SHotKeyCtrl;

class SInputHotKeyDlg : public SOkDialog {
    Q_OBJECT

public:
    // Why a code cannot be a hotkey here; an empty text accepts it.
    using RefusalCheck = std::function<QString(uint32_t code)>;

    explicit SInputHotKeyDlg(uint32_t code, RefusalCheck refusal = nullptr);

    // After kIdOk: the chosen code and its text ("Ctrl+F5"; empty for no key).
    uint32_t Code() const { return m_code; }
    const QString& HotKeyText() const { return m_hotKeyText; }

protected:
    bool OnInitDialog() override;
    void OnOk() override;

private:
    // Empty in this program, so the layout's caption stays.
    QString m_title;
    QString m_hotKeyText;
    SHotKeyCtrl* m_hotKeyCtrl = nullptr;
    uint32_t m_code;
    RefusalCheck m_refusal;
};

// How long the refusal tip stays.
inline constexpr int kHotKeyRefusalTipMs = 4000;

}  // namespace qv7
