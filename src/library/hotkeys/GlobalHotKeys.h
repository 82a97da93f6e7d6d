// System-wide hotkeys: the platform service behind the hotkey registrations of the effect board.
//
// Codes are those the settings file stores: a Windows virtual-key code and the modifier flags
// MOD_ALT (1), MOD_CONTROL (2), MOD_SHIFT (4), so that settings move between platforms. Every
// call is made on the UI thread, and presses are delivered there, through the callback, with the
// id the hotkey was registered under.
//
// There is one back end per run, chosen by CreateGlobalHotKeys: X11 key grabs, the desktop's
// shortcut portal (Wayland), or none. Only the back end knows which keys it can take, so the
// hotkey dialog asks it (RefusalOf) before a key is stored.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qv7 {

inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
inline constexpr unsigned kModWin = 8;

// Why a back end cannot take a key.
enum class HotKeyRefusal {
    kNone,         // it can
    kUnavailable,  // this desktop has no system-wide hotkeys at all
    kNoKey,        // the key has no equivalent on this desktop or keyboard
    kLockKey,      // Caps Lock, Num Lock: taking them would take the lock from the desktop
    kKeypad,       // the desktop's shortcut service would bind another key than the keypad's
};

// The sentence that tells the user why (English; empty for kNone).
QString HotKeyRefusalText(HotKeyRefusal refusal);

// What the desktop made of a registered hotkey.
struct HotKeyBinding {
    enum class State {
        kBound,     // it fires
        kPending,   // asked for, no answer yet
        kNotBound,  // it does not fire; `reason` says why
    };
    State state = State::kNotBound;
    // The key as the desktop names it where it chose or reported one ("Ctrl+Shift+F9"); empty
    // when it is the key that was asked for.
    QString trigger;
    QString reason;
};

class IGlobalHotKeys {
public:
    using PressHandler = std::function<void(int id)>;
    using ChangeHandler = std::function<void()>;

    virtual ~IGlobalHotKeys() = default;

    // Takes the key for the whole desktop. Fails when the key has no equivalent on this keyboard,
    // when another program holds it, or when `id` is already registered; nothing stays grabbed
    // then. A back end that asks the desktop (the portal) answers later: the registration is
    // kept and BindingOf says how it went.
    virtual bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    // Gives the key back. Fails when `id` is not registered.
    virtual bool UnregisterHotKey(int id) = 0;
    // False where the desktop offers no system-wide hotkeys (a Wayland session without the
    // shortcut portal).
    virtual bool IsAvailable() const = 0;
    // Called for each press of a registered hotkey.
    virtual void SetPressHandler(PressHandler handler) = 0;

    // Whether a key could be registered at all on this back end, before it is stored.
    virtual HotKeyRefusal RefusalOf(unsigned modifiers, unsigned virtualKey) const {
        (void)modifiers;
        (void)virtualKey;
        return IsAvailable() ? HotKeyRefusal::kNone : HotKeyRefusal::kUnavailable;
    }
    // The state of a registration; an id that is not registered is kNotBound.
    virtual HotKeyBinding BindingOf(int id) const {
        (void)id;
        return {HotKeyBinding::State::kBound, {}, {}};
    }
    // Called when BindingOf may answer otherwise than before (the desktop answered or the user
    // rebound a shortcut in the desktop's settings).
    virtual void SetChangeHandler(ChangeHandler handler) { (void)handler; }
    // What the desktop may show the user for each registration (the effect's name), where it
    // shows one.
    virtual void SetDescriptionSource(std::function<QString(int id)> describe) { (void)describe; }
    // "x11", "portal" or "none", for the log and the notice.
    virtual const char* BackendName() const { return IsAvailable() ? "x11" : "none"; }
    // Why there are no hotkeys on this desktop; empty while IsAvailable().
    virtual QString UnavailableReason() const { return {}; }
};

// The service of this desktop: X11 grabs where the application runs on X11 (Xwayland included),
// the GlobalShortcuts portal where it runs on Wayland and the portal offers it, else one that
// refuses every registration and says once, in the log, why.
// Needs a QGuiApplication.
std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys();

}  // namespace qv7
