// Where the file dialog of an add opens: the folder the user last added a file from, else the
// desktop's music folder, else the home folder. The program's own folder (the current one at
// start) is never a place for the user's sounds.
#pragma once

#include <QString>

namespace qv7 {

// The settings key (of the program's own section) that keeps the last folder.
inline constexpr const char16_t* kLastAddFolderKey = u"LastAddFolder";

// The first of `last`, `music`, `home` that is an existing folder; `home` when none is.
QString ChooseStartFolder(const QString& last, const QString& music, const QString& home);

// ChooseStartFolder with the desktop's music and home folders.
QString AddDialogStartFolder(const QString& last);

}  // namespace qv7
