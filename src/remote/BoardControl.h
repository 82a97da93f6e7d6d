// IBoardControl: what the remote-control service asks of the effect board of the running
// program, and the events the board hands back. The program's board is the live main window's
// effect panel (app/RemoteBoard.h); tests give the service one of their own.
//
// Thread: the UI thread only, for every call and every callback.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qv7 {

// One effect as the board shows it, in the window's language.
struct BoardEffect {
    int id = 0;
    QString tab;   // the tab's title ("Host")
    QString name;  // the text on its button
    QString
        resource;    // a built-in effect's WAVE resource name ("zcr_ccyx"); empty for a custom one
    QString hotkey;  // the text under its button ("Num 1"), empty without hotkey
};

// Why a load could not start; None when it started.
enum class LoadRefusal { None, NoBoard, NoCard, UnknownEffect, LoadRunning, DialogOpen };

class IBoardControl {
public:
    struct Listener {
        std::function<void(int id)> playbackStarted;
        std::function<void(int id)> playbackStopped;
        // `key` 1..4; `message` empty when the load succeeded, else the text the window showed.
        std::function<void(int key, bool ok, const QString& message)> loadFinished;
        // The volume or the hotkey switch may have changed.
        std::function<void()> settingsChanged;
    };

    virtual ~IBoardControl() = default;

    // False between two main windows (a language switch): calls are refused then.
    virtual bool Ready() const = 0;
    // A modal dialog (menu, message box, hotkey or load dialog) holds the window.
    virtual bool DialogOpen() const = 0;
    // Every effect, tab by tab, in the order of the buttons.
    virtual std::vector<BoardEffect> Effects() const = 0;
    // Plays as a click on the effect's button does; true when the sound started. A failure
    // message is shown after this returns.
    virtual bool Play(int id) = 0;
    virtual void Stop() = 0;
    // The id of the effect that plays, -1 when none does.
    virtual int Playing() const = 0;
    virtual int Volume() const = 0;
    // Moves the slider and saves (0..100).
    virtual void SetVolume(int volume) = 0;
    virtual bool HotKeysEnabled() const = 0;
    // Moves the switch, which registers or gives back the hotkeys and saves.
    virtual void SetHotKeysEnabled(bool enabled) = 0;
    // Checks what the effect menu's load checks and, when it can start, runs the load with its
    // dialog soon after this returns; the end comes to the listener's loadFinished.
    virtual LoadRefusal StartLoad(int id, int key) = 0;
    // Replaces the listener (an empty one: nobody listens).
    virtual void SetListener(Listener listener) = 0;
};

}  // namespace qv7
