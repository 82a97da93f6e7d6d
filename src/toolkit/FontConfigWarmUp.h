// The desktop's font configuration (fontconfig: some sixty files and the font caches, a few
// milliseconds) read on a thread of its own while the toolkit sets itself up, so that the first
// font the main window resolves does not wait for all of it.
//
// Started after the Qt application object exists (Qt's own set-up touches the same memory, and
// the two slow each other down), awaited before the first font is chosen: fontconfig does not
// make one reader wait for another, it would read everything twice.
#pragma once

namespace qv7 {

// Starts reading it, once per process; later calls do nothing.
void StartFontConfigWarmUp();
// Returns once it has been read (at once when it was never started or is done).
void AwaitFontConfig();

}  // namespace qv7
