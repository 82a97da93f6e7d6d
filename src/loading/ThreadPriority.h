// Thread priorities of the program's workers.
#pragma once

namespace qv7 {

// Lowers the calling thread below normal priority, so that the UI and playback stay responsive
// while it works. Failure is harmless and logged.
void LowerCurrentThreadPriority();

}  // namespace qv7
