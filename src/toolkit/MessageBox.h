// The message box, built from the template layout (SApplication::SetMsgBoxTemplate, normally
// "LAYOUT:XML_MSGBOX"; a plain built-in one when there is none). See FORMAT.md section 8 for
// the names it looks for. Texts are translated through the template's context ("messagebox").
// UI thread only; runs modally.
#pragma once

#include <QString>

class QWidget;

namespace qv7 {

class SHostWnd;

// Button sets (Windows values).
namespace mb {
inline constexpr unsigned kOk = 0;
inline constexpr unsigned kOkCancel = 1;
inline constexpr unsigned kAbortRetryIgnore = 2;
inline constexpr unsigned kYesNoCancel = 3;
inline constexpr unsigned kYesNo = 4;
inline constexpr unsigned kRetryCancel = 5;
}  // namespace mb

// Shows `text` with `caption` and the button set in the low 4 bits of `type`; returns the id of
// the pressed button (kIdOk, kIdCancel, ...). Closing the box counts as Cancel where the set has
// one, as OK for a lone OK button, as No for Yes/No. -1 when no box could be shown. `owner`
// null: the active window.
int SMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type);
int SMessageBox(SHostWnd* owner, const QString& text, const QString& caption, unsigned type);

}  // namespace qv7
