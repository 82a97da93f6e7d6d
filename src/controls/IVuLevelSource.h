// What a level-meter group needs from whatever produces audio levels.
#pragma once

#include <span>

class IVuLevelSource {
public:
    virtual ~IVuLevelSource() = default;

    // Non-zero while levels are being produced. Called on the UI thread at every poll.
    virtual int IsActive() = 0;

    // Fills the first entries of `levels` (one per meter, in the meters' order) and returns how
    // many it filled; the group ignores a count outside [0, levels.size()]. Called on the UI
    // thread, only while IsActive() is non-zero; must not block.
    virtual int GetLevels(std::span<int> levels) = 0;
};
