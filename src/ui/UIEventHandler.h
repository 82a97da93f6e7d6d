// CUIEventHandler: the effect panel of the main window.
//
// It builds the six pages of effect buttons from the catalog and the moodItemLayout attribute of
// the main layout, plays effects on clicks and global hotkeys, marks the button of the effect
// last started, stops on the stop button and (while hotkeys are on) on the space key, follows
// the volume slider and the hotkey switch, and carries out the commands of an effect's context
// menu: load into a card key, set, change or delete the hotkey, rename or delete a custom effect,
// the effect's own volume and the "Even loudness" switch, and the add button's "add a custom
// effect from an audio file".
//
// The main window (CMainDlg) owns one handler, constructed with its layout name, calls InitPanel
// from its initialisation, hands it every control event it does not handle itself (OnEvent) and
// the commands 100..103, 5222, 5223, 5230 to 5233 (OnCommand), runs the progress timer 1004 with
// Progress() and PlayingButton(), and calls Shutdown in its close handling before the window
// goes. The handler is the main loop's message filter from InitPanel to Shutdown. These public
// operations are the ones the main window's panel interface (IMainPanel of app) names.
//
// UI thread only. Every change of the custom list or the hotkeys is in the settings file when
// the command returns.
#pragma once

#include "library/EffectRecord.h"
#include "library/audio/SinkEvents.h"
#include "toolkit/Events.h"
#include "toolkit/MessageLoop.h"
#include "ui/InputText.h"
#include "ui/MoodItemLayout.h"
#include "ui/PanelUi.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CQv2Button;

namespace qv7 {

class CAppConfig;

class CAppContext;
class CHotKeys;
class SHostWnd;
class SProgress;
class STabCtrl;
class SWindow;

// Timer of the main window that moves the playing progress (every 300 ms).
inline constexpr int kProgressTimerId = 1004;
inline constexpr int kProgressTimerMs = 300;

// Commands of the effect menu (WM_COMMAND ids).
inline constexpr int kCmdLoadKeyA = 100;  // .. 103 for key D
inline constexpr int kCmdLoadKeyD = 103;
inline constexpr int kCmdSetHotKey = 5222;
inline constexpr int kCmdDeleteHotKey = 5223;
inline constexpr int kCmdRenameCustom = 5230;
inline constexpr int kCmdDeleteCustom = 5231;
inline constexpr int kCmdEffectVolume = 5232;  // "音量…": the effect's own volume
inline constexpr int kCmdEvenLoudness = 5233;  // "统一响度": the switch, checked when on
// Controls of the main layout whose events the panel handles, by id.
inline constexpr int kStopButtonId = 7101;
inline constexpr int kHotKeySwitchId = 7102;
inline constexpr int kVolumeSliderId = 3325;
inline constexpr int kRemoteSwitchId = 5103;
inline constexpr int kLanguageMenuCommand = 53;

// How long the "hotkey already in use" tip stays.
inline constexpr int kHotKeyUsedTipMs = 3000;

// Number of pages: host, MC, funny, human, life, custom.
inline constexpr int kPanelTabCount = 6;
inline constexpr int kCustomTab = 5;

// What a drop of files onto the board came to (AddDroppedFiles).
struct DropReport {
    int added = 0;
    QStringList present;     // already on the custom list
    QStringList unreadable;  // gone, not readable, a broken link, a path too long to keep
    QStringList notAudio;    // files that hold no audio the program plays
    QStringList noRoom;      // past the custom page's 1000 effects
};

class CDropTarget;
class CLoudnessMeter;

class CUIEventHandler : public IMessageFilter {
public:
    // Runs the load dialog (SendWindow) modally for `record` into card key 1..4. For a built-in
    // effect the WAVE resource has been found; it runs without owner. For a custom effect the
    // record's path is the MP3 file; it runs owned by the main window.
    using LoadDialogRunner = std::function<void(int key, const EffectRecord& record)>;

    // `layoutName`: the main window's layout ("LAYOUT:XML_MAINWND_ENGLISH").
    explicit CUIEventHandler(const QString& layoutName);
    // Shutdown, if the main window has not done it.
    ~CUIEventHandler() override;
    CUIEventHandler(const CUIEventHandler&) = delete;
    CUIEventHandler& operator=(const CUIEventHandler&) = delete;

    // Once, from the main window's initialisation; `context` and `hotkeys` outlive the handler.
    // Sets the device background, builds the page that shows, restores a running playing
    // progress, the hotkey switch and the volume slider, and installs the message filter.
    // Without a moodwnd in the window only the volume slider is set.
    void InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys);
    // Once, after the window's first frame (or at once when it starts hidden): builds the other
    // pages, starts measuring the custom effects not measured yet and registers the hotkeys when
    // they are on.
    void CompleteStart();
    // The main window's close handling, first step: the filter is removed and the hotkeys are
    // unregistered when they are on. Only when InitPanel found the panel; a second call does
    // nothing.
    void Shutdown();

    // The message filter: space (hotkeys on) stops playback; a hotkey message for 3600..6999
    // plays that effect. True when consumed.
    bool PreTranslateMessage(SMsg* msg) override;
    // A control event of the main window: clicks on effect buttons, the add and stop buttons,
    // the hotkey switch and the volume slider. True when handled.
    bool OnEvent(SEvent& evt);
    // Commands 100..103 (load into key A..D), 5222, 5223, 5230 to 5233; others are ignored.
    void OnCommand(int id);
    // A press of a global hotkey: plays the effect when the id is in 3600..6999.
    void OnHotKey(int effectId);

    // The button marked as playing, or null.
    CQv2Button* PlayingButton() const;
    // Takes the playing mark away (the progress timer at the end of an effect).
    void ClearPlayingButton();
    // The playing progress bar, or null.
    SProgress* Progress();

    // The main window's background for the device kind (2: "image_pro_bg").
    void ApplyDeviceSkin(int deviceKind);

    // Sets the hotkey labels under the buttons again from what the desktop bound.
    void RefreshHotKeyLabels();
    // Rebuilds the page of tab 0..5 from the catalog; clears the playing mark first. The first
    // 1000 items are there when it returns; the rest of a longer page, the add button and the
    // strip follow from the event loop while the window goes on (PageFilling).
    void RebuildTab(int tab);
    bool PageFilling(int tab) const;
    // As a click on the effect's button; true when the sound started. With `messageLater` a
    // failure's message box opens after this returns (a caller that must answer at once).
    bool PlayEffectById(int id, bool messageLater = false);
    // As the stop button.
    void StopPlaying();
    // The progress timer found the effect's time over.
    void PlayingEnded();
    // The id of the effect that sounds, -1 when none does.
    int PlayingEffectId() const;
    // Moves the volume slider (0..100) and saves the volume, as a drag of the slider does.
    void SetVolumeOfSlider(int volume);
    // Turns the hotkey switch, as a click on it does.
    void SetHotKeySwitch(bool on);

    // Told when an effect starts to sound and when it stops (stopped, replaced or over).
    using PlaybackListener = std::function<void(int id, bool started)>;
    void SetPlaybackListener(PlaybackListener listener) {
        m_playbackListener = std::move(listener);
    }
    // Told when the volume or the hotkey switch may have changed.
    void SetSettingsListener(std::function<void()> listener) {
        m_settingsListener = std::move(listener);
    }
    // Key 1..4 for the effect of the last menu.
    void LoadIntoKey(int key);
    void AddCustomEffectFromFile();
    // Files and folders (their files, one level deep) dropped onto the board: every audio file
    // not yet on the list becomes a custom effect named after its file title (cut to the name
    // limit at a word boundary), saved at once, and the custom page shows; the files refused
    // are told in one message at the end (after the drop event when `messageLater`).
    DropReport AddDroppedFiles(const QStringList& paths, bool messageLater = false);

    // Wiring: the load dialog of the loading subsystem, and (tests) another user interface.
    void SetLoadDialog(LoadDialogRunner runner) { m_runLoadDialog = std::move(runner); }
    // The system's output volume in percent for the question before a silent load: 0 when it is
    // muted, -1 when it cannot be read (then nothing is asked for its sake).
    void SetSystemVolumeReader(std::function<int()> reader) { m_systemVolume = std::move(reader); }

    // ---- feedback
    // A load of effect `effectId` into key 1..4 ended well: the key's new content is kept in the
    // settings (the program's own section), shown in the effect menu, and said in the caption's
    // notice line for a few seconds.
    void KeyLoaded(int effectId, int key);
    // "Button A — Cheering applause, 12:04" (translated); the bare key name when nothing is known.
    QString KeyContentText(int key) const;
    // Shows `text` in the caption's notice line for `ms`; an empty text clears it.
    void ShowNotice(const QString& text, int ms = kNoticeMs);
    QString NoticeText() const;
    // The connected mark beside the card's name follows the card (checked when connected).
    void UpdateCardMark();
    // After an effect started: from then on the player follows the server's sinks; once per run,
    // when it plays on the default output for want of the card's device, the user is told.
    void TellIfNotOnTheCard();
    // The sound server's outputs changed: the player follows the card's device.
    void OnSinksChanged();
    static constexpr int kNoticeMs = 5000;
    // Not owned; null goes back to the program's own.
    void SetUi(IPanelUi* ui) { m_ui = ui ? ui : m_ownUi.get(); }

    // State, as the commands see it.
    const MoodItemLayout& ItemLayout() const { return m_itemLayout; }
    int ContextId() const { return m_contextId; }
    int MenuEffectId() const { return m_menuEffectId; }
    const EffectRecord& CurrentEffect() const { return m_currentEffect; }
    int NameLimit() const { return m_nameLimit; }
    bool PanelFound() const { return !m_moodwnd.isNull(); }

private:
    void BuildPanel();
    void InstallDropTarget();
    // Measures the loudness of custom effects that have none stored, in the background.
    void MeasureLoudnessOfNew();
    // A page being filled: its first items at once, the rest of a long one from the event loop.
    struct PageFill {
        QPointer<SWindow> view;
        std::vector<EffectRecord> records;  // empty once the page is complete
        std::size_t next = 0;
        int column = 0;
        int firstId = 0;
        int addButtonId = 0;
        unsigned generation = 0;  // a newer fill of the tab drops the slices of an older one
    };
    void FillView(int tab, SWindow* view, std::vector<EffectRecord> records, int firstId,
                  int addButtonId);
    // Adds up to `maxItems` items (until `deadline`); the add button and the strip after the
    // last. True when the page is complete.
    bool FillSlice(PageFill& fill, std::size_t maxItems,
                   std::optional<std::chrono::steady_clock::time_point> deadline, bool deferred);
    void ScheduleFill(int tab);
    void RestorePlayingProgress();
    bool ShowEffectMenu(int id, const QPoint& clientPoint);
    // The stop button's menu: its hotkey set, changed or deleted as an effect's.
    bool ShowStopMenu(const QPoint& clientPoint);
    void SetHotKeyCommand();
    void DeleteHotKeyCommand();
    void RenameCustomCommand();
    void DeleteCustomCommand();
    void EffectVolumeCommand();
    void EvenLoudnessCommand();
    void ShowLanguageMenu();
    void ShowHotKeyTip(int id, const QString& text);
    void ShowMessage(const QString& text, const QString& caption);
    // Before a load at volume 0 (the slider, or the system's output muted or at 0): true when
    // the user still wants it.
    bool SilentLoadConfirmed();
    void NoteStopped();
    void NoteSettingsChanged();
    int CurrentTab() const;
    bool IsOwnWindow(const SEvent& evt) const;

    CAppConfig& Config() const;

    QPointer<SHostWnd> m_mainWindow;
    CAppContext* m_context = nullptr;
    CHotKeys* m_hotkeys = nullptr;
    int m_contextId = 0;
    QString m_layoutName;
    MoodItemLayout m_itemLayout;
    int m_menuEffectId = 0;
    EffectRecord m_currentEffect{};
    int m_nameLimit = kNameLimitEnglish;
    QPointer<SWindow> m_moodwnd;
    QPointer<SProgress> m_progress;
    QPointer<CQv2Button> m_playingButton;
    QPointer<STabCtrl> m_tabCtrl;
    QPointer<SWindow> m_mainWnd;
    QPointer<CDropTarget> m_dropTarget;
    std::unique_ptr<CLoudnessMeter> m_loudnessMeter;
    bool m_started = false;    // InitPanel found the panel and Shutdown has not run
    bool m_completed = false;  // CompleteStart ran

    std::array<PageFill, kPanelTabCount> m_fills;
    // The context of pending slices: they go with the handler.
    std::unique_ptr<QObject> m_fillGuard = std::make_unique<QObject>();

    std::unique_ptr<IPanelUi> m_ownUi;
    IPanelUi* m_ui;
    LoadDialogRunner m_runLoadDialog;
    PlaybackListener m_playbackListener;
    std::function<void()> m_settingsListener;
    // The effect whose sound was started last, until it stops; -1 for none.
    int m_soundingId = -1;
    std::function<int()> m_systemVolume;
    QPointer<SWindow> m_notice;
    QPointer<SWindow> m_cardMark;
    int m_cardMarkState = -1;  // -1 not yet shown, 0 not connected, 1 connected
    std::unique_ptr<QTimer> m_noticeTimer;
    std::unique_ptr<CSinkEvents> m_sinkEvents;
    bool m_toldNotOnTheCard = false;
    std::unique_ptr<QTimer> m_cardTimer;
};

}  // namespace qv7
