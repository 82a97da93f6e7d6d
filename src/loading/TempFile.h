// Temporary files of the program: unique, created at once, never a predictable name.
#pragma once

#include <QString>

namespace qv7 {

// Creates a new empty file "VqWXXXXXX" in the temporary folder ($TMPDIR, else /tmp), readable
// only by the user. Returns its path, or an empty string (logged) when none can be made.
// With `fd` given, the file stays open for reading and writing and `*fd` receives its
// descriptor, which the caller closes; otherwise it is closed.
QString CreateTempFile(int* fd = nullptr);

}  // namespace qv7
