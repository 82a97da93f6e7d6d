// Effect playback without a sound server: failures and their messages, stream lengths, the
// progress arithmetic on the wrapping tick.
#include "common/ModuleInstance.h"
#include "common/RegularFile.h"
#include "library/audio/AudioKitPlayer.h"
#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/playback/EffectPlayback.h"
#include "library/playback/WaveResources.h"
#include "loading/AudioFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

#include <unistd.h>

namespace qv7 {
namespace {

// The elapsed time is the unsigned 32-bit difference between now and the start, so it stays right
// when the tick passes zero. 0x100 - 0xFFFFFF00 gives 0x200, or 512 ms, still below the length of
// 1000; at 0x400 the difference is 0x500, or 1280 ms, and the effect is over. The end is
// exclusive: at 6000 exactly 1000 ms have gone by and nothing plays any more.
TEST(PlayingProgressTest, ElapsedTimeSurvivesTheTickWrap) {
    const struct {
        const char* name;
        uint32_t start, length, now;
        bool playing;
        uint32_t elapsed;
    } cases[] = {
        {"just started", 5000, 1000, 5000, true, 0},
        {"half way", 5000, 1000, 5500, true, 500},
        {"over", 5000, 1000, 6000, false, 0},
        {"across the wrap", 0xFFFFFF00u, 1000, 0x100, true, 0x200},
        {"over after the wrap", 0xFFFFFF00u, 1000, 0x400, false, 0},
        {"nothing playing", 0, 0, 1234, false, 0},
    };
    for (const auto& c : cases) {
        // A new config for each case, because the call below writes to it.
        CAppConfig config;
        config.playingStart = c.start;
        config.playingLength = c.length;
        const PlayingProgress p = UpdatePlayingProgress(config, c.now);
        EXPECT_EQ(p.playing, c.playing) << c.name;
        EXPECT_EQ(p.elapsedMs, c.elapsed) << c.name;
        // The call also ends the state: once the time has run out, start and length both go back
        // to 0, while an effect that still plays keeps them.
        EXPECT_EQ(config.playingLength, c.playing ? c.length : 0u) << c.name;
        EXPECT_EQ(config.playingStart, c.playing ? c.start : 0u) << c.name;
    }
}

// The settings in memory only (no data folder), with the fixtures of wave/ as built-in effects.
class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        config_.LoadSettings(QString(), &module_);
        // Arbitrary non-zero marks: a test can tell a state that was left alone (1234) from one
        // that was cleared (0).
        config_.playingLength = 1234;
        config_.playingStart = 99;
    }
    // Only builds the name and creates nothing, so a path that no test has written stays a missing
    // file.
    QString Path(const char* name) const { return QDir(dir_.path()).filePath(name); }

    // Declared before config_ and so destroyed after it, since SetUp hands config_ its address.
    ModuleInstance module_;
    CAppConfig config_;
    QTemporaryDir dir_;
};

TEST_F(PlaybackTest, BuiltInEffectFailures) {
    PlaybackMessage message = PlaybackMessage::None;
    CAppConfig noModule;
    noModule.LoadSettings(QString(), nullptr);
    EXPECT_FALSE(PlayResourceEffect(noModule, QStringLiteral("TONE"), &message));
    EXPECT_EQ(message, PlaybackMessage::None);
    EXPECT_FALSE(noModule.player) << "no player is made for nothing";

    // A null name and an empty one are different cases: null fails silently, while empty is looked
    // up and not found.
    const struct {
        QString name;
        PlaybackMessage message;
    } cases[] = {
        {QString(), PlaybackMessage::None},
        {QStringLiteral(""), PlaybackMessage::ResourceNotFound},  // an empty record
        {QStringLiteral("MISSING"), PlaybackMessage::ResourceNotFound},
        {QStringLiteral("empty"), PlaybackMessage::None},
        {QStringLiteral("broken"), PlaybackMessage::DeviceInvalid},
    };
    // The message is not reset between the cases, so "empty", coming after "MISSING", passes only
    // if the call itself sets it back to None.
    for (const auto& c : cases) {
        EXPECT_FALSE(PlayResourceEffect(config_, c.name, &message)) << qPrintable(c.name);
        EXPECT_EQ(message, c.message) << qPrintable(c.name);
        // A stream that never opened leaves the playing state alone.
        EXPECT_EQ(config_.playingLength, 1234u) << qPrintable(c.name);
    }
    // 44 bytes of header and 12800 of samples: 800 ms at 8000 Hz, 2 bytes each.
    EXPECT_EQ(FindWaveResource(config_, QStringLiteral("tone")).size(), 12844u);
    EXPECT_TRUE(FindWaveResource(config_, QStringLiteral("missing")).empty());
    // The same empty result as for a missing resource; only the messages of PlayResourceEffect
    // above tell the two apart.
    EXPECT_TRUE(FindWaveResource(config_, QStringLiteral("empty")).empty());
    EXPECT_TRUE(FindWaveResource(noModule, QStringLiteral("tone")).empty());
    // Names match in any case: "tone", "Tone" and "TONE" all reach the one resource.
    ASSERT_TRUE(LookupWaveResource(QStringLiteral("Tone")));
    EXPECT_EQ(std::memcmp(LookupWaveResource(QStringLiteral("Tone"))->data(), "RIFF", 4), 0);
}

TEST_F(PlaybackTest, PlayThatTheDeviceRefusesClearsTheLength) {
    // No sound server here: the stream opens, the device does not take it.
    PlaybackMessage message = PlaybackMessage::None;
    EXPECT_FALSE(PlayResourceEffect(config_, QStringLiteral("tone"), &message));
    EXPECT_EQ(message, PlaybackMessage::DeviceInvalid);
    // It was 1234 from SetUp: a failure after the stream has opened clears the length, unlike the
    // failures before it in BuiltInEffectFailures.
    EXPECT_EQ(config_.playingLength, 0u);
}

TEST_F(PlaybackTest, CustomEffectFailures) {
    ASSERT_TRUE(test::WriteBytes(Path("text.mp3"), std::vector<uint8_t>(300, 'a')));
    ASSERT_TRUE(test::WriteBytes(Path("empty.mp3"), {}));
    // A path with no file behind it, or a null one, counts as lost; one that exists but can't be
    // opened as audio, even a directory, gets the other message.
    const struct {
        QString path;
        PlaybackMessage message;
    } cases[] = {
        {Path("gone.mp3"), PlaybackMessage::FileLost},
        {QString(), PlaybackMessage::FileLost},
        {Path("text.mp3"), PlaybackMessage::FileOrDeviceInvalid},
        {Path("empty.mp3"), PlaybackMessage::FileOrDeviceInvalid},
        {dir_.path(), PlaybackMessage::FileOrDeviceInvalid},
    };
    for (const auto& c : cases) {
        PlaybackMessage message = PlaybackMessage::None;
        EXPECT_FALSE(PlayFileEffect(config_, c.path, &message)) << qPrintable(c.path);
        EXPECT_EQ(message, c.message) << qPrintable(c.path);
        EXPECT_EQ(config_.playingLength, 1234u) << qPrintable(c.path);
    }
    // The failed attempt must not have created the file.
    EXPECT_FALSE(QFileInfo::exists(Path("gone.mp3")));
}

TEST_F(PlaybackTest, StopWithoutPlayerDoesNothing) {
    // Without a player the stop returns early and leaves the marks of SetUp in place; the later
    // stop, with a player that has opened nothing, clears both fields.
    StopPlayback(config_);
    EXPECT_FALSE(config_.player);
    EXPECT_EQ(config_.playingLength, 1234u);
    ASSERT_TRUE(EnsurePlayer(config_));
    // Kept only to compare identity; config_ still owns the player.
    IAudioPlayer* made = config_.player.get();
    ASSERT_TRUE(EnsurePlayer(config_));
    EXPECT_EQ(config_.player.get(), made) << "one player for the whole run";
    StopPlayback(config_);
    EXPECT_EQ(config_.playingLength, 0u);
    EXPECT_EQ(config_.playingStart, 0u);
}

TEST(AudioPlayerTest, StreamLengthIsKnownAtOpen) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const WaveFormat cd = MakePcmFormat(2, 44100, 16);
    const struct {
        const char* name;
        QStringList lame;
    } mp3s[] = {
        {"cbr.mp3", {"-b", "128"}},                 // with an Info frame
        {"cbr-bare.mp3", {"-b", "128", "-t"}},      // length from the byte count
        {"vbr-bare.mp3", {"-V", "4", "-t"}},        // every header walked
        {"mono-22k.mp3", {"-m", "m", "-b", "32"}},  // MPEG-2
    };
    // One player serves all the opens below, so each of them also replaces the stream before it.
    // Nothing has to play for the length to be known.
    std::unique_ptr<CAudioKitPlayer> player = CAudioKitPlayer::Create();
    ASSERT_TRUE(player);
    for (const auto& m : mp3s) {
        const bool mono = QString::fromLatin1(m.name).startsWith("mono");
        const QString path =
            test::MakeMp3(d, m.name, mono ? MakePcmFormat(1, 22050, 16) : cd, 4, m.lame);
        ASSERT_FALSE(path.isEmpty()) << m.name;
        ASSERT_TRUE(player->OpenFile(path)) << m.name;
        // 4 s plus the encoder's delay and padding.
        EXPECT_GE(player->StreamLengthMs(), 3990u) << m.name;
        // An MPEG frame lasts about 26 ms here (1152 samples at 44100 Hz, 576 at 22050), so the
        // upper bound leaves room for five extra frames.
        EXPECT_LE(player->StreamLengthMs(), 4150u) << m.name;
    }
    const std::vector<uint8_t> wav = test::ToneWav(MakePcmFormat(1, 8000, 8), 1.5, 300);
    ASSERT_TRUE(test::WriteBytes(d.filePath("tone.wav"), wav));
    ASSERT_TRUE(player->OpenFile(d.filePath("tone.wav")));
    EXPECT_EQ(player->StreamLengthMs(), 1500u);
    ASSERT_TRUE(player->OpenMemory(wav.data(), wav.size(), StreamFormat::Wav));
    EXPECT_EQ(player->StreamLengthMs(), 1500u);
    // The format passed in decides how the bytes are read: the WAV data that opened just now is
    // refused as MP3.
    EXPECT_FALSE(player->OpenMemory(wav.data(), wav.size(), StreamFormat::Mp3));
    EXPECT_EQ(player->StreamLengthMs(), 0u) << "a failed open closes the earlier stream";
    // With no stream open there is nothing to play.
    EXPECT_FALSE(player->Play());
}

TEST(AudioPlayerTest, AnMp3CutShortWhileItPlaysEndsWithoutAFault) {
    QTemporaryDir dir;
    const QString path =
        test::MakeMp3(QDir(dir.path()), "long.mp3", MakePcmFormat(2, 44100, 16), 20, {"-b", "128"});
    ASSERT_FALSE(path.isEmpty());
    auto file = std::make_unique<CRegularFile>();
    ASSERT_TRUE(file->Open(path));
    Mp3StreamInfo info;
    // The scan has to come before the file is moved into the source, which leaves `file` null.
    ASSERT_TRUE(ScanMp3(*file, &info));
    CMp3PcmSource source(std::move(file), info);
    // Room for one second: ReadStereo counts frames, and each takes two interleaved samples.
    std::vector<int16_t> frames(2 * 44100);
    ASSERT_EQ(source.ReadStereo(frames.data(), 44100), 44100u);
    // Another program cuts the file (a mapped file would now raise SIGBUS on the next page).
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
    // Counts the frames delivered after the cut. Some 19 of the 20 seconds were still to come, so
    // a total under 6 seconds shows that the stream stopped early and not at its normal end.
    std::size_t more = 0;
    while (std::size_t n = source.ReadStereo(frames.data(), 44100)) {
        more += n;
    }
    // A chunk is about 4 s of this stream.
    EXPECT_LT(more, 6u * 44100) << "what was read ahead plays, then the stream ends";
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // Never reach a sound server of the machine: unit tests have none.
    qputenv("PULSE_SERVER", "unix:/nonexistent/qv7-no-server");
    // Created after the variable is set, and alive in main until all tests have run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
