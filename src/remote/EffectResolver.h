// Which effect a remote caller means by a word: an id, an exact name in the window's language,
// or a built-in effect's resource name (letter case ignored), in that order.
#pragma once

#include "remote/BoardControl.h"

#include <QString>

#include <vector>

namespace qv7 {

// The longest word a caller may send: a file path of the settings file.
inline constexpr int kRemoteArgumentLimit = 260;

struct ResolvedEffect {
    enum class Problem { None, Empty, TooLong, Unknown, Ambiguous };
    Problem problem = Problem::None;
    int id = -1;
    // For a problem: what to tell the caller.
    QString message;
};

ResolvedEffect ResolveEffect(const std::vector<BoardEffect>& effects, const QString& word);

// "A".."D" (either case) to 1..4; 0 for anything else.
int KeyNumberOf(const QString& letter);

}  // namespace qv7
