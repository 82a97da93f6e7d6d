// Playing one effect at a time on the card's playback device.
//
// All on the UI thread. The player is made on first use, on the first output device whose
// name contains "BRIVELO QV7 Audio" (else the default output), once per run: a card attached
// later is not picked up until the program restarts. A new effect replaces the one playing.
// Failures return false with the message the caller shows in `message` (None: show nothing).
#pragma once

#include "library/playback/PlaybackMessages.h"
#include "library/playback/PlaybackState.h"

#include <QString>

#include <cstdint>
#include <span>

namespace qv7 {

// Substring of the name of the card's playback device (case-sensitive).
inline const char* const kCardOutputName = "BRIVELO QV7 Audio";

// True when a player exists afterwards.
bool EnsurePlayer(PlaybackState& state);

// Plays the built-in effect `name` (a WAVE resource); sets the playing length and start. A null
// name or an unset module fails without a message; an empty name is a resource not found.
bool PlayResourceEffect(PlaybackState& state, const QString& name, PlaybackMessage* message);

// Plays the custom effect at `path` (MP3, or WAV); sets the playing length and start.
bool PlayFileEffect(PlaybackState& state, const QString& path, PlaybackMessage* message);

// Stops and closes the stream and clears the playing length and start; nothing without a player.
void StopPlayback(PlaybackState& state);

// Sets the volume (percent, clamped to 0..100) and applies it to an existing player at once.
void ApplyVolume(PlaybackState& state, int volume);

// The bytes of the WAVE resource `name`, or an empty span when the module is unset, the name
// empty, or the resource missing or empty.
std::span<const uint8_t> FindWaveResource(const PlaybackState& state, const QString& name);

// What the progress bar shows at tick `now`: elapsed against length while the effect plays.
// Once the effect's time has run out, the playing length and start are cleared to 0.
struct PlayingProgress {
    bool playing = false;
    uint32_t elapsedMs = 0;
    uint32_t lengthMs = 0;
};
PlayingProgress UpdatePlayingProgress(PlaybackState& state, uint32_t now);

}  // namespace qv7
