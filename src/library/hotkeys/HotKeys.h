// The effect board's global hotkeys: the hotkey map of the settings and its registrations with
// the desktop, kept in step while the hotkey switch is on.
//
// Registrations use the effect id as their id, the stop button's hotkey kStopHotKeyId. Presses reach whoever was given to the service
// with SetPressHandler (the effect panel plays the effect). Thread: the UI thread only.
#pragma once

#include <cstdint>

#include <QString>

#include "library/AppConfig.h"
#include "library/hotkeys/GlobalHotKeys.h"

namespace qv7 {

// Effect ids whose hotkeys can be set or deleted and whose presses play an effect.
inline constexpr int kFirstHotKeyEffectId = 3600;
inline constexpr int kLastHotKeyEffectId = 6999;
// The stop button's hotkey goes by the button's id: its presses stop playback. It is no effect's,
// so the calls below that take an effect id take this id for it.
inline constexpr int kStopHotKeyId = 7101;

// What the label under an effect's button shows of its hotkey.
struct HotKeyLabel {
    QString text;         // empty: the effect has no hotkey
    bool working = true;  // false: it does not fire now; shown dimmed
    QString tip;          // why not, on hover
};

// The label of a hotkey that does not fire.
inline constexpr const char* kHotKeyNotBoundText = "not bound";

class CHotKeys {
public:
    // Both outlive this object.
    CHotKeys(CAppConfig& config, IGlobalHotKeys& service);

    // Registers each mapped code in ascending id order; a failure is logged and skipped.
    void RegisterAllHotKeys();
    // Gives every mapped code back; a failure is logged and skipped.
    void UnregisterAllHotKeys();
    // Turns the switch on or off (registering or unregistering when it changes) and writes
    // Config/EnableHotKey, also when the value stays the same.
    void SetHotKeyEnabled(int enabled);
    bool HotKeysEnabled() const { return config_.HotKeysEnabled() != 0; }

    // The mapped code of an effect, 0 when it has none.
    uint32_t GetHotKey(int effectId) const;
    // Maps a code (0 removes the entry) and saves when something changed. Registers nothing.
    void SetHotKey(int effectId, uint32_t code);
    // True when another effect than `effectId` (or the stop button) holds exactly `code`; false
    // for code 0.
    bool IsHotKeyUsed(uint32_t code, int effectId) const;
    // True when the stop button holds `code` (and it is not 0).
    bool IsStopHotKey(uint32_t code) const { return code != 0 && code == config_.StopHotKey(); }
    // The text shown under an effect's button ("Num 1", "Ctrl+Shift+F5"), empty without hotkey.
    QString GetHotKeyText(int effectId) const;
    // The label under an effect's button: the key as the desktop bound it (its own name for
    // it where it gives one), or "not bound" with the reason where it does not fire.
    HotKeyLabel LabelOf(int effectId) const;
    // Why the desktop's hotkeys cannot take `code` (kNone when they can, and for code 0).
    HotKeyRefusal RefusalOf(uint32_t code) const;
    IGlobalHotKeys& Service() const { return service_; }

private:
    CAppConfig& config_;
    IGlobalHotKeys& service_;
};

}  // namespace qv7
