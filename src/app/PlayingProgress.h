// One tick of the main window's playing-progress timer (1004, every 300 ms): the bar follows the
// effect's elapsed time, is drawn full for one tick when the effect has ended or was stopped, and
// then empties.
#pragma once

#include <cstdint>

namespace qv7 {

class CAppConfig;
class SProgress;

// Moves `progress` for the tick `now` (milliseconds, 32-bit wrapping, the clock playback stamps
// config.playingStart with). Clears config's playing length and start once the effect's time has
// run out. Returns false when the timer has nothing more to show: the bar is empty again, and the
// caller stops the timer and takes the playing mark off the button.
bool StepPlayingProgress(SProgress& progress, CAppConfig& config, uint32_t now);

}  // namespace qv7
