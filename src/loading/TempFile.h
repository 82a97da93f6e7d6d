// Temporary files of the program: unique, created at once, never a predictable name.
#pragma once

#include <QString>

namespace qv7 {

// Creates a new empty file "VqW<pid>.XXXXXX" in the program's temporary folder (ProgramTempFolder:
// a private folder in the runtime folder; the system's temporary folder when there is none),
// readable only by the user. Returns its path, or an empty string (logged) when none can be made.
// With `fd` given, the file stays open for reading and writing and `*fd` receives its
// descriptor, which the caller closes; otherwise it is closed.
QString CreateTempFile(int* fd = nullptr);

// Removes the temporary files that processes which no longer run left in the program's
// temporary folder (killed in the middle of a decode). Returns how many went.
int RemoveStaleTempFiles();

}  // namespace qv7
