// Loading effects into the virtual card's keys through CLoadFlow: what arrives in DIR/keyN.wav,
// the progress, the notices and every failure, with the system volume given by the test.
#include "loadflow/LoadFlowSupport.h"

#include "CmdPrepare.h"
#include "HidDevice/DeviceTestSupport.h"
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "library/EffectSettings.h"
#include "loading/AudioFixtures.h"
#include "loading/CardFormatConverter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv7 {
namespace {

using test::ConnectedCard;
using test::FixedMaster;
using test::LoadOutcome;
using test::RunLoad;

// Drives CLoadFlow against a virtual card and compares what the card stored in its key files with
// values worked out by hand or made by the prepare command. A test builds a LoadRequest, RunLoad
// carries it to its end and returns the final message, notices, total and progress, and the
// helpers below then look at the key file, the traffic and the decoder's leftovers. The pointer on
// this line is shared state: main sets it and exports the folder through the environment before a
// test runs, and TempFolderEmpty depends on both.
QTemporaryDir* g_tmp = nullptr;  // the runtime folder, whose "tmp" has the decoder's files

// ReadBytes gives an empty array when the file cannot be opened, so a key that was never loaded
// and an empty key file look the same to the caller.
QByteArray KeyFile(const ConnectedCard& link, int key) {
    return test::ReadBytes(CVirtualCard::KeyFile(link.Dir(), key));
}

// Counts on the traffic lines marked "> " as the sign of a sent load. The failure tests expect
// false right after ConnectedCard has connected, so connecting itself must leave no such line.
bool SentAnything(const ConnectedCard& link) {
    return !test::TrafficWith(link.Dir(), "> ").empty();
}

// No temporary file of the decoder ("VqW...") is left behind.
bool TempFolderEmpty() {
    // A folder that does not exist lists as empty, so this also holds when no decoder has run yet
    // and "tmp" was not created.
    return QDir(g_tmp->path() + "/tmp").entryList({QStringLiteral("VqW*")}, QDir::Files).isEmpty();
}

// Sets the three fields a load from a file needs and leaves the rest at the defaults of
// LoadRequest. A test that wants another effect gain sets it on the returned request.
LoadRequest Custom(const QString& path, int key, int volume) {
    LoadRequest request;
    request.key = key;
    request.filePath = path;
    request.volume = volume;
    return request;
}

// ---- built-in effects -------------------------------------------------------------------------

// Values that pin the gain: the example of the volume settings, the clipping ends and the
// truncation toward zero of small values.
const std::vector<int16_t> kPattern = {10000, -10000, 32767, -32768, 3, -3, 0};

// Copies the whole pattern `times` times in order; zero or less gives an empty vector. With the 7
// values of kPattern, 100 times make 700 samples, or 1400 bytes of audio behind the 44-byte
// header.
std::vector<int16_t> Repeat(const std::vector<int16_t>& pattern, int times) {
    std::vector<int16_t> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), pattern.begin(), pattern.end());
    }
    return out;
}

// One row of the gain table. Volume and master are both percentages and multiply, so the factor on
// a sample is volume x master / 10000.
struct GainCase {
    const char* name;
    int key;
    int volume;
    int master;
    std::vector<int16_t> expected;  // kPattern after the gain
};

class BuiltInGainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(BuiltInGainTest, HeaderKeptAndSamplesScaled) {
    const GainCase& c = GetParam();
    // 100 patterns: 1444 bytes, 46 blocks, the last one partly filled.
    const std::vector<uint8_t> effect = test::CardWav(Repeat(kPattern, 100));
    // The card is checked before the load, since a missing connection would otherwise show up as a
    // wrong message further down.
    ConnectedCard link;
    ASSERT_TRUE(link.connected);

    const LoadOutcome outcome =
        RunLoad(link.manager, test::BuiltInRequest(effect, c.key, c.volume), FixedMaster(c.master));
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.message, LoadMessage::None);
    EXPECT_TRUE(outcome.notices.empty());

    // The size must be settled before the contents are compared: 44 header bytes and 700 samples
    // of 2 bytes give 1444.
    const QByteArray stored = KeyFile(link, c.key);
    ASSERT_EQ(stored.size(), 1444);
    // The gain may touch bytes from offset 44 on and nothing before. Scaling the header as if it
    // were samples would change its tags and sizes and fail here.
    EXPECT_EQ(stored.left(44), QByteArray(reinterpret_cast<const char*>(effect.data()), 44));
    EXPECT_EQ(test::SamplesOf(stored), Repeat(c.expected, 100));

    EXPECT_EQ(outcome.total, 1444);
    // Progress comes once per 32-byte block and counts bytes: 45 full blocks make 1440, and the
    // 46th carries the last 4. The final value is therefore 1444, the size of the image, and not
    // 46 x 32 = 1472.
    ASSERT_EQ(outcome.progress.size(), 46u);
    EXPECT_EQ(outcome.progress.front(), 32);
    EXPECT_EQ(outcome.progress.back(), 1444);
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
}

// The lambda at the end turns the row's name into the test's name, so names must be unique and
// hold letters, digits or underscores alone, as GoogleTest demands. In the first row 32767 x
// 0.3876 = 12700.49 is stored as 12700 and 3 x 0.3876 = 1.16 as 1. At half volume 32767 gives
// 16383.5 and so 16383, while -3 gives -1.5 and so -1, not -2.
INSTANTIATE_TEST_SUITE_P(
    Gains, BuiltInGainTest,
    ::testing::Values(
        // 76 x 51 / 10000 = 0.3876: 10000 arrives as 3876.
        GainCase{"Volume76System51KeyA", 1, 76, 51, {3876, -3876, 12700, -12700, 1, -1, 0}},
        GainCase{"FullVolumeUnchangedKeyD", 4, 100, 100, kPattern},
        GainCase{"ProgramMutedKeyB", 2, 0, 100, {0, 0, 0, 0, 0, 0, 0}},
        GainCase{"SystemMutedKeyC", 3, 76, 0, {0, 0, 0, 0, 0, 0, 0}},
        GainCase{
            "HalfVolumeTruncatesTowardZero", 1, 50, 100, {5000, -5000, 16383, -16384, 1, -1, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// An image without samples is 44 bytes of header, and 40 of them are kept. The length is checked
// before the first block goes out, so the result is ResourceNotFound and not a failed download.
TEST(LoadFlowTest, ResourceShorterThanItsHeaderSendsNothing) {
    const std::vector<uint8_t> effect = test::CardWav({});
    const std::vector<uint8_t> cut(effect.begin(), effect.begin() + 40);
    ConnectedCard link;
    const LoadOutcome outcome =
        RunLoad(link.manager, test::BuiltInRequest(cut, 1, 76), FixedMaster(100));
    EXPECT_EQ(outcome.message, LoadMessage::ResourceNotFound);
    EXPECT_FALSE(SentAnything(link));
}

// Bytes 40 and 41 are the low half of the little-endian data size, so 8 becomes 0xFFFF = 65535.
// The total still is 44 + 8 = 52, which shows that the length sent comes from the resource itself
// and not from its header. Both volumes are 100, so the samples can be compared unscaled.
TEST(LoadFlowTest, ResourceClaimingMoreThanItHoldsIsSentAsItIs) {
    std::vector<uint8_t> effect = test::CardWav({1000, 2000, 3000, 4000});
    effect[40] = 0xFF;  // data size 0xFF + ... far beyond the 8 sample bytes
    effect[41] = 0xFF;
    ConnectedCard link;
    const LoadOutcome outcome =
        RunLoad(link.manager, test::BuiltInRequest(effect, 2, 100), FixedMaster(100));
    EXPECT_EQ(outcome.message, LoadMessage::None);
    EXPECT_EQ(outcome.total, 52);
    EXPECT_EQ(test::SamplesOf(KeyFile(link, 2)), (std::vector<int16_t>{1000, 2000, 3000, 4000}));
}

// Both kinds of request must stop at the volume. The custom one names a file that does not exist,
// so MasterVolumeUnreadable instead of DecodeFailed shows that the volume problem is reported
// ahead of any trouble with the file.
TEST(LoadFlowTest, UnreadableSystemVolumeLeavesTheCardUntouched) {
    const std::vector<uint8_t> effect = test::CardWav({10000});
    ConnectedCard link;
    // A reading with its error text set stands for a failed query; the volume in it is left at its
    // default.
    const auto broken = [] {
        MasterVolumeReading reading;
        reading.error = "pa_context_connect: Connection refused";
        return reading;
    };
    for (const LoadRequest& request :
         {test::BuiltInRequest(effect, 1, 76), Custom(QStringLiteral("/nonexistent.mp3"), 2, 76)}) {
        const LoadOutcome outcome = RunLoad(link.manager, request, broken);
        EXPECT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.message, LoadMessage::MasterVolumeUnreadable);
        // -1 tells a load that ended without a length from one whose length was 0.
        EXPECT_EQ(outcome.total, -1);
    }
    EXPECT_FALSE(SentAnything(link));
    EXPECT_TRUE(TempFolderEmpty());
}

// Each request has a single defect: a key just below or just above the range 1 to 4, a built-in
// load with no bytes, or a custom load with no path. The volume reader works, so the refusal can
// come from the request alone. Start reports it at once by returning false, without a LoadMessage.
TEST(LoadFlowTest, RequestsWithoutKeyOrAudioAreRefused) {
    const std::vector<uint8_t> effect = test::CardWav({1});
    ConnectedCard link;
    for (const LoadRequest& request :
         {test::BuiltInRequest(effect, 0, 76), test::BuiltInRequest(effect, 5, 76),
          test::BuiltInRequest({}, 1, 76), Custom(QString(), 1, 76)}) {
        // A new flow for each request, because a flow refuses a second Start and an earlier
        // attempt must not be the cause of the refusal.
        CLoadFlow flow(link.manager, FixedMaster(100));
        EXPECT_FALSE(flow.Start(request)) << request.key;
    }
    EXPECT_FALSE(SentAnything(link));
}

// The second request would be valid by itself, with another key and good audio, so it is the
// earlier Start that makes the flow refuse. The order of the locals matters: flow is declared last
// and so destroyed first, while the card and the effect that its download may still need are
// alive.
TEST(LoadFlowTest, SecondStartIsRefused) {
    const std::vector<uint8_t> effect = test::CardWav({1, 2});
    ConnectedCard link;
    CLoadFlow flow(link.manager, FixedMaster(100));
    ASSERT_TRUE(flow.Start(test::BuiltInRequest(effect, 1, 76)));
    EXPECT_FALSE(flow.Start(test::BuiltInRequest(effect, 2, 76)));
    // The destructor waits for the running download.
}

// ---- card removed during a download -----------------------------------------------------------

TEST(LoadFlowTest, CardPulledDuringDownloadFailsAndTheNextLoadWorksAfterReplugging) {
    const std::vector<uint8_t> effect = test::CardWav(Repeat(kPattern, 2000));  // 28,044 bytes
    // One connection serves both halves of the test, since the second load has to work on the same
    // manager after the card has gone and come back.
    ConnectedCard link;
    // The virtual card counts as plugged in while this file exists; removing it is the unplugging.
    const QString present = CVirtualCard::PresentFile(link.Dir());

    const LoadOutcome pulled = RunLoad(link.manager, test::BuiltInRequest(effect, 3, 100),
                                       FixedMaster(100), [&](int sent) {
                                           // 3200 is 100 blocks of 32 bytes. The comparison is for
                                           // equality, so the number has to be a multiple of 32 to
                                           // be met at all, and it is met once, well before the
                                           // end of the 877 blocks.
                                           if (sent == 3200) {
                                               QFile::remove(present);
                                           }
                                       });
    EXPECT_EQ(pulled.message, LoadMessage::DownloadFailed);
    // The last progress value must stay below the full size, so a failed load does not report
    // itself as complete.
    EXPECT_LT(pulled.progress.back(), 28044);
    // The blocks that did arrive must not be left in the key as a truncated effect.
    EXPECT_TRUE(KeyFile(link, 3).isEmpty());

    // Plugged in again: the presence handling reconnects, and the next load goes through.
    link.manager.Disconnect();
    // An empty file is enough, as its existence is what marks the card as present. It is created
    // after Disconnect and before Connect: the old connection has to be given up first, and the
    // new one needs the card to be there.
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(link.manager.Connect(link.card.get(), &link.protocol));
    // The same effect goes to the same key, so whatever the broken download left behind would get
    // in the way here.
    const LoadOutcome again =
        RunLoad(link.manager, test::BuiltInRequest(effect, 3, 100), FixedMaster(100));
    EXPECT_EQ(again.message, LoadMessage::None);
    EXPECT_EQ(KeyFile(link, 3).size(), 28044);
}

// ---- custom effects ---------------------------------------------------------------------------

class CustomLoadTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share the encoded files and must not change
    // them. When the encoder fails, MakeMp3 returns an empty path; the tests that use one assert
    // on it first.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QDir dir(dir_->path());
        // Mono, so that the level after the gain is the decoder's alone (no mix-down).
        const WaveFormat mono = MakePcmFormat(1, 44100, 16);
        tone20_ = test::MakeMp3(dir, "tone20.mp3", MakePcmFormat(2, 44100, 16), 20, {"-b", "128"});
        tone5_ = test::MakeMp3(dir, "tone5.mp3", mono, 5, {"-m", "m", "-b", "64"});
        // The name ends in .mp3 although the contents are plain text, so a decoder has to look
        // into the file to refuse it.
        text_ = dir.filePath("notes.mp3");
        QFile file(text_);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("These are my notes, not an MP3 at all.\n");
        }
    }
    // Deleting the QTemporaryDir removes the folder together with the files made in it.
    static void TearDownTestSuite() { delete dir_; }

    static QTemporaryDir* dir_;
    static QString tone20_, tone5_, text_;
};
QTemporaryDir* CustomLoadTest::dir_ = nullptr;
QString CustomLoadTest::tone20_, CustomLoadTest::tone5_, CustomLoadTest::text_;

// Builds the header anew from the card's format and the data size found in the image, then
// compares the 44 bytes. The size itself is therefore not checked against the length of the image,
// which is needed where a download was cut short of what its header says. The ASSERT leaves this
// function alone; the calling test goes on.
void ExpectCardFormatHeader(const QByteArray& wav) {
    ASSERT_GE(wav.size(), 44);
    const auto* p = reinterpret_cast<const uint8_t*>(wav.constData());
    uint8_t expected[kWavHeaderSize];
    // The size is little-endian: 00 f9 15 00 reads as 0x15F900 = 1,440,000. The top byte is
    // widened to uint32_t before the shift, because as an int a value of 0x80 or more would run
    // into the sign bit.
    const uint32_t dataSize = p[40] | p[41] << 8 | p[42] << 16 | static_cast<uint32_t>(p[43]) << 24;
    WriteWavHeader(expected, kCardFormat, dataSize);
    EXPECT_EQ(wav.left(44), QByteArray(reinterpret_cast<const char*>(expected), 44));
}

TEST_F(CustomLoadTest, TwentySecondsIntoKeyBAreCutToWhatTheCardTakes) {
    ASSERT_FALSE(tone20_.isEmpty()) << "lame failed";
    ConnectedCard link;
    // Two limits act one after the other: conversion keeps 15 of the 20 seconds, and the download
    // then stops at 1,400,000 bytes, which is 43,750 full blocks. The load still ends with None,
    // since being cut is a notice and not a failure.
    const LoadOutcome outcome = RunLoad(link.manager, Custom(tone20_, 2, 100), FixedMaster(100));
    EXPECT_EQ(outcome.message, LoadMessage::None);
    // 15 s of card audio would be 1,440,044 bytes; the download stops at 1,400,000.
    EXPECT_EQ(outcome.total, 1400000);
    const QByteArray stored = KeyFile(link, 2);
    EXPECT_EQ(stored.size(), 1400000);
    ExpectCardFormatHeader(stored);
    // The header keeps the size from before the download was cut, so it claims more than the key
    // holds. The length 4 is passed explicitly because the bytes contain zeros, which would end a
    // C string.
    EXPECT_EQ(stored.mid(40, 4), QByteArray("\x00\xf9\x15\x00", 4)) << "15 s: 1,440,000 bytes";
    EXPECT_EQ(outcome.notices,
              (std::vector<std::pair<LoadMessage, int>>{{LoadMessage::CapacityNotice, 15}}));
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(CustomLoadTest, TwentySecondsIntoKeyAKeepTenSeconds) {
    ASSERT_FALSE(tone20_.isEmpty()) << "lame failed";
    ConnectedCard link;
    // The same file as for key B, but key 1 keeps 10 seconds: 10 x 48000 samples x 2 bytes =
    // 960,000. That is below the download's own limit, so the image arrives whole.
    const LoadOutcome outcome = RunLoad(link.manager, Custom(tone20_, 1, 100), FixedMaster(100));
    EXPECT_EQ(outcome.message, LoadMessage::None);
    const QByteArray stored = KeyFile(link, 1);
    ExpectCardFormatHeader(stored);
    // Just over 10 s: the decoder stops after the frame (1152 samples at 44.1 kHz, 2508 bytes at
    // 48 kHz) that reaches the limit.
    EXPECT_GE(stored.size(), 44 + 960000);
    // One frame more than the limit at most: 1152 x 48000 / 44100 = 1253.9, rounded up to 1254
    // samples of 2 bytes, gives the 2508.
    EXPECT_LE(stored.size(), 44 + 960000 + 2508);
    EXPECT_EQ(outcome.notices,
              (std::vector<std::pair<LoadMessage, int>>{{LoadMessage::CapacityNotice, 10}}));
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(CustomLoadTest, ShortEffectIsSentWholeAtTheLoadingGain) {
    ASSERT_FALSE(tone5_.isEmpty()) << "lame failed";
    ConnectedCard link;
    const LoadOutcome outcome = RunLoad(link.manager, Custom(tone5_, 4, 76), FixedMaster(51));
    EXPECT_EQ(outcome.message, LoadMessage::None);
    EXPECT_TRUE(outcome.notices.empty());
    const QByteArray stored = KeyFile(link, 4);
    ExpectCardFormatHeader(stored);
    // Five seconds at 96,000 bytes per second are the least that may arrive. MP3 encoding pads the
    // ends, so up to four frames, 10,032 bytes, are allowed on top.
    EXPECT_GE(stored.size(), 44 + 5 * 96000);
    EXPECT_LE(stored.size(), 44 + 5 * 96000 + 4 * 2508);  // the encoder's padding frames
    // The tone's peak, half of full scale, scaled by 0.3876.
    const std::vector<int16_t> samples = test::SamplesOf(stored);
    const int peak = *std::max_element(samples.begin(), samples.end());
    // 16383 x 0.3876 is about 6350, and 5 percent of it about 318. The margin is there because
    // lossy coding and resampling do not keep the peak exactly; a gain left out or applied twice
    // would fall far outside.
    EXPECT_NEAR(peak, 16383 * 0.3876, 16383 * 0.3876 * 0.05);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(CustomLoadTest, UndecodableFileSendsNothing) {
    // A file with the wrong contents and a file that is not there must end in the same message.
    // Each gets a card of its own, so the traffic looked at belongs to that case.
    const struct {
        const char* what;
        QString path;
    } cases[] = {{"text named .mp3", text_}, {"missing file", dir_->filePath("gone.mp3")}};
    for (const auto& c : cases) {
        ConnectedCard link;
        const LoadOutcome outcome = RunLoad(link.manager, Custom(c.path, 1, 76), FixedMaster(100));
        EXPECT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.message, LoadMessage::DecodeFailed) << c.what;
        EXPECT_FALSE(SentAnything(link)) << c.what;
        EXPECT_TRUE(TempFolderEmpty()) << c.what;
    }
}

// Every format the program takes, at several rates and channel counts, at a gain made of the
// volume, the system volume and the effect's own factor: the key holds exactly what
// "qv7ctl prepare" makes of the same file at that gain.
TEST_F(CustomLoadTest, EveryFormatLoadsTheImageQv7ctlPrepareGives) {
    // The files are encoded while the table below is being filled, before the first load starts. A
    // failed encoder leaves an empty path, caught at the top of the loop.
    const QDir dir(dir_->path());
    const struct {
        const char* what;
        QString path;
        int key;
        int volume, master;
        double effectGain;
    } cases[] = {
        {"MP3", tone5_, 2, 76, 51, 1.0},
        {"8 kHz WAV", test::MakeAudioFile(dir, "phone.wav", MakePcmFormat(1, 8000, 16), 2), 1, 100,
         100, 1.0},
        {"384 kHz WAV", test::MakeAudioFile(dir, "hires.wav", MakePcmFormat(2, 384000, 16), 1), 3,
         50, 100, 1.5},
        {"96 kHz FLAC", test::MakeAudioFile(dir, "hires.flac", MakePcmFormat(2, 96000, 16), 3), 4,
         76, 100, 0.5},
        {"Ogg Vorbis cut to key A",
         test::MakeAudioFile(dir, "long.ogg", MakePcmFormat(1, 44100, 16), 12), 1, 90, 80, 1.2},
        {"Opus", test::MakeAudioFile(dir, "voice.opus", MakePcmFormat(2, 48000, 16), 2), 2, 76, 29,
         2.0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.what << ": the encoder failed";
        ConnectedCard link;
        LoadRequest request = Custom(c.path, c.key, c.volume);
        // The third factor on top of volume and system volume. It may exceed 1, as with 50 x 100 x
        // 1.5, where the resulting gain is 75 percent.
        request.effectGain = c.effectGain;
        const LoadOutcome outcome = RunLoad(link.manager, request, FixedMaster(c.master));
        ASSERT_EQ(outcome.message, LoadMessage::None) << c.what;
        const QByteArray stored = KeyFile(link, c.key);
        ExpectCardFormatHeader(stored);

        const QString out = dir.filePath("prepared.wav");
        // The command takes one percentage, so the three factors are folded into it: 76 x 51 / 100
        // x 1.0 = 38.76, or 76 x 29 / 100 x 2.0 = 44.08. Dividing by 100.0 keeps the fraction that
        // an integer division would drop.
        const double gain = c.volume * c.master / 100.0 * c.effectGain;
        // The command's two output streams both go here, which keeps its text out of the test log.
        std::FILE* sink = std::fopen("/dev/null", "w");
        // Key numbers become letters, 2 giving "B". The gain is written with 17 significant
        // digits, enough to read back the same double; fewer could shift a sample by rounding and
        // break the byte comparison.
        const int status =
            RunPrepareCommand({QString(QChar(u'A' + c.key - 1)), c.path, QStringLiteral("-o"), out,
                               QStringLiteral("--volume"), QString::number(gain, 'g', 17)},
                              sink, sink);
        std::fclose(sink);
        ASSERT_EQ(status, 0) << c.what;
        QFile prepared(out);
        ASSERT_TRUE(prepared.open(QIODevice::ReadOnly));
        // The prepared file is cut to 1,400,000 bytes because the download stops there. Comparing
        // inside EXPECT_TRUE keeps a mismatch from printing both images.
        EXPECT_TRUE(stored == prepared.readAll().left(1400000)) << c.what;
        EXPECT_TRUE(TempFolderEmpty()) << c.what;
    }
}

// ---- the checks of the load command -----------------------------------------------------------

// The effect's own factor goes with the request: its volume, and for a measured custom effect
// with "Even loudness" on, the correction to -16 LUFS.
TEST(PrepareLoadTest, EffectsVolumeAndEvenLoudnessGoWithTheRequest) {
    const ModuleInstance module{QStringLiteral("/usr/bin/qv7"), {}};
    CAppConfig settings;
    settings.LoadSettings(QString(), &module);
    ASSERT_TRUE(settings.AddCustomEffect(
        MakeEffectRecord(kEffectCustom, u"quiet", QStringLiteral("/music/quiet.flac"))));
    // The volume stored under this name is expected back as the factor 1.5 of kHostFirstId, and
    // the 50 stored under the path as 0.5 of the custom effect.
    settings.SetEffectVolume(QStringLiteral("zcr_ccyx"), 150);
    settings.SetEffectVolume(QStringLiteral("/music/quiet.flac"), 50);
    settings.SetEffectLoudness(QStringLiteral("/music/quiet.flac"), Loudness{-28, -20});
    ConnectedCard link;
    // Even loudness must leave the built-in effect at 1.5. For the custom one the 12 dB from -28
    // to -16 are a factor of 10^(12/20) = 3.981, and with its own volume 0.5 x 3.981 = 1.9905.
    const struct {
        bool even;
        int effectId;
        double gain;
    } cases[] = {
        {false, kHostFirstId, 1.5},
        {false, kCustomFirstId, 0.5},
        {true, kHostFirstId, 1.5},
        {true, kCustomFirstId, 0.5 * std::pow(10, 12 / 20.0)},  // -28 LUFS up to -16
    };
    for (const auto& c : cases) {
        // Set again for each row, since the settings object is shared and would keep the value of
        // the row before.
        settings.SetEvenLoudness(c.even);
        LoadRequest request;
        ASSERT_EQ(PrepareLoad(&link.manager, settings, c.effectId, 2, &request), LoadMessage::None);
        EXPECT_NEAR(request.effectGain, c.gain, 1e-9) << c.effectId << (c.even ? " even" : "");
    }
}

TEST(PrepareLoadTest, CardEffectAndResource) {
    // The first built-in effect has a fixture WAVE resource (fixtures/wave), the others none.
    QTemporaryDir data;
    const ModuleInstance module{QStringLiteral("/usr/bin/qv7"), {}};
    CAppConfig settings;
    settings.LoadSettings(data.path(), &module);
    ASSERT_TRUE(settings.AddCustomEffect(
        MakeEffectRecord(kEffectCustom, u"mine", QStringLiteral("/music/mine.mp3"))));
    // Settings loaded without a module have nowhere to take a built-in resource from, which is one
    // of the cases below.
    CAppConfig noModule;
    noModule.LoadSettings(QString(), nullptr);
    ConnectedCard link;
    // A manager that exists but holds no card must give the same answer as no manager at all.
    CDeviceManager unconnected;

    // The two "+ 1" ids miss in different ways: the built-in one has no WAVE resource, and the
    // custom one lies just past the single effect added above. Both end in ResourceNotFound.
    const struct {
        const char* what;
        ICommDeviceMgmt* manager;
        const CAppConfig* settings;
        int effectId;
        LoadMessage message;
        QString filePath;  // empty: a built-in load
    } cases[] = {
        {"no manager", nullptr, &settings, kHostFirstId, LoadMessage::NotConnected, {}},
        {"no card", &unconnected, &settings, kHostFirstId, LoadMessage::NotConnected, {}},
        {"built-in", &link.manager, &settings, kHostFirstId, LoadMessage::None, {}},
        {"built-in without resource",
         &link.manager,
         &settings,
         kHostFirstId + 1,
         LoadMessage::ResourceNotFound,
         {}},
        {"built-in without module",
         &link.manager,
         &noModule,
         kHostFirstId,
         LoadMessage::ResourceNotFound,
         {}},
        {"custom", &link.manager, &settings, kCustomFirstId, LoadMessage::None,
         QStringLiteral("/music/mine.mp3")},
        {"no such custom effect",
         &link.manager,
         &settings,
         kCustomFirstId + 1,
         LoadMessage::ResourceNotFound,
         {}},
    };
    for (const auto& c : cases) {
        LoadRequest request;
        EXPECT_EQ(PrepareLoad(c.manager, *c.settings, c.effectId, 3, &request), c.message)
            << c.what;
        // After a failure the request is not looked at, so the test promises nothing about what
        // PrepareLoad leaves in it.
        if (c.message != LoadMessage::None) {
            continue;
        }
        EXPECT_EQ(request.key, 3) << c.what;
        EXPECT_EQ(request.volume, kDefaultVolume) << c.what;
        EXPECT_EQ(request.builtIn, c.filePath.isEmpty()) << c.what;
        EXPECT_EQ(request.filePath, c.filePath) << c.what;
        if (request.builtIn) {
            // 44 header bytes and 1000 samples of 2 bytes. This has to stop the test when it is
            // wrong, because the next check reads 2044 bytes from the buffer.
            ASSERT_EQ(request.resource.size(), 2044u) << c.what;
            EXPECT_EQ(test::SamplesOf(
                          QByteArray(reinterpret_cast<const char*>(request.resource.data()), 2044)),
                      std::vector<int16_t>(1000, 10000))
                << c.what;
        }
    }
}

// The seconds are passed for each message but appear in the capacity notice alone, which is why
// that one is listed with both 15 and 10. The caption is "错误" for a missing resource, a thread
// that could not be created and an unreadable system volume, and "提示" for the others.
TEST(LoadMessageTest, TextsAndCaptions) {
    const struct {
        LoadMessage message;
        int seconds;
        const char* text;
        const char* caption;
    } cases[] = {
        {LoadMessage::NotConnected, 15, "未连接设备", "提示"},
        {LoadMessage::ResourceNotFound, 15, "未找到声音资源", "错误"},
        {LoadMessage::DecodeFailed, 15, "特效解码失败", "提示"},
        {LoadMessage::ThreadFailed, 15, "创建线程失败", "错误"},
        {LoadMessage::DownloadFailed, 15, "下载特效失败", "提示"},
        {LoadMessage::CapacityNotice, 15,
         "由于声卡容量限制，加载到声卡里的音频文件只保留了前15秒钟的内容！", "提示"},
        {LoadMessage::CapacityNotice, 10,
         "由于声卡容量限制，加载到声卡里的音频文件只保留了前10秒钟的内容！", "提示"},
        {LoadMessage::MasterVolumeUnreadable, 15, "无法读取系统音量，特效没有载入设备", "错误"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadMessageText(c.message, c.seconds), QString::fromUtf8(c.text));
        EXPECT_EQ(LoadMessageCaption(c.message), QString::fromUtf8(c.caption));
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // Must come before the tests and before the variable is exported, as its path is the value
    // exported.
    qv7::g_tmp = new QTemporaryDir;
    // The decoder's temporary files land in a folder of the test's own, to be counted.
    qputenv("XDG_RUNTIME_DIR", qv7::g_tmp->path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result is held back so that the folder can be deleted before main returns.
    const int result = RUN_ALL_TESTS();
    delete qv7::g_tmp;
    return result;
}
