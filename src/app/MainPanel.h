// IMainPanel: what the main window asks of the effect panel it owns and forwards to. The
// program's panel is the effect board (EffectPanel.h); tests give the window one of their own.
//
// Thread: the UI thread only.
#pragma once

namespace qv7 {

class CAppContext;
class CHotKeys;
class SEvent;
class SHostWnd;
class SProgress;

class IMainPanel {
public:
    virtual ~IMainPanel() = default;

    // At the main window's initialisation, after the window is stored in the context: builds the
    // page that shows, restores the controls and installs the panel's message filter. All three
    // outlive the panel.
    virtual void InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) = 0;
    // What the first frame does not need, after it (at once for a window started hidden): the
    // other pages, the loudness of new custom effects, and the hotkeys registered when they are
    // on. Once; later calls do nothing.
    virtual void CompleteStart() {}
    // A control event the main window does not handle itself; true when handled.
    virtual bool OnEvent(SEvent& evt) = 0;
    // The effect menu's commands: 100..103 (load into key A..D), 5222, 5223, 5230, 5231.
    virtual void OnCommand(int id) = 0;
    // A global hotkey registered under `effectId` was pressed.
    virtual void OnHotKey(int effectId) = 0;
    // First step of closing: removes the panel's message filter and unregisters the hotkeys when
    // they are on (nothing when the panel was never set up).
    virtual void Shutdown() = 0;

    // The playing-progress bar, null when the layout has none.
    virtual SProgress* Progress() = 0;
    // Takes the playing mark off the button that carries it, if any, and redraws it.
    virtual void ClearPlayingButton() = 0;
    // The window's background for a kind of card ("image_pro_bg" for the card's kind 2, else
    // "image_bg_bg_png"), when the card found changes while the window lives.
    virtual void ApplyDeviceSkin(int deviceKind) = 0;
    // The desktop bound, refused or rebound hotkeys: the labels under the buttons follow.
    virtual void RefreshHotKeyLabels() {}
};

}  // namespace qv7
