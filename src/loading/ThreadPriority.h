// Thread priorities of the program's workers.
#pragma once

namespace qv7 {

// Lowers the calling thread below normal priority, so that the UI and playback stay responsive
// while it works. Failure is harmless and logged.
void LowerCurrentThreadPriority();

// For a process without a UI to keep responsive (the command-line tool, whose user waits for
// the worker alone): from now on LowerCurrentThreadPriority leaves threads as they are. Call it
// before any worker starts.
void KeepWorkersAtNormalPriority();

}  // namespace qv7
