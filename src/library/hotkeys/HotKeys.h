// The effect board's global hotkeys: the hotkey map of the settings and its registrations with
// the desktop, kept in step while the hotkey switch is on.
//
// Registrations use the effect id as their id. Presses reach whoever was given to the service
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
    // True when another effect than `effectId` holds exactly `code`; false for code 0.
    bool IsHotKeyUsed(uint32_t code, int effectId) const;
    // The text shown under an effect's button ("Num 1", "Ctrl+Shift+F5"), empty without hotkey.
    QString GetHotKeyText(int effectId) const;

private:
    CAppConfig& config_;
    IGlobalHotKeys& service_;
};

}  // namespace qv7
