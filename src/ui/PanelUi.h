// What the effect panel shows the user and asks of them: message boxes, the name and hotkey
// dialogs, the open-file dialog, the tip and the effect menus. The panel reaches them only through
// IPanelUi, so its commands can be driven without modal windows; CPanelUi is the program's own.
// UI thread only. The dialogs and menus run modally and return when the user is done.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace qv7 {

class SHostWnd;
class SMenu;

class IPanelUi {
public:
    virtual ~IPanelUi() = default;

    // A message box with one OK button ("提示" or "错误" as caption), above `owner` (may be null).
    virtual void ShowMessage(SHostWnd* owner, const QString& text, const QString& caption) = 0;
    // A message box with Yes and No: true for Yes.
    virtual bool AskYesNo(SHostWnd* owner, const QString& text, const QString& caption) = 0;
    // SDlgInput with `title` (kRenameTitle, kAddCustomTitle): true with the accepted text after
    // OK, false when cancelled.
    virtual bool InputText(const QString& title, const QString& initial, int maxLength,
                           QString* text) = 0;
    // SInputHotKeyDlg: true with the chosen code after OK, false when cancelled. `refusal`
    // says why a code cannot be a hotkey on this desktop (empty: it can).
    virtual bool InputHotKey(uint32_t initial, uint32_t* code,
                             const std::function<QString(uint32_t)>& refusal) = 0;
    // The open-file dialog for one existing audio file: true with its full path.
    // It opens in `folder`.
    virtual bool ChooseAudioFile(QWidget* owner, const QString& folder, QString* path) = 0;
    // SEffectVolumeDlg for the effect `name` at `initial` percent; `tryIt` plays it at a volume.
    // True with the chosen volume after OK, false when cancelled.
    virtual bool InputEffectVolume(const QString& name, int initial,
                                   const std::function<void(int)>& tryIt, int* volume) = 0;
    // The tip bubble (ShowTip of ui/TipWnd.h).
    virtual void ShowTip(const QPoint& screen, const QString& text, int milliseconds) = 0;
    // Tracks `menu` at a screen point; the chosen command reaches `owner` as WM_COMMAND before
    // this returns.
    virtual void TrackMenu(SMenu& menu, const QPoint& screen, SHostWnd* owner) = 0;
    // The mouse pointer on screen.
    virtual QPoint CursorPos() = 0;
};

class CPanelUi : public IPanelUi {
public:
    void ShowMessage(SHostWnd* owner, const QString& text, const QString& caption) override;
    bool AskYesNo(SHostWnd* owner, const QString& text, const QString& caption) override;
    bool InputText(const QString& title, const QString& initial, int maxLength,
                   QString* text) override;
    bool InputHotKey(uint32_t initial, uint32_t* code,
                     const std::function<QString(uint32_t)>& refusal) override;
    bool ChooseAudioFile(QWidget* owner, const QString& folder, QString* path) override;
    bool InputEffectVolume(const QString& name, int initial, const std::function<void(int)>& tryIt,
                           int* volume) override;
    void ShowTip(const QPoint& screen, const QString& text, int milliseconds) override;
    void TrackMenu(SMenu& menu, const QPoint& screen, SHostWnd* owner) override;
    QPoint CursorPos() override;
};

// Title and filter of the open-file dialog, as the program writes them (translated when shown).
inline constexpr const char* kAudioDialogTitle = "请选择一个音频文件";
inline constexpr const char* kAudioFilterName = "音频文件(*.mp3 *.wav *.flac *.ogg *.opus)";

}  // namespace qv7
