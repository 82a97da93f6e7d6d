// What effect playback keeps between calls: the player, where the built-in effects are, the
// volume, and what the panel's progress bar reads.
#pragma once

#include "library/audio/AudioPlayer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace qv7 {

// Finds the "WAVE" resource `name` (case does not matter). nullopt: no such resource; an empty
// span: the resource is empty. The bytes stay valid for the life of the process.
using WaveResourceLookup =
    std::function<std::optional<std::span<const uint8_t>>(const QString& name)>;

struct PlaybackState {
    // Created on the first play request and kept for the rest of the run; released (cutting off
    // a playing effect) when the state is destroyed.
    std::unique_ptr<CAudioPlayer> player;
    // The module holding the built-in effects; unset: built-in effects cannot be played.
    WaveResourceLookup module;
    // Percent 0..100, applied to both channels.
    int volume = 100;
    // Length in milliseconds of the effect last started; 0: nothing is playing.
    uint32_t playingLength = 0;
    // TickCount() just before that effect was started.
    uint32_t playingStart = 0;
};

}  // namespace qv7
