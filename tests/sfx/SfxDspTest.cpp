// The measuring and mastering the effects rely on: the loudness meter against the reference
// levels of the recommendation, the mastering guarantees on hostile input, and the click
// detector of the quality check on signals with and without clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "dsp/Loudness.h"
#include "dsp/Master.h"
#include "dsp/Random.h"
#include "sfx/SfxAnalysis.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> Sine(double hz, double dbfs, double seconds) {
    const auto n = static_cast<std::size_t>(seconds * 48000.0);
    std::vector<double> x(n);
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / 48000.0);
    }
    return x;
}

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
    for (const Case& c : cases) {
        EXPECT_NEAR(sfx::MeasureLoudness(c.signal).integrated, c.integrated, 0.1) << c.what;
    }
    EXPECT_LT(sfx::MeasureLoudness(std::vector<double>(48000 * 2)).integrated, -150.0)
        << "silence has no loudness";
}

TEST(SfxMaster, HoldsCeilingFadesAndLevelOnHostileInput) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        sfx::Level level;
    };
    sfx::Random random("master-test");
    std::vector<double> spiky = Sine(220.0, -30.0, 3.0);
    for (std::size_t i = 1000; i < spiky.size(); i += 9000) {
        spiky[i] = 3.0;  // far over full scale
    }
    std::vector<double> offset = Sine(440.0, -12.0, 2.0);
    for (double& x : offset) {
        x += 0.4;
    }
    std::vector<double> late(48000 * 2, 0.0);
    for (std::size_t i = 30000; i < late.size(); ++i) {
        const double u = random.Uniform(-1.0, 1.0);
        late[i] = 0.2 * u;
    }
    const Case cases[] = {
        {"spikes far over full scale", spiky, sfx::Level::Sustained},
        {"a constant offset", offset, sfx::Level::Sustained},
        {"a sound after a long silence", late, sfx::Level::Impulsive},
        {"a very quiet sine", Sine(1000.0, -70.0, 2.0), sfx::Level::Sustained},
    };
    const int ceiling = static_cast<int>(std::floor(32768.0 * std::pow(10.0, -1.0 / 20.0)));
    for (const Case& c : cases) {
        const std::vector<std::int16_t> out = sfx::Master(c.signal, c.level);
        ASSERT_FALSE(out.empty()) << c.what;
        int peak = 0;
        double mean = 0.0;
        for (std::int16_t s : out) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            mean += s;
        }
        mean /= static_cast<double>(out.size());
        EXPECT_LE(peak, ceiling) << c.what;
        EXPECT_EQ(out.front(), 0) << c.what;
        EXPECT_EQ(out.back(), 0) << c.what;
        EXPECT_LT(std::fabs(mean), 16.0) << c.what;
        std::size_t first = 0;
        while (first < out.size() && std::abs(out[first]) < 104) {
            ++first;
        }
        EXPECT_LT(first, 2400u) << c.what << ": silence left at the start";
        if (c.level == sfx::Level::Sustained) {
            EXPECT_NEAR(sfx::MeasureLoudness(out).integrated, sfx::kSustainedLufs, 0.5) << c.what;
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
                 x[i] = i % 700 < 40 ? 0.5 : 0.0;
             }
             return x;
         },
         false},
        {"spike of 1 % on a sine",
         [] {
             auto x = Sine(1000.0, -10.0, 1.0);
             x[24000] += 0.01;
             return x;
         },
         true},
        {"tone starting mid-cycle",
         [] {
             auto x = Sine(4800.0, -6.0, 1.0);
             for (std::size_t i = 0; i < 24013; ++i) {
                 x[i] *= 0.02;
             }
             return x;
         },
         true},
        {"tone cut mid-cycle",
         [] {
             auto x = Sine(440.0, -6.0, 1.0);
             for (std::size_t i = 30011; i < x.size(); ++i) {
                 x[i] = 0.0;
             }
             return x;
         },
         true},
    };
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
