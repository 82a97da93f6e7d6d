// Mastering of one effect: DC and rumble removed, leading silence trimmed, loudness set by the
// kind of sound, peaks limited within a budget, both ends faded, then rounded to 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/Meter.h"
#include "dsp/Signal.h"

namespace sfx {

enum class Level {
    // Held sounds (crowds, music, sirens, engines): by integrated loudness, their loudest
    // 400 ms kept under kHeldLoudestCap so that a held sound with one big moment is not louder
    // than the rest of the board where it counts.
    Sustained,
    // Hits and shots: by their loudest 400 ms, so that a short bang is not pushed to a roar.
    Impulsive,
    // Hits whose attack is everything (a crack, a click): the true peak at the ceiling, no
    // limiting at all; the target is ignored.
    Peak,
};

// Every sample, and every peak between samples, stays at or below -1 dBTP; the limiter aims a
// little lower so that rounding and the removal of offset cannot cross it.
inline constexpr double kCeilingDb = -1.0;
inline constexpr double kLimiterCeilingDb = -1.3;
inline constexpr double kHeldLoudestCap = -12.0;

// How one effect is mastered. The defaults of each kind are below; a recipe's catalog entry may
// state its own target, limiting budget, fade and whether it rings out on purpose.
struct Mastering {
    Level level = Level::Sustained;
    double target = -15.5;  // LUFS: integrated (held) or of the loudest 400 ms (hits)
    // Largest gain reduction the limiter may apply, in dB, on any sample: where reaching the
    // target would take more, the effect stays quieter.
    double budgetDb = 6.0;
    double fadeOut = 0.06;  // seconds of raised-cosine fade at the end
    // Ends while still sounding on purpose (a bell left ringing, a bed cut at the bar line):
    // exempt from the rule that the last 100 ms are well under the loudest part.
    bool ringsOut = false;

    constexpr Mastering Target(double lufs) const {
        Mastering m = *this;
        m.target = lufs;
        return m;
    }
    constexpr Mastering Budget(double db) const {
        Mastering m = *this;
        m.budgetDb = db;
        return m;
    }
    constexpr Mastering Fade(double seconds) const {
        Mastering m = *this;
        m.fadeOut = seconds;
        return m;
    }
    constexpr Mastering RingsOut() const {
        Mastering m = *this;
        m.ringsOut = true;
        return m;
    }
};

inline constexpr Mastering kHeld{Level::Sustained, -15.5, 6.0, 0.06, false};
inline constexpr Mastering kHit{Level::Impulsive, -14.0, 6.0, 0.06, false};
inline constexpr Mastering kPeakHit{Level::Peak, kCeilingDb, 0.0, 0.06, false};

struct MasterReport {
    double gainDb = 0.0;       // from the recipe's own level to the file's
    double reductionDb = 0.0;  // largest gain reduction of the limiter, over all samples
    Figures figures;           // of the mastered samples
};

std::vector<std::int16_t> Master(Signal signal, const Mastering& mastering,
                                 MasterReport* report = nullptr);

// Gain that keeps `peaks` (the magnitude to hold at each sample, e.g. InterSamplePeaks of the
// signal) within `ceiling`, reaching each peak gradually over the look-ahead and recovering over
// the release; applied to `signal` in place. Returns the smallest gain applied.
double LimitPeaks(Signal& signal, const Signal& peaks, double ceiling, double lookahead,
                  double release);

}  // namespace sfx
