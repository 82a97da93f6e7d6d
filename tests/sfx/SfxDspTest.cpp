// The measuring and mastering the effects rely on: the loudness meter against the reference
// levels of the recommendation, true peak and band levels of known signals, the mastering
// guarantees on hostile input, and the click detector of the quality check on signals with and
// without clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "dsp/Loudness.h"
#include "dsp/Master.h"
#include "dsp/Meter.h"
#include "dsp/Random.h"
#include "sfx/SfxAnalysis.h"

namespace {

// Builds signals whose loudness, peak and clicks can be worked out by hand, then checks that the
// measuring, mastering and click-finding code agrees. Sine and Concat make most of the inputs, and
// table-driven loops label each failure with its case. The mastering test measures its own output
// with sfx::Measure, so it leans on the meter tests before it. Noise is drawn in sequence from one
// named generator per test, so adding or reordering noise cases changes the samples that later
// ones get.
constexpr double kPi = std::numbers::pi;

// `dbfs` sets the peak, not the RMS: -20 gives an amplitude of 0.1. The phase starts at zero, so
// the first sample is 0.
std::vector<double> Sine(double hz, double dbfs, double seconds) {
    const auto n = static_cast<std::size_t>(seconds * 48000.0);
    std::vector<double> x(n);
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / 48000.0);
    }
    return x;
}

// Parts are butted together without a crossfade, so a change of level between them is abrupt.
std::vector<double> Concat(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(SfxLoudness, MatchesReferenceLevels) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        double integrated;
    };
    // A full-scale 997 Hz sine in one channel reads -3.01 LUFS; quieter passages 13 dB down
    // fall under the relative gate and silence under the absolute one.
    const Case cases[] = {
        {"full-scale sine", Sine(997.0, 0.0, 5.0), -3.01},
        {"sine at -20 dBFS", Sine(997.0, -20.0, 5.0), -23.01},
        {"quiet passages gated out",
         Concat({Sine(997.0, -36.0, 10.0), Sine(997.0, -23.0, 60.0), Sine(997.0, -36.0, 10.0)}),
         -26.01},
        {"silence gated out", Concat({Sine(997.0, -20.0, 20.0), std::vector<double>(48000 * 5)}),
         -23.01},
    };
    // The tolerance is tight enough to show the gates working. Ungated, the 20 s at -36 would pull
    // the third case to about -27.2, and 5 s of silence would pull the last to about -24.0.
    for (const Case& c : cases) {
        EXPECT_NEAR(sfx::MeasureLoudness(c.signal).integrated, c.integrated, 0.1) << c.what;
    }
    EXPECT_LT(sfx::MeasureLoudness(std::vector<double>(48000 * 2)).integrated, -150.0)
        << "silence has no loudness";
}

TEST(SfxMeter, TruePeakAndBands) {
    // A 12 kHz sine sampled 45 degrees off its crests: every sample at 0.707, the wave at 1.
    std::vector<double> offCrest(48000);
    // The phase advances a quarter cycle per sample from an eighth, so a plain sample peak would
    // read -3 dB. Only interpolation between samples reaches 0.
    for (std::size_t i = 0; i < offCrest.size(); ++i) {
        offCrest[i] = std::sin(2.0 * kPi * (static_cast<double>(i) / 4.0 + 0.125));
    }
    struct Case {
        const char* what;
        std::vector<double> signal;
        double truePeakDb;
    };
    const Case cases[] = {
        {"sine between its samples' crests", offCrest, 0.0},
        {"997 Hz at -6 dBFS", Sine(997.0, -6.0, 1.0), -6.0},
        {"silence", std::vector<double>(4800), -200.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(sfx::Measure(c.signal).truePeakDb, c.truePeakDb, 0.15) << c.what;
    }

    // A sine's mean square is half its amplitude squared: -3 dB at full scale, in its band only.
    const std::vector<double> high = Sine(4000.0, -10.0, 2.0);
    const sfx::Figures f = sfx::Measure(high);
    EXPECT_NEAR(f.band4000Db, -13.01, 0.3);
    EXPECT_LT(f.band500Db, f.band4000Db - 60.0);
    EXPECT_NEAR(f.integratedAbove200, f.integrated, 0.1) << "4 kHz passes the high-pass";
    const sfx::Figures low = sfx::Measure(Sine(60.0, -10.0, 2.0));
    EXPECT_LT(low.integratedAbove200, low.integrated - 20.0) << "60 Hz does not";
    EXPECT_NEAR(sfx::Measure(Sine(500.0, -20.0, 2.0)).band500Db, -23.01, 0.3);

    // The end: a sound that stops before the last 100 ms, and one that is still going.
    const sfx::Figures stops =
        sfx::Measure(Concat({Sine(1000.0, -10.0, 1.0), std::vector<double>(6000)}));
    // The 6000 appended zeros last 125 ms, so the final 100 ms window holds nothing of the tone.
    EXPECT_LT(stops.last100Lufs, stops.loudest400 - 60.0);
    const sfx::Figures going = sfx::Measure(Sine(1000.0, -10.0, 1.0));
    EXPECT_NEAR(going.last100Lufs, going.loudest400, 0.2);
}

TEST(SfxMaster, HoldsCeilingBudgetFadesAndLevelOnHostileInput) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        sfx::Mastering mastering;
    };
    sfx::Random random("master-test");
    std::vector<double> spiky = Sine(220.0, -30.0, 3.0);
    // Spikes 9.5 dB over full scale stand on a sine at -30 dBFS, so raising the sine to a loudness
    // target makes the limiter work hard.
    for (std::size_t i = 1000; i < spiky.size(); i += 9000) {
        spiky[i] = 3.0;  // far over full scale
    }
    std::vector<double> offset = Sine(440.0, -12.0, 2.0);
    // With an amplitude of about 0.25, the shifted sine stays between 0.15 and 0.65 and never
    // crosses zero.
    for (double& x : offset) {
        x += 0.4;
    }
    // The first 30000 samples, 625 ms, are silent. The check on leading silence passes only if
    // mastering trims them.
    std::vector<double> late(48000 * 2, 0.0);
    for (std::size_t i = 30000; i < late.size(); ++i) {
        const double u = random.Uniform(-1.0, 1.0);
        late[i] = 0.2 * u;
    }
    // Crests between the samples, 3 dB over the samples themselves.
    std::vector<double> offCrest(48000);
    for (std::size_t i = 0; i < offCrest.size(); ++i) {
        offCrest[i] = 0.5 * std::sin(2.0 * kPi * (static_cast<double>(i) / 4.0 + 0.125));
    }
    const Case cases[] = {
        {"spikes far over full scale", spiky, sfx::kHeld},
        {"spikes with a budget of 2 dB", spiky, sfx::kHeld.Budget(2.0)},
        {"a constant offset", offset, sfx::kHeld},
        {"a sound after a long silence", late, sfx::kHit},
        {"a very quiet sine", Sine(1000.0, -70.0, 2.0), sfx::kHeld},
        {"peaks between the samples", offCrest, sfx::kHit},
        {"a hit by its true peak", late, sfx::kPeakHit},
        {"a long fade", Sine(300.0, -20.0, 3.0), sfx::kHeld.Fade(1.0)},
    };
    for (const Case& c : cases) {
        sfx::MasterReport report;
        const std::vector<std::int16_t> out = sfx::Master(c.signal, c.mastering, &report);
        ASSERT_FALSE(out.empty()) << c.what;
        const sfx::Figures f = sfx::Measure(out);
        EXPECT_LE(f.truePeakDb, sfx::kCeilingDb) << c.what;
        // Agreement to 1e-9 means the report describes the final 16-bit samples, not the signal
        // before rounding.
        EXPECT_NEAR(report.figures.truePeakDb, f.truePeakDb, 1e-9) << c.what;
        EXPECT_LE(report.reductionDb, c.mastering.budgetDb + 1e-9) << c.what;
        EXPECT_EQ(out.front(), 0) << c.what;
        EXPECT_EQ(out.back(), 0) << c.what;
        double mean = 0.0;
        for (std::int16_t s : out) {
            mean += s;
        }
        mean /= static_cast<double>(out.size());
        // In 16-bit steps: 16 is about -66 dBFS, while the 0.4 offset left in place at unity gain
        // would be about 13100.
        EXPECT_LT(std::fabs(mean), 16.0) << c.what;
        std::size_t first = 0;
        // 104 steps is about -50 dBFS. An output with nothing that loud runs to the end and fails
        // below, if it is longer than 50 ms.
        while (first < out.size() && std::abs(out[first]) < 104) {
            ++first;
        }
        EXPECT_LT(first, 2400u) << c.what << ": silence left at the start";
        switch (c.mastering.level) {
            case sfx::Level::Sustained:
            case sfx::Level::Impulsive: {
                const double level =
                    c.mastering.level == sfx::Level::Sustained ? f.integrated : f.loudest400;
                const bool atTarget = std::fabs(level - c.mastering.target) < 0.5;
                // Falling short of the target is accepted only when the limiter has spent its
                // budget: with 2 dB allowed, more than 1.99 must be used. Being too loud has no
                // such excuse.
                const bool budgetBound =
                    level < c.mastering.target && report.reductionDb > c.mastering.budgetDb - 0.01;
                EXPECT_TRUE(atTarget || budgetBound)
                    << c.what << ": " << level << " LUFS, reduction " << report.reductionDb;
                break;
            }
            case sfx::Level::Peak:
                // Level here comes from gain alone: the true peak lands on the limiter's ceiling
                // with practically no reduction.
                EXPECT_NEAR(f.truePeakDb, sfx::kLimiterCeilingDb, 0.1) << c.what;
                EXPECT_LT(report.reductionDb, 0.01) << c.what << ": not limited";
                break;
        }
        // Shorter fades may leave the last 100 ms loud. A linear one-second fade would hold that
        // stretch at a tenth of full gain or less.
        if (c.mastering.fadeOut >= 0.5) {
            EXPECT_LT(f.last100Lufs, f.loudest400 - 20.0) << c.what;
        }
    }
}

TEST(SfxClickDetector, FlagsDiscontinuitiesNotSounds) {
    struct Case {
        const char* what;
        std::function<std::vector<double>()> make;
        bool click;
    };
    sfx::Random random("click-test");
    // Captures the generator by reference, and the cases call it when their signal is made, inside
    // the loop below.
    auto noise = [&](double level, std::size_t n) {
        std::vector<double> x(n);
        for (double& v : x) {
            const double u = random.Uniform(-1.0, 1.0);
            v = level * u;
        }
        return x;
    };
    const Case cases[] = {
        {"clean sine", [] { return Sine(1000.0, -10.0, 1.0); }, false},
        {"white noise", [&] { return noise(0.3, 48000); }, false},
        {"noise burst starting at full level",
         [&] {
             auto x = Concat({std::vector<double>(20000), noise(0.5, 20000)});
             // The burst jumps from silence to full level, then falls to 1/e every 2000 samples,
             // about 42 ms. Its attack must not count as a click.
             for (std::size_t i = 20000; i < x.size(); ++i) {
                 x[i] *= std::exp(-static_cast<double>(i - 20000) / 2000.0);
             }
             return x;
         },
         false},
        {"low pulse train",
         [] {
             std::vector<double> x(48000);
             for (std::size_t i = 0; i < x.size(); ++i) {
                 // Pulses of 40 samples repeat every 700, about 69 Hz. Each hard edge has others
                 // like it within 15 ms, as in a low voice.
                 x[i] = i % 700 < 40 ? 0.5 : 0.0;
             }
             return x;
         },
         false},
        {"spike of 1 % on a sine",
         [] {
             auto x = Sine(1000.0, -10.0, 1.0);
             // Sample 24000 falls on a zero crossing, and the sine moves by up to 0.041 per
             // sample, so neither level nor slope gives this spike away.
             x[24000] += 0.01;
             return x;
         },
         true},
        {"tone starting mid-cycle",
         [] {
             auto x = Sine(4800.0, -6.0, 1.0);
             // A cycle is 10 samples, so full level begins three samples into one: the signal
             // leaps from about 0.01 to 0.48.
             for (std::size_t i = 0; i < 24013; ++i) {
                 x[i] *= 0.02;
             }
             return x;
         },
         true},
        {"tone cut mid-cycle",
         [] {
             auto x = Sine(440.0, -6.0, 1.0);
             // The cut comes about a tenth of a cycle after a zero crossing, dropping from about
             // 0.27 to 0 in one sample.
             for (std::size_t i = 30011; i < x.size(); ++i) {
                 x[i] = 0.0;
             }
             return x;
         },
         true},
    };
    // The limits of 5 and 30 leave a wide gap, and the quality check's own limit of 15 lies inside
    // it.
    for (const Case& c : cases) {
        const double ratio = sfxtest::WorstClickRatio(c.make());
        if (c.click) {
            EXPECT_GT(ratio, 30.0) << c.what;
        } else {
            EXPECT_LT(ratio, 5.0) << c.what;
        }
    }
}

}  // namespace
