// What the effect panel does when it is used: playing, stopping, the switch and the slider, the
// effect menu and its commands, adding a custom effect.
#include "ui/UIEventHandler.h"

#include "ui/StartFolder.h"

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/ICommDeviceMgmt.h"
#include "app/AppContext.h"
#include "common/Log.h"
#include "controls/CQv2Button.h"
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "library/EffectSettings.h"
#include "library/hotkeys/HotKeys.h"
#include "library/playback/EffectPlayback.h"
#include "library/playback/PlaybackMessages.h"
#include "library/playback/WaveResources.h"
#include "loading/CardImage.h"
#include "toolkit/Button.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Menu.h"
#include "toolkit/Progress.h"
#include "toolkit/VirtualKeys.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace qv7 {
namespace {

// These are UTF-8 char literals, so each use has to convert them with QString::fromUtf8.
constexpr const char* kCaptionPrompt = "提示";
constexpr const char* kCaptionError = "错误";

// Both ends belong to the range. An effect's id is also the id of its button and of its hotkey, so
// this one test serves button events, hotkey messages and menu commands.
bool IsEffectId(int id) {
    return id >= kFirstHotKeyEffectId && id <= kLastHotKeyEffectId;
}

// The stop hotkey's tip is placed at the control of its id.
static_assert(kStopHotKeyId == kStopButtonId);

// The ids whose hotkey the menu's hotkey commands set and delete: the effects and the stop button.
bool HasHotKeyCommands(int id) {
    return IsEffectId(id) || id == kStopHotKeyId;
}

// Code that turns an id into an index by subtracting kCustomFirstId checks this first, so the
// index cannot be negative.
bool IsCustomId(int id) {
    return id >= kCustomFirstId && id <= kCustomLastId;
}

// While it lives, the desktop holds none of the hotkeys (when they are on), so the map can change
// and the dialog can see every key; afterwards the hotkeys of the map are registered again.
class HotKeysGivenBack {
public:
    // The switch is read once and remembered, so the destructor registers again exactly when the
    // constructor unregistered.
    explicit HotKeysGivenBack(CHotKeys& hotkeys)
        : m_hotkeys(hotkeys), m_enabled(hotkeys.HotKeysEnabled()) {
        if (m_enabled) {
            m_hotkeys.UnregisterAllHotKeys();
        }
    }
    // Being a destructor, this also runs on early returns, such as a cancelled hotkey dialog or a
    // key already in use.
    ~HotKeysGivenBack() {
        if (m_enabled) {
            m_hotkeys.RegisterAllHotKeys();
        }
    }
    // A copy would register the hotkeys a second time when it went out of scope.
    HotKeysGivenBack(const HotKeysGivenBack&) = delete;
    HotKeysGivenBack& operator=(const HotKeysGivenBack&) = delete;

private:
    CHotKeys& m_hotkeys;
    const bool m_enabled;
};

EffectRecord LookupRecord(const CAppConfig& config, int id) {
    // Zeroed first, because the lookup's result is not looked at: fields it does not fill stay
    // empty.
    EffectRecord record{};
    config.LookupEffect(id, record);
    return record;
}

// Compares content, since m_currentEffect is a copy of a record and carries no id from this panel.
// Because the name counts, a rename has to be carried over into that copy.
bool SameEffect(const EffectRecord& a, const EffectRecord& b) {
    return EffectName(a) == EffectName(b) && EffectPath(a) == EffectPath(b);
}

}  // namespace

// True means the message is used up and goes no further. Space stops the playback and hotkey
// messages play or stop; everything else is passed on.
bool CUIEventHandler::PreTranslateMessage(SMsg* msg) {
    if (!m_context || !msg) {
        return false;
    }
    // A button that visibly has the keyboard's focus takes Space itself: it plays that effect.
    QWidget* window = m_mainWindow ? m_mainWindow->Widget() : nullptr;
    const auto* focused = qobject_cast<SButton*>(window ? window->focusWidget() : nullptr);
    // Space acts only while the hotkeys are switched on and only for the main window or a message
    // without a window, so a Space typed into another window reaches that window.
    if (msg->message == wm::kKeyDown && msg->wParam == static_cast<quintptr>(vk::kSpace) &&
        m_hotkeys->HotKeysEnabled() && (msg->hwnd.isNull() || msg->hwnd == m_mainWindow) &&
        !(focused && focused->FocusVisible())) {
        StopPlaying();
        return true;
    }
    if (msg->message == wm::kHotKey) {
        // The hotkey's id is taken from the low 16 bits of wParam.
        const int id = static_cast<int>(msg->wParam & 0xffff);
        if (IsEffectId(id)) {
            PlayEffectById(id);
            return true;
        }
        if (id == kStopHotKeyId) {
            StopPlaying();
            return true;
        }
    }
    return false;
}

// The same choice as for a hotkey message, for callers that already have the id.
void CUIEventHandler::OnHotKey(int effectId) {
    if (m_context && IsEffectId(effectId)) {
        PlayEffectById(effectId);
    } else if (m_context && effectId == kStopHotKeyId) {
        StopPlaying();
    }
}

// An event without a sender, or one from another host window, does not count as the panel's, so
// equal control ids elsewhere cannot trigger its commands.
bool CUIEventHandler::IsOwnWindow(const SEvent& evt) const {
    SWindow* sender = evt.SenderWindow();
    return sender && m_mainWindow && sender->GetHostWnd() == m_mainWindow;
}

// Dispatches by the sender's control id. The result tells whether the event was handled; unknown
// senders give false so that others may take it.
bool CUIEventHandler::OnEvent(SEvent& evt) {
    if (!m_context || !IsOwnWindow(evt)) {
        return false;
    }
    const int sender = evt.IdFrom();
    switch (evt.Id()) {
        case kEvtCmd:
            if (IsEffectId(sender)) {
                PlayEffectById(sender);
            } else if (sender == kAddEffectButtonId) {
                AddCustomEffectFromFile();
            } else if (sender == kStopButtonId) {
                StopPlaying();
            } else if (sender == kLanguageMenuCommand) {
                ShowLanguageMenu();
            } else {
                return false;
            }
            return true;
        case kEvtStateChanged: {
            const auto& changed = static_cast<const EventStateChanged&>(evt);
            // State events come for other changes than the check mark too; those must not touch
            // the switches.
            if (!changed.CheckedChanged()) {
                return false;
            }
            const bool checked = (changed.newState & kStateChecked) != 0;
            if (sender == kHotKeySwitchId) {
                // The switch is set before the labels are refreshed, because the labels show
                // whether the hotkeys work.
                m_hotkeys->SetHotKeyEnabled(checked ? 1 : 0);
                RefreshHotKeyLabels();
                NoteSettingsChanged();
                return true;
            }
            if (sender == kRemoteSwitchId) {
                // Without a device manager nothing is sent, but the event still counts as handled.
                if (m_context->deviceManager) {
                    SendRemoteSwitch(*m_context->deviceManager, checked);
                }
                return true;
            }
            return false;
        }
        case kEvtSliderPos:
            if (sender == kVolumeSliderId) {
                Config().SetVolume(static_cast<const EventSliderPos&>(evt).pos);
                NoteSettingsChanged();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Starts an effect and moves all the panel's bookkeeping to it: the old button loses its mark, the
// old sound is reported as ended, then the new effect is started, remembered and marked. Returns
// whether it really started. With `messageLater` a failure message is shown only after this call
// has returned.
bool CUIEventHandler::PlayEffectById(int id, bool messageLater) {
    if (!m_context) {
        return false;
    }
    if (CQv2Button* button = m_playingButton.data()) {
        button->m_bPlaying = 0;
        button->update();
    }
    // Whatever sounded is cut off by the new start, also when that start fails.
    NoteStopped();
    const EffectRecord record = LookupRecord(Config(), id);
    PlaybackMessage message = PlaybackMessage::None;
    const bool played = PlayEffectRecord(Config(), record, &message, EffectGain(Config(), record));
    // The progress timer runs only for a sound that started; a failed start sets none.
    if (played && m_mainWindow) {
        m_mainWindow->SetTimer(kProgressTimerId, kProgressTimerMs);
        TellIfNotOnTheCard();
    }
    // Kept as a copy also after a failed start. Renaming and deleting compare against it to know
    // whether they concern this effect.
    m_currentEffect = record;
    // A failed effect is marked too; the mark goes with the next start or a rebuild.
    m_playingButton = m_mainWindow ? m_mainWindow->FindChildByID2<CQv2Button>(id) : nullptr;
    if (CQv2Button* button = m_playingButton.data()) {
        button->m_bPlaying = 1;
        button->update();
    }
    if (played) {
        // Set before the listener is called, so a listener that asks what is playing gets the new
        // id. Going from effect 5 to 7, it hears (5, false) and then (7, true).
        m_soundingId = id;
        if (m_playbackListener) {
            m_playbackListener(id, true);
        }
    }
    if (!played && message != PlaybackMessage::None) {
        const QString text = PlaybackMessageText(message);
        if (messageLater && m_mainWindow) {
            IPanelUi* ui = m_ui;
            // A timer of 0 ms runs once control is back in the event loop. The main window is the
            // context object, so Qt drops the call if the window is destroyed first; the text is
            // captured by value because the local is gone by then.
            QTimer::singleShot(0, m_mainWindow.data(), [ui, text] {
                ui->ShowMessage(nullptr, text, QString::fromUtf8(kPlaybackMessageCaption));
            });
        } else {
            m_ui->ShowMessage(nullptr, text, QString::fromUtf8(kPlaybackMessageCaption));
        }
    }
    return played;
}

// Ends the sound and reports it. m_currentEffect is kept, so the last effect is still known to
// rename and delete.
void CUIEventHandler::StopPlaying() {
    StopPlayback(Config());
    NoteStopped();
}

// For a sound that is already over: only the bookkeeping is done and StopPlayback is not called.
void CUIEventHandler::PlayingEnded() {
    NoteStopped();
}

void CUIEventHandler::NoteStopped() {
    const int id = m_soundingId;
    // Cleared before the listener runs, so a listener that calls back finds nothing sounding. A
    // second call finds -1 and reports nothing, which gives one end for each start.
    m_soundingId = -1;
    if (id >= 0 && m_playbackListener) {
        m_playbackListener(id, false);
    }
}

int CUIEventHandler::PlayingEffectId() const {
    // Both must agree: an id left in m_soundingId does not count once playingLength is 0.
    return m_context && m_context->settings.playingLength != 0 ? m_soundingId : -1;
}

void CUIEventHandler::SetVolumeOfSlider(int volume) {
    if (!m_context || !m_mainWindow) {
        return;
    }
    if (SProgress* slider =
            m_mainWindow->FindChildByName2<SProgress>(QStringLiteral("slider_mood_volume"))) {
        slider->SetValue(volume);
    }
    // Stored here as well, so the volume is kept even when the layout has no such slider.
    Config().SetVolume(volume);
    NoteSettingsChanged();
}

void CUIEventHandler::SetHotKeySwitch(bool on) {
    if (!m_context) {
        return;
    }
    SWindow* check =
        m_moodwnd ? m_moodwnd->FindChildByName(QStringLiteral("chk_enable_hotkey")) : nullptr;
    // The check box is changed only when it differs from `on`, since only a real change brings the
    // event that does the work. With no box, or one that already agrees, the setting is made
    // directly.
    if (check && check->IsChecked() != on) {
        // Its state-changed event does what a click does: registrations and the setting.
        check->SetCheck(on);
    } else {
        m_hotkeys->SetHotKeyEnabled(on ? 1 : 0);
        NoteSettingsChanged();
    }
}

void CUIEventHandler::NoteSettingsChanged() {
    if (m_settingsListener) {
        m_settingsListener();
    }
}

// Builds the menu to suit the effect and shows it. The menu's commands find their effect in
// m_contextId, which is valid only until TrackMenu returns, so they have to be delivered while it
// runs. Returns true for an id that is no effect too, without showing a menu.
bool CUIEventHandler::ShowEffectMenu(int id, const QPoint& clientPoint) {
    if (!m_context || !m_mainWindow) {
        return false;
    }
    m_contextId = id;
    // Unlike m_contextId this is not reset afterwards; LoadIntoKey reads it.
    m_menuEffectId = id;
    const QPoint screen = m_mainWindow->ClientToScreen(clientPoint);
    if (IsEffectId(id)) {
        const EffectRecord record = LookupRecord(Config(), id);
        const bool hasHotKey = m_hotkeys->GetHotKey(id) != 0;
        const bool pro = m_context->deviceKind == 2;
        // The resource name is put together from two choices: with a hotkey set and deviceKind 2
        // it is "smenu:menu_mood_hotkey2_pro".
        QString name = hasHotKey ? QStringLiteral("smenu:menu_mood_hotkey2")
                                 : QStringLiteral("smenu:menu_mood_hotkey");
        if (pro) {
            name += QStringLiteral("_pro");
        }
        SMenu menu;
        menu.LoadMenu(name);
        for (int key = 1; key <= 4; ++key) {
            // Keys 1 to 4 map to kCmdLoadKeyA to kCmdLoadKeyD, so those four command ids must stay
            // consecutive. OnCommand does the reverse.
            menu.SetMenuItemText(kCmdLoadKeyA + key - 1, KeyContentText(key));
        }
        // Built-in effects get no rename or delete entry. Each insertion uses the current item
        // count as its position, so entries are appended in the order written here.
        if (record.kind != kEffectBuiltin) {
            menu.InsertMenu(menu.GetMenuItemCount(), mf::kByPosition | mf::kString,
                            kCmdRenameCustom, QStringLiteral("重命名"));
            menu.InsertMenu(menu.GetMenuItemCount(), mf::kByPosition | mf::kString,
                            kCmdDeleteCustom, QStringLiteral("删除文件"));
        }
        menu.InsertMenu(menu.GetMenuItemCount(), mf::kByPosition | mf::kString, kCmdEffectVolume,
                        QStringLiteral("音量…"));
        menu.InsertMenu(menu.GetMenuItemCount(), mf::kByPosition | mf::kString, kCmdEvenLoudness,
                        QStringLiteral("统一响度"));
        // Only possible after the insertion above, since the entry is found by its command id.
        menu.CheckMenuItem(kCmdEvenLoudness, Config().EvenLoudness());
        m_ui->TrackMenu(menu, screen, m_mainWindow);
    }
    m_contextId = 0;
    return true;
}

bool CUIEventHandler::ShowStopMenu(const QPoint& clientPoint) {
    if (!m_context || !m_mainWindow) {
        return false;
    }
    // The stop button uses the same set and delete commands as the effects, told apart by this id
    // alone. m_menuEffectId is left as it is, because this is no effect to load into a key.
    m_contextId = kStopHotKeyId;
    SMenu menu;
    if (menu.LoadMenu(m_hotkeys->GetHotKey(kStopHotKeyId) != 0
                          ? QStringLiteral("smenu:menu_stop_hotkey2")
                          : QStringLiteral("smenu:menu_stop_hotkey"))) {
        m_ui->TrackMenu(menu, m_mainWindow->ClientToScreen(clientPoint), m_mainWindow);
    }
    m_contextId = 0;
    return true;
}

void CUIEventHandler::ShowLanguageMenu() {
    SMenu menu;
    if (menu.LoadMenu(QStringLiteral("smenu:menu_main"))) {
        m_ui->TrackMenu(menu, m_ui->CursorPos(), m_mainWindow);
    }
}

void CUIEventHandler::OnCommand(int id) {
    if (!m_context) {
        return;
    }
    if (id >= kCmdLoadKeyA && id <= kCmdLoadKeyD) {
        // Turns the command id back into a key number: kCmdLoadKeyA gives 1, kCmdLoadKeyD gives 4.
        LoadIntoKey(id - kCmdLoadKeyA + 1);
        return;
    }
    switch (id) {
        case kCmdSetHotKey:
            SetHotKeyCommand();
            break;
        case kCmdDeleteHotKey:
            DeleteHotKeyCommand();
            break;
        case kCmdRenameCustom:
            RenameCustomCommand();
            break;
        case kCmdDeleteCustom:
            DeleteCustomCommand();
            break;
        case kCmdEffectVolume:
            EffectVolumeCommand();
            break;
        case kCmdEvenLoudness:
            EvenLoudnessCommand();
            break;
        default:
            break;
    }
}

// Hands the effect to the load dialog after a chain of checks, each of which ends the command.
// Connection and sound resource come before the question about a silent load, so the user is asked
// only when loading could go ahead.
void CUIEventHandler::LoadIntoKey(int key) {
    if (!m_context) {
        return;
    }
    if (!m_context->deviceManager || !m_context->deviceManager->IsConnected()) {
        ShowMessage(QStringLiteral("未连接设备"), QString::fromUtf8(kCaptionPrompt));
        return;
    }
    const EffectRecord record = LookupRecord(Config(), m_menuEffectId);
    // Only a built-in effect is looked up among the wave resources; a custom one has a file path
    // instead.
    if (record.kind == kEffectBuiltin && FindWaveResource(Config(), EffectPath(record)).empty()) {
        ShowMessage(QStringLiteral("未找到声音资源"), QString::fromUtf8(kCaptionError));
        return;
    }
    if (!m_runLoadDialog) {
        VQ_LOG("no load dialog is wired: effect %d not loaded into key %d", m_menuEffectId, key);
        return;
    }
    if (!SilentLoadConfirmed()) {
        VQ_LOG("effect %d not loaded into key %d: the volume is 0", m_menuEffectId, key);
        return;
    }
    m_runLoadDialog(key, record);
}

void CUIEventHandler::SetHotKeyCommand() {
    // Copied first, so the whole command works on one id even if m_contextId changes while the
    // dialog is open.
    const int id = m_contextId;
    if (!HasHotKeyCommands(id)) {
        return;
    }
    {
        // Given back while the dialog runs, so that it can capture any key, one in use included.
        const HotKeysGivenBack givenBack(*m_hotkeys);
        uint32_t code = 0;
        const auto refusal = [this](uint32_t candidate) {
            return HotKeyRefusalText(m_hotkeys->RefusalOf(candidate));
        };
        // A cancelled dialog returns here with the map unchanged, and givenBack registers the old
        // hotkeys again.
        if (!m_ui->InputHotKey(m_hotkeys->GetHotKey(id), &code, refusal)) {
            return;
        }
        if (m_hotkeys->IsHotKeyUsed(code, id)) {
            // The stop button is named as the holder only when an effect wanted its key; otherwise
            // the text speaks of another effect.
            ShowHotKeyTip(id, id != kStopHotKeyId && m_hotkeys->IsStopHotKey(code)
                                  ? QStringLiteral("热键已经被停止按钮占用，设置热键失败！")
                                  : QStringLiteral("热键已经被其他特效占用，设置热键失败！"));
            return;
        }
        // Changed while nothing is registered; the end of this block then registers the new map.
        // Code 0 from an emptied dialog removes the hotkey.
        m_hotkeys->SetHotKey(id, code);
    }
    // Once the keys are taken again, so that the labels say how that went.
    RebuildTab(CurrentTab());
}

void CUIEventHandler::DeleteHotKeyCommand() {
    const int id = m_contextId;
    if (!HasHotKeyCommands(id)) {
        return;
    }
    {
        const HotKeysGivenBack givenBack(*m_hotkeys);
        // Removes the entry and saves, or does nothing when the effect has no hotkey.
        m_hotkeys->SetHotKey(id, 0);
    }
    // Outside the block on purpose: the remaining hotkeys are registered again before the labels
    // are rebuilt.
    RebuildTab(CurrentTab());
}

// Both the id range and the record's kind are checked, since an id in the custom range may have no
// custom effect behind it. A cancelled dialog changes nothing.
void CUIEventHandler::RenameCustomCommand() {
    const int id = m_contextId;
    if (!IsCustomId(id)) {
        return;
    }
    const EffectRecord record = LookupRecord(Config(), id);
    if (record.kind != kEffectCustom) {
        return;
    }
    QString name;
    if (!m_ui->InputText(QString::fromUtf8(kRenameTitle), EffectName(record), m_nameLimit, &name)) {
        return;
    }
    name = name.trimmed();
    // The configuration counts custom effects from 0, so the id kCustomFirstId is index 0.
    Config().RenameCustomEffect(id - kCustomFirstId, name);
    // The effect keeps being the one that plays, so deleting it later still stops it.
    if (SameEffect(record, m_currentEffect)) {
        SetEffectName(m_currentEffect, name);
    }
    RebuildTab(kCustomTab);
}

void CUIEventHandler::DeleteCustomCommand() {
    const int id = m_contextId;
    if (!IsCustomId(id)) {
        return;
    }
    const EffectRecord record = LookupRecord(Config(), id);
    // Compared and stopped before the removal, while the id still leads to this record. Clearing
    // m_currentEffect keeps a later effect of the same name and path from being taken for the one
    // playing.
    if (record.kind == kEffectCustom && SameEffect(record, m_currentEffect)) {
        StopPlaying();
        m_currentEffect = EffectRecord{};
    }
    // The MP3 file itself stays where it is.
    Config().RemoveCustomEffect(id - kCustomFirstId);
    RebuildTab(kCustomTab);
}

void CUIEventHandler::EffectVolumeCommand() {
    const int id = m_contextId;
    if (!IsEffectId(id)) {
        return;
    }
    const EffectRecord record = LookupRecord(Config(), id);
    // The volume is stored under this key rather than under the id; a record without a key has
    // nowhere to store it.
    const QString key = EffectKey(record);
    if (key.isEmpty()) {
        return;
    }
    // The try button plays the effect as it would sound at the slider's volume.
    const auto tryIt = [this, record](int volume) {
        PlaybackMessage message = PlaybackMessage::None;
        // Plays past PlayEffectById, so a trial moves no button mark, calls no listener and leaves
        // m_currentEffect alone. EffectGainAt takes the slider's volume where normal playing uses
        // EffectGain.
        if (!PlayEffectRecord(Config(), record, &message, EffectGainAt(Config(), record, volume)) &&
            message != PlaybackMessage::None) {
            m_ui->ShowMessage(nullptr, PlaybackMessageText(message),
                              QString::fromUtf8(kPlaybackMessageCaption));
        }
    };
    int volume = 0;
    // The dialog starts from the stored volume. Only OK stores a new one, so trials leave no trace
    // in the settings when the user cancels.
    if (m_ui->InputEffectVolume(EffectName(record), Config().SettingsOf(key).volume, tryIt,
                                &volume)) {
        Config().SetEffectVolume(key, volume);
    }
}

void CUIEventHandler::EvenLoudnessCommand() {
    // A plain toggle for all effects; the menu reads the setting again each time it is built, so
    // its check mark follows.
    Config().SetEvenLoudness(!Config().EvenLoudness());
}

// Adds an audio file as a custom effect. Path length, duplicates and the file's content are
// checked before the name is asked for, so nobody types a name for a file that is then refused.
void CUIEventHandler::AddCustomEffectFromFile() {
    if (!m_context) {
        return;
    }
    QString path;
    const QString folder = AddDialogStartFolder(Config().OwnValue(kLastAddFolderKey));
    if (!m_ui->ChooseAudioFile(QApplication::activeWindow(), folder, &path)) {
        return;
    }
    // Where the user looked last, whatever comes of this file.
    Config().StoreOwnValue(kLastAddFolderKey, QFileInfo(path).absolutePath());
    const QString title = FileTitleOf(path);
    EffectRecord probe{};
    probe.kind = kEffectCustom;
    // The probe takes the file's title cut to the name limit: with a limit of 5, "Explosion"
    // becomes "Explo". It serves only for the checks; the stored record is made later with the
    // name the user chose.
    SetEffectName(probe, QStringView(title).left(m_nameLimit));
    if (!SetEffectPath(probe, path)) {
        VQ_LOG("custom effect not added: the path \"%s\" is longer than %d units",
               qUtf8Printable(path), kEffectPathUnits - 1);
        ShowMessage(QStringLiteral("添加自定义特效失败！"), QString::fromUtf8(kCaptionPrompt));
        return;
    }
    if (Config().IsCustomEffectPresent(probe)) {
        ShowMessage(QStringLiteral("自定义特效已经存在"), QString::fromUtf8(kCaptionPrompt));
        return;
    }
    // Told now rather than at the first play or load: a file of no audio is never added.
    AudioFileKind kind = AudioFileKind::Mp3;
    // `why` exists only within this if and goes to the log, while the user gets the general
    // message for an invalid file.
    if (QString why; !ProbeAudioFile(path, &kind, &why)) {
        VQ_LOG("custom effect not added: %s", qUtf8Printable(why));
        ShowMessage(PlaybackMessageText(PlaybackMessage::FileOrDeviceInvalid),
                    QString::fromUtf8(kCaptionPrompt));
        return;
    }
    QString name;
    // The uncut title is offered as the starting text, with the limit passed along for the dialog
    // to apply.
    if (!m_ui->InputText(QString::fromUtf8(kAddCustomTitle), title, m_nameLimit, &name)) {
        return;
    }
    const EffectRecord record = MakeEffectRecord(kEffectCustom, name, path);
    // Adding can still fail after all the checks, so the result decides whether the tab is
    // rebuilt.
    if (!Config().AddCustomEffect(record)) {
        ShowMessage(QStringLiteral("添加自定义特效失败！"), QString::fromUtf8(kCaptionPrompt));
        return;
    }
    // Runs only once the effect is in the configuration. The rebuild then creates its button.
    MeasureLoudnessOfNew();
    RebuildTab(CurrentTab());
}

// Places the tip at the middle of the control's top edge; for a button 80 wide that is 40 from its
// left. If the window has no control with this id, the tip appears at the cursor.
void CUIEventHandler::ShowHotKeyTip(int id, const QString& text) {
    QPoint at;
    if (SWindow* button = m_mainWindow ? m_mainWindow->FindChildByID(id) : nullptr) {
        at = button->mapToGlobal(QPoint(button->width() / 2, 0));
    } else {
        at = m_ui->CursorPos();
    }
    m_ui->ShowTip(at, text, kHotKeyUsedTipMs);
}

void CUIEventHandler::ShowMessage(const QString& text, const QString& caption) {
    m_ui->ShowMessage(m_mainWindow, text, caption);
}

}  // namespace qv7
