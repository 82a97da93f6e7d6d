// The desktop's font configuration (fontconfig: some sixty files and the font caches, a few
// milliseconds) read on a thread of its own while Qt and the toolkit set themselves up, so that
// the first font the main window resolves does not wait for all of it.
//
// Awaited before the first font is chosen: fontconfig does not make a second reader wait for
// the first, it would read everything twice. The program starts it before the Qt application
// object; the toolkit's application object then adds Qt's list of fonts to it.
#pragma once

namespace qv7 {

// Starts reading it, once per process; later calls do nothing.
void StartFontConfigWarmUp();
// Once the Qt application object exists: after the configuration, Qt's list of the fonts there
// are is made on the thread too. Await it before that object goes.
void ListFontsAhead();
// Returns once all of it has been done (at once when it was never started or is done).
void AwaitFontConfig();

}  // namespace qv7
