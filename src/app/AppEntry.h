// The process entry of the program, called by main() with a constructed context.
#pragma once

namespace qv7 {

class CAppContext;

// Creates the Qt application object, takes the single-instance lock (or hands over to the running
// instance and returns 0), installs the log file and the quit signals, reads "-hide" (a plain,
// case-sensitive substring of the command line; "-onlydrv" and everything else change nothing),
// runs Startup, the main window as long as a restart is asked for, releases the lock and runs
// Shutdown. Returns 0 after a normal run or a hand-over, -1 when Startup fails.
int AppEntry(CAppContext& context, int argc, char** argv);

// Whether the command line (the arguments after the program name, joined by blanks) asks for a
// hidden start.
bool CommandLineAsksHidden(int argc, char** argv);

}  // namespace qv7
