// The per-user folders of the desktop, as the program finds them on this platform.
#pragma once

#include <QString>

namespace qv7 {

// Folder of the program's per-user data, under the local application data folder.
inline constexpr const char* kDataFolderName = "BriveloQv7";

// The user's local application data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the home folder from the password database when HOME is unset). Empty
// when no home folder is known. Nothing is created.
QString LocalAppDataFolder();

// The program's per-user data folder: LocalAppDataFolder() + "/BriveloQv7". Empty when the local
// application data folder is unknown. Nothing is created.
QString DataFolderPath();

// A folder only this user can enter (mode 0700, owned by the user) for sockets and locks:
// $XDG_RUNTIME_DIR when it is such a folder, else /tmp/qv7-runtime-UID, created or repaired as
// needed. Empty, with a log line, when neither can be had safely.
QString UserRuntimeFolder();

// Full path of the running executable; empty when the system does not say.
QString ExecutablePath();

}  // namespace qv7
