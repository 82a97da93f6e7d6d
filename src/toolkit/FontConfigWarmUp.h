// The desktop's font configuration (fontconfig: some sixty files and the font caches, a few
// milliseconds) read on a thread of its own while Qt and the toolkit set themselves up, so that
// the first font the main window resolves does not wait for all of it.
//
// Awaited before the first font is chosen: fontconfig does not make a second reader wait for
// the first, it would read everything twice. The program starts it before the Qt application
// object; the toolkit's application object starts it too, for programs that did not.
#pragma once

namespace qv7 {

// Starts reading it, once per process; later calls do nothing.
void StartFontConfigWarmUp();
// Returns once it has been read (at once when it was never started or is done).
void AwaitFontConfig();

}  // namespace qv7
