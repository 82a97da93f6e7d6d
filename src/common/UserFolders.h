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
// $XDG_RUNTIME_DIR when it is such a folder. Else a folder of the program's own in the temporary
// folder with a random name ("qv7-runtime-UID-XXXXXX", made by mkdtemp), whose path is recorded
// in the data folder (which must exist; nothing else is created): another local user can
// neither know the name in advance nor make the folder first, and every process of this user
// finds the same one (the record is chosen under a lock). Empty, with a log line, when no such
// folder can be had.
QString UserRuntimeFolder();

// The folder for the program's temporary files (the decoder's "VqW..." files): the runtime
// folder + "/tmp", made 0700 when missing and `create` is set. Empty when there is no runtime
// folder (or no such folder and `create` is not set).
QString ProgramTempFolder(bool create = true);

// Full path of the running executable; empty when the system does not say.
QString ExecutablePath();
// The folder that holds it (without a trailing slash); empty when the system does not say.
QString ExecutableFolder();

}  // namespace qv7
