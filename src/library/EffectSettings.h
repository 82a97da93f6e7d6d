// What the program keeps per effect beyond the Windows program's settings: the effect's own
// volume and, for a custom effect, its measured loudness; and the "Even loudness" switch.
//
// They live in sections of their own in the settings file ("Qv7" and "Qv7Effects"), which the
// Windows program does not read and keeps as they are, so a file shared with it stays valid for
// both. An effect is named by its key: a built-in effect by its WAVE resource name (lower case),
// a custom one by its file path.
#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace qv7 {

struct EffectRecord;
class CAppConfig;

// An effect's volume in percent: 100 plays it as it is.
inline constexpr int kDefaultEffectVolume = 100;
inline constexpr int kMaxEffectVolume = 200;

// The loudness every effect is brought to with "Even loudness" on, in LUFS (that of the built-in
// effects), and the highest true peak the correction may give it, in dBTP.
inline constexpr double kEvenLoudnessTarget = -16.0;
inline constexpr double kEvenLoudnessPeakLimit = -1.0;
// The most the correction turns an effect up, in dB: beyond it a nearly silent file would be
// mostly its noise.
inline constexpr double kEvenLoudnessMaxBoost = 24.0;

// EBU R128 figures of an effect's audio.
struct Loudness {
    double integratedLufs = 0;  // -inf for silence
    double truePeakDb = 0;      // dBTP, -inf for silence
    bool operator==(const Loudness&) const = default;
};

struct EffectSettings {
    int volume = kDefaultEffectVolume;  // percent, 0..kMaxEffectVolume
    std::optional<Loudness> loudness;   // custom effects, once measured
    bool operator==(const EffectSettings&) const = default;
};

// The key of an effect in the settings; empty for an empty record.
QString EffectKey(const EffectRecord& record);

// The factor that brings audio of `loudness` to kEvenLoudnessTarget, lowered so that its true
// peak stays at or below kEvenLoudnessPeakLimit and never above kEvenLoudnessMaxBoost; 1 for
// silence.
double EvenLoudnessGain(const Loudness& loudness);

// The effect's own factor on top of the program's volume: its volume / 100, times the even
// loudness correction when the switch is on and the effect is a measured custom effect.
double EffectGain(const CAppConfig& config, const EffectRecord& record);
// The same with the effect's volume at `volume` percent instead of the stored one.
double EffectGainAt(const CAppConfig& config, const EffectRecord& record, int volume);

}  // namespace qv7

Q_DECLARE_METATYPE(qv7::Loudness)
