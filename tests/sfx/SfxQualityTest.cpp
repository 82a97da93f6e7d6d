// The committed effects, file by file: the card's header, length, level, true peak, limiting,
// loudness on small loudspeakers, brightness of voices, ends and clicks; that the board is
// evenly loud; a few cheap checks that telling ones sound like their names; and that no two
// sound alike.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/Master.h"
#include "dsp/Meter.h"
#include "sfx/EffectTable.h"
#include "sfx/MasteringFigures.h"
#include "sfx/SfxAnalysis.h"
#include "sfx/WaveImage.h"

namespace {

using sfx::Figures;
using sfxtest::Expected;
using sfxtest::MasteringRow;
using sfxtest::WaveImage;

// Holds the committed wave files to fixed limits and to the recorded mastering figures. Load
// reads, parses and measures a file once and Row looks up its record, so the tests share one
// cached result per effect. The parameterised test judges each effect alone; the later tests
// compare loudness across the board, check selected effects against a measurable trait, and
// compare fingerprints pairwise. The small factories such as Sweeps and Onsets turn numeric limits
// into the checks held in the character table.
constexpr double kMinSeconds = 0.5;
constexpr double kMaxSeconds = 12.7;
constexpr double kMaxMean = 16.0;  // about -66 dBFS of offset
constexpr int kQuietEnd = 33;      // first and last sample within 0.1 % of full scale
constexpr int kAudible = 104;      // -50 dBFS
constexpr std::size_t kMaxLeadingSilence = 2400;  // 50 ms
// Lies between the bounds the click detector is tested with: under 5 for clean sounds, over 30 for
// clicks.
constexpr double kMaxClickRatio = 15.0;
constexpr double kLevelTolerance = 0.5;  // LU around the target
constexpr double kSameFigure = 0.05;     // the record rounds to hundredths
// Applied on both sides of the median, so the loudest and quietest effects may be up to 4 LU
// apart.
constexpr double kBoardSpreadLu = 2.0;
constexpr double kSmallSpeakerLu = 6.0;      // lost under a 200 Hz high-pass at most
constexpr double kVoiceBrightnessDb = 25.0;  // 4 kHz third-octave band under the 500 Hz band
constexpr double kQuietEndLu = 20.0;         // the last 100 ms under the loudest 400 ms

// The cast to unsigned char matters because toupper is undefined for negative values other than
// EOF.
std::string Upper(const char* name) {
    std::string s = name;
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// File names are upper case on disk: gx_jd becomes res/wave/GX_JD.wav. Without QV7_SOURCE_DIR the
// path starts at the working directory.
std::string EffectPath(const char* name) {
    const char* root = std::getenv("QV7_SOURCE_DIR");
    return std::string(root ? root : ".") + "/res/wave/" + Upper(name) + ".wav";
}

std::string FiguresPath() {
    const char* root = std::getenv("QV7_SOURCE_DIR");
    return std::string(root ? root : ".") + "/res/wave/FIGURES.tsv";
}

// The record is read on the first call and kept until the process ends, so returned pointers stay
// valid. A name without a row gives null, which the caller must check.
const MasteringRow* Row(const char* name) {
    static std::string error;
    static const std::map<std::string, MasteringRow> rows =
        sfxtest::ReadMasteringFigures(FiguresPath(), error);
    const auto it = rows.find(name);
    return it == rows.end() ? nullptr : &it->second;
}

// `x` and `figures` are filled only when `ok` is true; otherwise `error` says why, and callers
// assert `ok` before using them.
struct Loaded {
    bool ok = false;
    std::string error;
    WaveImage image;
    std::vector<double> x;
    Figures figures;
};

// Map nodes do not move when others are inserted, so a returned reference stays valid while
// further effects load.
const Loaded& Load(const char* name) {
    static std::map<std::string, Loaded> cache;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    // The entry is inserted before reading, so a failure is cached too and later calls get the
    // same error without trying again.
    Loaded& l = cache[name];
    std::vector<std::uint8_t> bytes;
    if (!sfxtest::ReadFileBytes(EffectPath(name), bytes)) {
        l.error = "cannot read " + EffectPath(name);
    } else if (sfxtest::ParseWave(bytes, l.image, l.error)) {
        l.ok = true;
        l.x = sfxtest::ToUnit(l.image.samples);
        l.figures = sfx::Measure(l.image.samples);
    }
    return l;
}

class SfxQuality : public ::testing::TestWithParam<Expected> {};

TEST_P(SfxQuality, MeetsTheMasteringRules) {
    const Expected e = GetParam();
    const Loaded& l = Load(e.name);
    ASSERT_TRUE(l.ok) << l.error;
    const WaveImage& w = l.image;

    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.fmtSize, 16u);
    EXPECT_EQ(w.formatTag, 1u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.sampleRate, 48000u);
    EXPECT_EQ(w.byteRate, 96000u);
    EXPECT_EQ(w.blockAlign, 2u);
    EXPECT_EQ(w.bitsPerSample, 16u);
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's head. One second gives 96000 data bytes, a file of 96044 and a RIFF size of 96036;
    // an extra chunk would break these equalities.
    EXPECT_EQ(w.dataSize, w.fileSize - 44);
    EXPECT_EQ(w.riffSize, w.dataSize + 36);

    const double seconds = static_cast<double>(w.samples.size()) / 48000.0;
    EXPECT_GE(seconds, kMinSeconds);
    EXPECT_LE(seconds, kMaxSeconds);
    // Must stop the test here: the mean divides by the sample count, and front and back need at
    // least one sample.
    ASSERT_FALSE(w.samples.empty());

    double mean = 0.0;
    for (short s : w.samples) {
        mean += s;
    }
    mean /= static_cast<double>(w.samples.size());
    EXPECT_LE(std::fabs(mean), kMaxMean) << "DC offset";
    EXPECT_LE(std::abs(w.samples.front()), kQuietEnd) << "starts with a click";
    EXPECT_LE(std::abs(w.samples.back()), kQuietEnd) << "ends with a click";
    // Counts samples before the first audible one. A file with none counts its whole length.
    std::size_t first = 0;
    while (first < w.samples.size() && std::abs(w.samples[first]) < kAudible) {
        ++first;
    }
    EXPECT_LT(first, kMaxLeadingSilence) << "silence at the start";
    EXPECT_LE(sfxtest::WorstClickRatio(l.x), kMaxClickRatio) << "a click inside";

    const Figures& f = l.figures;
    EXPECT_LE(f.truePeakDb, sfx::kCeilingDb) << "true peak above -1 dBTP";

    const MasteringRow* row = Row(e.name);
    ASSERT_NE(row, nullptr) << e.name << " is not in " << FiguresPath();
    // Any kind other than "held" counts as a hit, so the effect table and the mastering record
    // must agree on which effects are hits.
    EXPECT_EQ(row->kind != "held", e.hit) << "mastered as " << row->kind;
    // The record is of this file: the same figures measured again.
    EXPECT_NEAR(row->loudest400, f.loudest400, kSameFigure) << "recorded loudest 400 ms";
    EXPECT_NEAR(row->truePeak, f.truePeakDb, kSameFigure) << "recorded true peak";
    // The reduction cannot be measured from the finished file, so the recorded value is compared
    // with the recorded budget, with room for rounding.
    EXPECT_LE(row->reduction, row->budget + kSameFigure)
        << "the limiter took more than the recipe's budget";

    // At its target, unless the budget held it back (then limited by the whole budget), or
    // mastered by its true peak.
    if (row->kind != "peak") {
        // Held sounds are judged by integrated loudness, others by their loudest 400 ms, since the
        // silence and decay around a short hit say little about its strength.
        const double level = row->kind == "held" ? f.integrated : f.loudest400;
        const bool atTarget = std::fabs(level - row->target) <= kLevelTolerance;
        // A held sound may also stop short of its target because its loudest 400 ms has reached
        // the cap. Hits have no such exception, and a level above target passes only within the
        // tolerance.
        const bool cappedLoudest =
            row->kind == "held" && level < row->target &&
            std::fabs(f.loudest400 - sfx::kHeldLoudestCap) <= kLevelTolerance;
        const bool budgetBound = level < row->target && row->reduction >= row->budget - kSameFigure;
        EXPECT_TRUE(atTarget || cappedLoudest || budgetBound)
            << row->kind << ": " << level << " LUFS, target " << row->target << ", reduction "
            << row->reduction << " of " << row->budget << " dB";
    }

    EXPECT_GE(f.integratedAbove200, f.integrated - kSmallSpeakerLu)
        << "most of it under 200 Hz: " << f.integratedAbove200 << " LUFS above, " << f.integrated
        << " LUFS in all";
    // Brightness is asked only of rows marked as voices: a 500 Hz band at -20 dB needs a 4 kHz
    // band of at least -45 dB.
    if (row->voice) {
        EXPECT_GE(f.band4000Db, f.band500Db - kVoiceBrightnessDb)
            << "a dull voice: 4 kHz band " << f.band4000Db << " dB, 500 Hz band " << f.band500Db
            << " dB";
    }
    // Effects marked as ringing out may still be sounding at the end, so only the others must fall
    // away.
    if (!row->ringsOut) {
        EXPECT_LE(f.last100Lufs, f.loudest400 - kQuietEndLu)
            << "cut off: the last 100 ms at " << f.last100Lufs << " LUFS, the loudest 400 ms at "
            << f.loudest400;
    }
}

TEST(SfxBoard, LoudestMomentsAreEvenAcrossTheBoard) {
    std::vector<std::pair<double, const char*>> loudest;
    for (const Expected& e : sfxtest::kEffects) {
        const Loaded& l = Load(e.name);
        ASSERT_TRUE(l.ok) << e.name << ": " << l.error;
        loudest.emplace_back(l.figures.loudest400, e.name);
    }
    std::vector<double> values;
    for (const auto& [lufs, name] : loudest) {
        values.push_back(lufs);
    }
    // One outlier hardly moves the median, so failures point at the odd effect rather than at its
    // neighbours, as a mean might.
    const double median = sfxtest::Percentile(values, 0.5);
    for (const auto& [lufs, name] : loudest) {
        EXPECT_NEAR(lufs, median, kBoardSpreadLu)
            << name << ": loudest 400 ms at " << lufs << " LUFS, the board's median " << median;
    }
}

// The effect's name becomes the test's suffix, so names must be unique and use only letters,
// digits and underscores. One effect can then be run alone by filtering on its name.
INSTANTIATE_TEST_SUITE_P(AllEffects, SfxQuality, ::testing::ValuesIn(sfxtest::kEffects),
                         [](const ::testing::TestParamInfo<Expected>& param) {
                             return std::string(param.param.name);
                         });

// `claim` only explains a failure; the limits captured in `check` decide the result.
struct Character {
    const char* name;
    const char* claim;
    // Returns what was measured; sets `ok`.
    std::function<std::string(const std::vector<double>&, bool& ok)> check;
};

std::string Describe(const std::vector<double>& values) {
    std::ostringstream s;
    s << "p5 " << sfxtest::Percentile(values, 0.05) << " Hz, p50 "
      << sfxtest::Percentile(values, 0.5) << " Hz, p95 " << sfxtest::Percentile(values, 0.95)
      << " Hz over " << values.size() << " frames";
    return s.str();
}

// Compares the 95th with the 5th percentile of the peak track, so a few stray frames cannot pass
// for a sweep. A ratio of 2.0 is an octave. Frames last 85 ms and start 21 ms apart, so more than
// 20 of them cover at least half a second. The floor of 1 Hz keeps the divisor away from zero.
auto Sweeps(double lowHz, double highHz, double minRatio) {
    return [=](const std::vector<double>& x, bool& ok) {
        const auto track = sfxtest::PeakTrack(x, lowHz, highHz, 4096);
        const double ratio =
            sfxtest::Percentile(track, 0.95) / std::max(1.0, sfxtest::Percentile(track, 0.05));
        ok = track.size() > 20 && ratio >= minRatio;
        return Describe(track);
    };
}

// Takes the track's low and high percentiles as the two tones, then wants 85 % of frames within 3
// % of one of them. With tones at 700 and 900 Hz the ratio is 1.29, and a frame at 800 Hz belongs
// to neither, so a smooth glide between the tones fails.
auto TwoTones() {
    return [](const std::vector<double>& x, bool& ok) {
        const auto track = sfxtest::PeakTrack(x, 400.0, 1500.0, 4096);
        const double low = sfxtest::Percentile(track, 0.05);
        const double high = sfxtest::Percentile(track, 0.95);
        std::size_t onEither = 0;
        for (double hz : track) {
            onEither += std::fabs(hz / low - 1.0) < 0.03 || std::fabs(hz / high - 1.0) < 0.03;
        }
        const double ratio = high / std::max(1.0, low);
        ok = ratio > 1.15 && ratio < 1.45 && onEither >= 0.85 * track.size();
        return Describe(track) + ", " + std::to_string(onEither) + " on either tone";
    };
}

// The same spread test as Sweeps on the fundamental instead of the strongest peak. Frames start 50
// ms apart, so more than 20 of them cover over a second.
auto FundamentalRange(double lowHz, double highHz, double minRatio) {
    return [=](const std::vector<double>& x, bool& ok) {
        const auto track = sfxtest::FundamentalTrack(x, lowHz, highHz);
        const double ratio =
            sfxtest::Percentile(track, 0.95) / std::max(1.0, sfxtest::Percentile(track, 0.05));
        ok = track.size() > 20 && ratio >= minRatio;
        return Describe(track);
    };
}

auto Onsets(int least, int most) {
    return [=](const std::vector<double>& x, bool& ok) {
        const int n = sfxtest::CountOnsets(x);
        ok = n >= least && n <= most;
        return std::to_string(n) + " onsets";
    };
}

// A rate of 0, meaning none was found, fails the lower limit. The strength of 0.3 keeps a faint
// chance periodicity from passing.
auto Modulated(double lowHz, double highHz) {
    return [=](const std::vector<double>& x, bool& ok) {
        double strength = 0.0;
        const double rate = sfxtest::ModulationRate(x, lowHz, highHz, strength);
        ok = rate >= lowHz && rate <= highHz && strength >= 0.3;
        return "level rises and falls " + std::to_string(rate) + " times a second, strength " +
               std::to_string(strength);
    };
}

// Both limits are inclusive and leave room for miscounts: the evil laugh's eight syllables are
// accepted as 6 to 9.
auto Syllables(int least, int most) {
    return [=](const std::vector<double>& x, bool& ok) {
        const int n = sfxtest::CountSyllables(x);
        ok = n >= least && n <= most;
        return std::to_string(n) + " syllables";
    };
}

// Searches from 200 Hz to 12 kHz, far wider than the accepted range, so a stronger sound elsewhere
// pulls the median out and fails instead of going unseen.
auto PitchedAround(double lowHz, double highHz) {
    return [=](const std::vector<double>& x, bool& ok) {
        const auto track = sfxtest::PeakTrack(x, 200.0, 12000.0, 4096);
        const double median = sfxtest::Percentile(track, 0.5);
        ok = median >= lowHz && median <= highHz;
        return Describe(track);
    };
}

// Times are relative to the main peak. The spans used below end shortly before it, 8 ms for the
// whip, to keep the event's own rise out of the comparison. The upper limit also fails a
// background that is too faint.
auto StandsOver(double fromSeconds, double toSeconds, double leastDb, double mostDb) {
    return [=](const std::vector<double>& x, bool& ok) {
        const double db = sfxtest::MainEventOver(x, fromSeconds, toSeconds);
        ok = db >= leastDb && db <= mostDb;
        return "the main event's peak " + std::to_string(db) + " dB over the rest";
    };
}

TEST(SfxCharacter, TellingEffectsSoundLikeTheirNames) {
    const Character cases[] = {
        {"gx_jd", "a siren's wail sweeps over more than an octave", Sweeps(300.0, 2500.0, 2.0)},
        {"mc_jchx", "a police siren yelps and wails", Sweeps(300.0, 2500.0, 1.8)},
        {"mc_jhc", "an ambulance alternates two tones", TwoTones()},
        {"sh_fdjy", "an engine's firing rate follows its revolutions",
         FundamentalRange(15.0, 250.0, 2.5)},
        {"sh_mtc", "a motorcycle revs up through its gears", FundamentalRange(15.0, 250.0, 3.0)},
        {"sh_gs", "a drum roll is many strokes", Onsets(25, 200)},
        {"mc_jqss", "a machine gun fires a burst of rounds", Onsets(18, 80)},
        {"sh_qms", "knocking is two sets of three knocks", Onsets(6, 8)},
        {"sh_qjp", "typing is keystroke after keystroke", Onsets(20, 200)},
        {"gx_sxs", "a giggle is two runs of short syllables", Syllables(9, 14)},
        {"zcr_xedx", "an evil laugh is a \"mwa\" and seven slow \"ha\"s", Syllables(6, 9)},
        {"rl_yexs", "a baby's laugh is bursts of syllables", Syllables(8, 16)},
        {"sh_dhls", "a telephone bell is hammered about twenty times a second",
         Modulated(16.0, 24.0)},
        {"zcr_gg1", "crickets chirp at four to five kilohertz", PitchedAround(4000.0, 5500.0)},
        {"gx_njs", "songbirds sing between two and eight kilohertz", PitchedAround(2000.0, 8000.0)},
        // The balance of the parts: what makes them read as what they are.
        {"rl_deg", "a whip's crack stands 20 to 25 dB over the whoosh before it",
         StandsOver(-1.0, -0.008, 20.0, 25.0)},
        {"sh_sdq", "the shotgun's pump is 15 to 20 dB under the blast",
         StandsOver(-1.0, -0.1, 15.0, 20.0)},
        {"mc_md", "the lamps' hum is 15 to 20 dB under the contactor's slam",
         StandsOver(-1.0, -0.04, 15.0, 20.0)},
    };
    for (const Character& c : cases) {
        const Loaded& l = Load(c.name);
        ASSERT_TRUE(l.ok) << c.name << ": " << l.error;
        // Starts false, so a check that does not set it counts as a failure.
        bool ok = false;
        const std::string measured = c.check(l.x, ok);
        EXPECT_TRUE(ok) << c.name << ": " << c.claim << "; measured " << measured;
    }
}

TEST(SfxCharacter, NoTwoEffectsAlike) {
    // Closest pairs when the effects were made: about 6.4 to 6.7 (the two music beds, full and
    // light applause, car engine and motorcycle).
    constexpr double kMinDistance = 4.0;
    // Filled in table order, and the assertion stops at the first file that fails to load, so an
    // index here names the same effect in kEffects.
    std::vector<std::vector<double>> prints;
    for (const Expected& e : sfxtest::kEffects) {
        const Loaded& l = Load(e.name);
        ASSERT_TRUE(l.ok) << e.name << ": " << l.error;
        prints.push_back(sfxtest::Fingerprint(l.x));
    }
    for (std::size_t i = 0; i < prints.size(); ++i) {
        // Starting after `i` compares each pair once and no effect with itself; 61 effects make
        // 1830 pairs.
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            const double d = sfxtest::FingerprintDistance(prints[i], prints[j]);
            EXPECT_GE(d, kMinDistance)
                << sfxtest::kEffects[i].name << " and " << sfxtest::kEffects[j].name << " alike";
        }
    }
}

}  // namespace
