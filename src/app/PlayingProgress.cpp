/*
 * Works out one step of the bar from the clock and the config's start and length. It keeps no
 * state of its own: a bar already at its maximum tells that the full tick has been drawn.
 */
#include "app/PlayingProgress.h"

#include "library/AppConfig.h"
#include "toolkit/Progress.h"

#include <algorithm>
#include <limits>

namespace qv7 {
namespace {

int ToRangeValue(uint32_t ms) {
    return static_cast<int>(std::min<uint32_t>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

bool StepPlayingProgress(SProgress& progress, CAppConfig& config, uint32_t now) {
    if (config.playingLength != 0) {
        const uint32_t elapsed = now - config.playingStart;  // unsigned: right across the wrap
        if (elapsed < config.playingLength) {
            progress.SetRange(0, ToRangeValue(config.playingLength));
            progress.SetValue(ToRangeValue(elapsed));
            return true;
        }
        // With length 1000 and ticks at 900, 1200 and 1500 the bar shows 900, then 1000, then 0
        // with false returned.
        if (progress.GetValue() != progress.GetMax()) {
            progress.SetValue(progress.GetMax());
            config.playingLength = 0;
            config.playingStart = 0;
            return true;
        }
    } else if (progress.GetValue() != progress.GetMax()) {
        progress.SetValue(progress.GetMax());
        return true;
    }
    progress.SetValue(0);
    return false;
}

}  // namespace qv7
