// System-wide hotkeys: the platform service behind the hotkey registrations of the effect board.
//
// Codes are those the settings file stores: a Windows virtual-key code and the modifier flags
// MOD_ALT (1), MOD_CONTROL (2), MOD_SHIFT (4), so that settings move between platforms. Every
// call is made on the UI thread, and presses are delivered there, through the callback, with the
// id the hotkey was registered under.
#pragma once

#include <functional>
#include <memory>

namespace qv7 {

inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
inline constexpr unsigned kModWin = 8;

class IGlobalHotKeys {
public:
    using PressHandler = std::function<void(int id)>;

    virtual ~IGlobalHotKeys() = default;

    // Takes the key for the whole desktop. Fails when the key has no equivalent on this keyboard,
    // when another program holds it, or when `id` is already registered; nothing stays grabbed
    // then.
    virtual bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    // Gives the key back. Fails when `id` is not registered.
    virtual bool UnregisterHotKey(int id) = 0;
    // False where the desktop offers no system-wide hotkeys (a Wayland session without X11).
    virtual bool IsAvailable() const = 0;
    // Called for each press of a registered hotkey (auto-repeat included, as on Windows).
    virtual void SetPressHandler(PressHandler handler) = 0;
};

// The service of this desktop: X11 grabs where the application runs on X11 (Xwayland included),
// else one that refuses every registration and says once, in the log, why.
// Needs a QGuiApplication.
std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys();

}  // namespace qv7
