// Modal dialogs built from a layout. DoModal runs a message loop of its own until EndDialog.
// UI thread only.
#pragma once

#include "toolkit/HostWnd.h"

namespace qv7 {

// Dialog results (Windows values).
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class SHostDialog : public SHostWnd {
    Q_OBJECT

public:
    explicit SHostDialog(const QString& layoutName = QString());
    ~SHostDialog() override;

    // Creates the window (unless it exists), shows it modal above `owner` (null: the active
    // window) and returns the code given to EndDialog; -1 when the window cannot be created.
    // The window is destroyed before it returns.
    int DoModal(QWidget* owner = nullptr);
    // Ends the modal loop with `code`. Called before the loop runs (from the init handler),
    // DoModal returns `code` without showing the window.
    void EndDialog(int code);
    bool IsModal() const { return m_inModal; }

protected:
    // The close message ends the dialog with kIdCancel.
    void OnClose() override;
    // Commands kIdOk and kIdCancel end the dialog with that code.
    void OnCommand(int id, int code) override;
    // A command event of a control with id kIdOk or kIdCancel (or named btnOK, btnCancel,
    // btn_close) ends the dialog.
    bool OnEvent(SEvent& evt) override;
    // Enter (no control took it) is the OK command, Escape the close message; so a dialog that
    // checks its OK or refuses to close does so for the keys too.
    bool OnUnhandledKey(int qtKey, Qt::KeyboardModifiers modifiers) override;

private:
    SMessageLoop* m_loop = nullptr;
    bool m_inModal = false;
    bool m_ended = false;
    int m_result = kIdCancel;
};

}  // namespace qv7
