// Playing one effect at a time on the card's playback device.
//
// All on the UI thread. The player (config.player) is made on first use, on the first output
// device whose name contains "BRIVELO QV7 Audio" (else the default output); the device follows
// the card's coming and going (FollowCardOutput, and EnsurePlayer before each effect). A new effect
// replaces the one playing. A successful start sets config.playingLength (ms) and
// config.playingStart (TickCount just before). Failures return false with the message the caller
// shows in `message` (None: show nothing). The volume is the settings' (CAppConfig::SetVolume
// applies changes to the player).
#pragma once

#include "library/AppConfig.h"
#include "library/playback/PlaybackMessages.h"

#include <QString>

#include <cstdint>

namespace qv7 {

// Substring of the name of the card's playback device (case-sensitive).
inline const char* const kCardOutputName = "BRIVELO QV7 Audio";

// True when a player exists afterwards. While the card's device is not in use, each call looks
// for it again, so that the next effect goes to a card plugged in after the start.
bool EnsurePlayer(CAppConfig& config);

// Plays later effects on the card's device (the first output whose name contains
// kCardOutputName) when it is there, else on the default output; true when on the card's. A
// change is logged, and so is the default output at the `first` choice.
bool FollowCardOutput(CAppConfig& config, bool first = false);
// Whether the player plays on the card's device.
bool CardOutputInUse(const CAppConfig& config);

// Loads the audio back end and connects it to the sound server ahead of the first effect, so that
// the first click does not wait for it. Chooses no device and makes no player: that stays the
// first play's.
void PrepareAudioBackEnd();

// Plays the built-in effect `name` (a WAVE resource). A null name or no module instance fails
// without a message; an empty name is a resource not found. `gain` is the effect's own factor
// on top of the volume (EffectGain of library/EffectSettings.h).
bool PlayResourceEffect(CAppConfig& config, const QString& name, PlaybackMessage* message,
                        double gain = 1.0);

// Plays the custom effect at `path` (MP3, WAV, FLAC, Ogg Vorbis or Opus), with `gain` as above.
bool PlayFileEffect(CAppConfig& config, const QString& path, PlaybackMessage* message,
                    double gain = 1.0);

// Plays `record`: a custom effect with PlayFileEffect, anything else with PlayResourceEffect.
bool PlayEffectRecord(CAppConfig& config, const EffectRecord& record, PlaybackMessage* message,
                      double gain = 1.0);

// Stops and closes the stream and clears the playing length and start; nothing without a player.
void StopPlayback(CAppConfig& config);

// What the progress bar shows at tick `now`: elapsed against length while the effect plays.
// Once the effect's time has run out, the playing length and start are cleared to 0.
struct PlayingProgress {
    bool playing = false;
    uint32_t elapsedMs = 0;
    uint32_t lengthMs = 0;
};
PlayingProgress UpdatePlayingProgress(CAppConfig& config, uint32_t now);

}  // namespace qv7
