// CAppConfig: the settings of the program and the state around them, kept for the whole run.
//
// It owns the per-user settings file (qv2enconfig.ini, the UTF-16 INI layout the Windows program
// writes), the values kept there (volume, the hotkey switch, the window-on-top flag), the hotkey
// map, the custom-effect list, and the audio player with its playing state. The file is read once
// by LoadSettings and rewritten whenever the custom list or the hotkey map changes; nothing is
// saved at exit.
//
// Thread: the UI thread only, for every member and call.
// Failures: a settings file that cannot be read or written never stops the program. The values
// stay in memory, one line is logged, and the file on disk is left as it was.
#pragma once

#include "common/ModuleInstance.h"
#include "library/AudioPlayer.h"
#include "library/EffectRecord.h"
#include "library/EffectSettings.h"
#include "library/ProfileFile.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qv7 {

// Effect id -> hotkey code (low 16 bits the Windows virtual-key code, high 16 bits the modifiers
// 1 Alt, 2 Ctrl, 4 Shift). Iterated in ascending effect id; a code of 0 is never stored.
using HotKeyMap = std::map<int32_t, uint32_t>;

inline constexpr int kDefaultVolume = 76;
inline constexpr const char* kSettingsFileName = "qv2enconfig.ini";

class CAppConfig {
public:
    CAppConfig();
    // Releases the player (ReleasePlayer), the list and the map. Saves nothing.
    ~CAppConfig();
    CAppConfig(const CAppConfig&) = delete;
    CAppConfig& operator=(const CAppConfig&) = delete;

    // --- Settings store ---

    // Reads the settings file in `dataFolder` into the members, or creates it with the first-run
    // values when it is missing (one write). Called once at start-up, after the data folder
    // exists. An empty `dataFolder` means there is no place for the file: the first-run values
    // are used in memory and nothing is ever written. Stores `module` (may be null) as the module
    // instance. Returns 1.
    int LoadSettings(const QString& dataFolder, const ModuleInstance* module);

    // Rewrites the custom list, the hotkey map and the three Config keys in one atomic write of
    // the file (temporary file in the same folder, renamed over the old one). Every other line of
    // the file is kept. Returns false, with one log line, when the file could not be written; the
    // values stay in memory and the old file is intact.
    bool SaveAll();

    // Stores the volume (percent, clamped to 0..100), applies it to the player if one exists, and
    // writes Config/Volume alone, when it differs from the volume held.
    void SetVolume(int volume);

    // The global hotkey of the stop button (0: none), kept as Config/StopHotKey: a key the Windows
    // program neither reads nor removes. Setting it writes that key alone.
    uint32_t StopHotKey() const { return stopHotKey_; }
    void SetStopHotKey(uint32_t code);

    // Stores the hotkey switch (0 or 1) and writes Config/EnableHotKey alone when it differs from
    // the switch held: the settings half of SetHotKeyEnabled, which also registers or unregisters
    // the hotkeys. Setting the switch a start read from the file writes nothing.
    void StoreHotKeysEnabled(int enabled);

    // Called (on the UI thread, from inside the failing save) when the settings file cannot be
    // written, once until a save succeeds again, with the reason: the change holds until the
    // program ends and is lost then, which the user must be told. A failure while no handler is
    // set (the first-run save at start-up) reaches the next handler that is set, at once. Empty:
    // only the log says so.
    using SaveFailureHandler = std::function<void(const QString& reason)>;
    void SetSaveFailureHandler(SaveFailureHandler handler);

    // Values of this program's own that the Windows program does not know (the file dialog's
    // last folder, what each card key holds), in a section of ours so that a file moved between
    // the two keeps working. Empty when not set. Storing writes that value alone; an empty value
    // removes nothing but is stored empty.
    QString OwnValue(QStringView key) const;
    void StoreOwnValue(QStringView key, QStringView value);

    // --- Effect catalog ---

    // Fills a zeroed record for an effect id: a built-in effect (kind 0, Chinese name, resource
    // name) or a copy of the custom effect at id - 6000. An id that names no effect leaves the
    // record untouched. Always returns true.
    bool LookupEffect(int effectId, EffectRecord& record) const;
    // Appends a copy of the record (kind 1) to the custom list and saves (SaveAll). A path that the
    // settings file cannot hold unchanged (line breaks, a NUL, blanks at either end) is refused
    // with a log line and false; nothing changes then.
    bool AddCustomEffect(const EffectRecord& record);
    // Appends the records that AddCustomEffect would take, in order, and saves once. The number
    // appended.
    int AddCustomEffects(const std::vector<EffectRecord>& records);
    // Erases the custom effect at `index` (later ones move up one place, so their ids drop by one)
    // and saves. An index outside the list does nothing and saves nothing.
    void RemoveCustomEffect(int index);
    // Gives the custom effect at `index` a new name (at most 24 units, cut as SetEffectName cuts)
    // and saves, so that the name survives a restart. An index outside the list does nothing.
    void RenameCustomEffect(int index, QStringView name);
    // True when some custom effect has the same path, compared without regard to letter case.
    bool IsCustomEffectPresent(const EffectRecord& record) const;

    // --- Per effect (library/EffectSettings.h), by EffectKey ---

    // The effect's settings; the defaults for an effect that has none stored.
    EffectSettings SettingsOf(const QString& key) const;
    // Stores the effect's volume (clamped to 0..kMaxEffectVolume) and writes the program's own
    // sections alone.
    void SetEffectVolume(const QString& key, int percent);
    // Stores a custom effect's measured loudness and writes the program's own sections alone.
    void SetEffectLoudness(const QString& key, const Loudness& loudness);
    bool EvenLoudness() const { return evenLoudness_; }
    void SetEvenLoudness(bool on);

    // --- Read access ---

    const QString& SettingsPath() const { return settingsPath_; }
    const ModuleInstance* Module() const { return moduleInstance_; }
    int HotKeysEnabled() const { return hotkeysEnabled_; }
    const std::vector<EffectRecord>& CustomList() const { return customList_; }
    int Volume() const { return volume_; }
    int TopMost() const { return topMost_; }

    // --- State that other parts operate on directly ---

    // The one player of the run (library/playback), null until the first playback.
    std::unique_ptr<IAudioPlayer> player;
    // Releases the player now. Called at shutdown, while the Qt application object still exists.
    void ReleasePlayer() { player.reset(); }

    // Which effect each global hotkey plays. Whoever changes it calls SaveAll afterwards.
    HotKeyMap hotkeyMap;

    // The effect being played: its length in milliseconds (0 = nothing playing) and the 32-bit
    // wrapping millisecond tick at which it started.
    uint32_t playingLength = 0;
    uint32_t playingStart = 0;

private:
    void SetFirstRunValues();
    void ReadCustomList();
    void ReadHotKeys();
    void ReadConfigValues();
    void WriteConfigValue(const char* key, int value);
    void ReadEffectSettings();
    // Into the document only: the entries that differ from the defaults, of built-in effects and
    // of effects on the custom list (a removed effect's entry goes).
    void WriteEffectSettings();
    void SaveEffectSettings();
    bool SaveProfile();

    QString settingsPath_;
    const ModuleInstance* moduleInstance_ = nullptr;
    int hotkeysEnabled_ = 0;
    uint32_t stopHotKey_ = 0;
    std::vector<EffectRecord> customList_;
    int volume_ = kDefaultVolume;
    int topMost_ = 0;
    std::map<QString, EffectSettings> effectSettings_;
    bool evenLoudness_ = false;
    CProfileFile profile_;
    SaveFailureHandler saveFailed_;
    bool saveFailureTold_ = false;
    QString untoldFailure_;  // a failure that came while no handler was set
};

// The hotkeys of a first run: effects 3600..3607 on the numeric-keypad keys 1..8.
HotKeyMap DefaultHotKeys();

}  // namespace qv7
