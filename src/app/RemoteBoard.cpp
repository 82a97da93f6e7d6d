/*
 * Answers requests from outside the window by passing them to the handler of the current main
 * window's effect panel. The panel is looked up afresh through Panel() for each request, so no
 * panel pointer outlives its window; without a panel, actions do nothing and queries give an empty
 * or default answer. Volume and the hotkey switch are read straight from the settings and need no
 * window. Attach links the handler's notices to listener_ and Detach cuts them. StartLoad answers
 * at once and loads later from the event loop, with loadPending_ keeping a second load out
 * meanwhile.
 */
#include "app/RemoteBoard.h"

#include "HidDevice/ICommDeviceMgmt.h"
#include "app/AppContext.h"
#include "app/EffectPanel.h"
#include "app/MainDlg.h"
#include "common/Log.h"
#include "library/EffectCatalog.h"
#include "loading/LoadFlowMessages.h"
#include "toolkit/Application.h"

#include <QPointer>
#include <QTimer>

namespace qv7 {
namespace {

QString Translated(const QString& text) {
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(text, QString()) : text;
}

}  // namespace

CRemoteBoard::CRemoteBoard(CAppContext& context, std::function<CMainDlg*()> window)
    : context_(context), window_(std::move(window)) {}

// Null between runs, after the window is destroyed, for a panel of another class, and while the
// handler reports no panel found.
CEffectPanel* CRemoteBoard::Panel() const {
    CMainDlg* window = window_ ? window_() : nullptr;
    if (!window || !window->IsWindow()) {
        return nullptr;
    }
    auto* panel = dynamic_cast<CEffectPanel*>(window->Panel());
    return panel && panel->Handler().PanelFound() ? panel : nullptr;
}

void CRemoteBoard::Attach() {
    if (CEffectPanel* panel = Panel()) {
        panel->Handler().SetPlaybackListener([this](int id, bool started) {
            // The callback is picked when the notice arrives, so one put into listener_ after
            // Attach is still called.
            const auto& tell = started ? listener_.playbackStarted : listener_.playbackStopped;
            if (tell) {
                tell(id);
            }
        });
        panel->Handler().SetSettingsListener([this] {
            if (listener_.settingsChanged) {
                listener_.settingsChanged();
            }
        });
    }
}

void CRemoteBoard::Detach() {
    if (CEffectPanel* panel = Panel()) {
        panel->Handler().SetPlaybackListener({});
        panel->Handler().SetSettingsListener({});
    }
}

bool CRemoteBoard::Ready() const {
    return Panel() != nullptr;
}

bool CRemoteBoard::DialogOpen() const {
    SApplication* app = SApplication::Instance();
    // A modal dialog runs a loop of its own, so a current loop other than the main one means that
    // a dialog is open.
    return app && &app->CurrentLoop() != &app->MainLoop();
}

std::vector<BoardEffect> CRemoteBoard::Effects() const {
    std::vector<BoardEffect> effects;
    CEffectPanel* panel = Panel();
    if (!panel) {
        return effects;
    }
    // Panel() was not null, so window_() gives a window here.
    const CHotKeys& hotkeys = static_cast<CMainDlg*>(window_())->HotKeys();
    for (const EffectGroup& group : kBuiltinGroups) {
        const QString tab = Translated(QString::fromUtf16(group.title));
        for (int i = 0; i < group.count; ++i) {
            // i counts within the group: with first 10 and firstId 200, i = 3 takes catalogue
            // entry 13 and gives it id 203.
            const BuiltinEffect& effect = kBuiltinEffects[group.first + i];
            const int id = group.firstId + i;
            effects.push_back({id, tab, Translated(QString::fromUtf16(effect.name)),
                               QString::fromLatin1(effect.resource), hotkeys.LabelOf(id).text});
        }
    }
    const QString customTab = Translated(QString::fromUtf16(kCustomTabTitle));
    const std::vector<EffectRecord>& custom = context_.settings.CustomList();
    // Custom effects whose id would pass kCustomLastId are left out of the list.
    for (size_t i = 0; i < custom.size() && kCustomFirstId + i <= kCustomLastId; ++i) {
        const int id = kCustomFirstId + static_cast<int>(i);
        // The user's own names are shown as they are.
        effects.push_back(
            {id, customTab, EffectName(custom[i]), QString(), hotkeys.LabelOf(id).text});
    }
    return effects;
}

bool CRemoteBoard::Play(int id) {
    CEffectPanel* panel = Panel();
    return panel && panel->Handler().PlayEffectById(id, true);
}

void CRemoteBoard::Stop() {
    if (CEffectPanel* panel = Panel()) {
        panel->Handler().StopPlaying();
    }
}

int CRemoteBoard::Playing() const {
    CEffectPanel* panel = Panel();
    return panel ? panel->Handler().PlayingEffectId() : -1;
}

int CRemoteBoard::Volume() const {
    return context_.settings.Volume();
}

void CRemoteBoard::SetVolume(int volume) {
    if (CEffectPanel* panel = Panel()) {
        panel->Handler().SetVolumeOfSlider(volume);
    }
}

bool CRemoteBoard::HotKeysEnabled() const {
    return context_.settings.HotKeysEnabled() != 0;
}

void CRemoteBoard::SetHotKeysEnabled(bool enabled) {
    if (CEffectPanel* panel = Panel()) {
        panel->Handler().SetHotKeySwitch(enabled);
    }
}

// The checks run in order and the first that fails gives the answer; None means only that the load
// was accepted, and its outcome comes through listener_.loadFinished.
LoadRefusal CRemoteBoard::StartLoad(int id, int key) {
    CEffectPanel* panel = Panel();
    if (!panel) {
        return LoadRefusal::NoBoard;
    }
    // loadPending_ covers the time between accepting a load and its start, when the panel does not
    // yet report one running.
    if (loadPending_ || panel->LoadRunning()) {
        return LoadRefusal::LoadRunning;
    }
    if (DialogOpen()) {
        return LoadRefusal::DialogOpen;
    }
    if (!context_.deviceManager || !context_.deviceManager->IsConnected()) {
        return LoadRefusal::NoCard;
    }
    // An effect is taken as unknown when its path is empty, so the record starts zeroed.
    EffectRecord record{};
    context_.settings.LookupEffect(id, record);
    if (EffectPath(record).isEmpty()) {
        return LoadRefusal::UnknownEffect;
    }
    loadPending_ = true;
    // The caller has its answer before the dialog's loop runs.
    QPointer<CMainDlg> window = window_();
    // Qt drops the call if guard_ is destroyed first, so the captured this is not used after that.
    QTimer::singleShot(0, &guard_, [this, window, id, key] {
        // The window may have gone since the request; the load then counts as failed, and the
        // listener is still told.
        CEffectPanel* live = window ? Panel() : nullptr;
        const LoadMessage result = live ? live->LoadEffect(id, key) : LoadMessage::ThreadFailed;
        // Cleared before the listener is called, so that loadPending_ does not refuse a new load
        // asked for from loadFinished.
        loadPending_ = false;
        VQ_LOG("load of effect %d into key %d asked from outside: %s", id, key,
               result == LoadMessage::None ? "done" : "failed");
        if (listener_.loadFinished) {
            listener_.loadFinished(
                key, result == LoadMessage::None,
                result == LoadMessage::None ? QString() : Translated(LoadMessageText(result)));
        }
    });
    return LoadRefusal::None;
}

}  // namespace qv7
