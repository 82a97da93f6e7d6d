// Effects played for real through a private PulseAudio server, recorded from the sinks'
// monitors; the built-in effect is the fixture wave/TONE.wav. Built twice: with the card's sink
// present, and (QV7_NO_CARD_SINK) without it.
#include "common/ModuleInstance.h"
#include "common/TestEnvironment.h"
#include "library/playback/EffectPlayback.h"
#include "library/playback/Tick.h"
#include "loading/AudioFixtures.h"
#include "loading/MasterVolume.h"
#include "playback/MonitorRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <cmath>
#include <functional>

namespace qv7 {
namespace {

constexpr double kAmplitude = 0.5;

class PlaybackE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = new ModuleInstance;
        config_ = new CAppConfig;
        config_->LoadSettings(QString(), module_);
    }
    static void TearDownTestSuite() {
        delete config_;  // releases the player
        delete module_;
    }

    struct Heard {
        double card = 0;
        double fallback = 0;
        std::vector<int16_t> cardSamples;
    };

    // Plays through `play` while both monitors record, until the effect's time has run out.
    // `during` runs once the effect has played `duringAtMs`.
    template <typename Play>
    Heard PlayAndRecord(Play play, uint32_t lengthMs, uint32_t duringAtMs = 0,
                        const std::function<void()>& during = {}) {
        const QString dir = dir_.path();
        const bool card = qEnvironmentVariableIsEmpty("QV7_NO_CARD_SINK");
        std::optional<test::MonitorRecorder> cardRecorder;
        if (card) {
            cardRecorder.emplace(QStringLiteral("brivelo_qv7"), dir + QStringLiteral("/card.raw"));
        }
        test::MonitorRecorder defaultRecorder(QStringLiteral("default_out"),
                                              dir + QStringLiteral("/default.raw"));
        EXPECT_TRUE(defaultRecorder.WaitUntilRecording());
        if (cardRecorder) {
            EXPECT_TRUE(cardRecorder->WaitUntilRecording());
        }
        PlaybackMessage message = PlaybackMessage::None;
        const uint32_t before = TickCount();
        EXPECT_TRUE(play(&message));
        std::printf("play returned after %u ms\n", TickCount() - before);
        EXPECT_EQ(message, PlaybackMessage::None);
        EXPECT_NEAR(config_->playingLength, lengthMs, 60);
        for (bool done = !during; true;) {
            const PlayingProgress progress = UpdatePlayingProgress(*config_, TickCount());
            if (!done && (!progress.playing || progress.elapsedMs >= duringAtMs)) {
                during();
                done = true;
            }
            if (!progress.playing) {
                break;
            }
            QThread::msleep(5);
        }
        QThread::msleep(400);  // the device's latency
        Heard heard;
        heard.fallback = test::SoundingRms(defaultRecorder.Stop());
        if (cardRecorder) {
            heard.cardSamples = cardRecorder->Stop();
            heard.card = test::SoundingRms(heard.cardSamples);
        }
        std::printf("heard: card RMS %.1f, default RMS %.1f\n", heard.card, heard.fallback);
        return heard;
    }

    Heard PlayTone(uint32_t duringAtMs = 0, const std::function<void()>& during = {}) {
        return PlayAndRecord(
            [](PlaybackMessage* m) {
                return PlayResourceEffect(*config_, QStringLiteral("tone"), m);
            },
            800, duringAtMs, during);
    }

    QTemporaryDir dir_;
    static inline ModuleInstance* module_ = nullptr;
    static inline CAppConfig* config_ = nullptr;
};

const double kFullRms = kAmplitude * 32767 / std::sqrt(2.0);

#ifndef QV7_NO_CARD_SINK

// RMS of a sine of `amplitude` (of full scale) clipped at full scale, of kFullRms.
double ClippedSineLevel(double amplitude) {
    double sum = 0;
    constexpr int kSteps = 100000;
    for (int i = 0; i < kSteps; ++i) {
        const double v = std::min(1.0, std::abs(amplitude * std::sin(2 * M_PI * i / kSteps)));
        sum += v * v;
    }
    return std::sqrt(sum / kSteps) * 32767 / kFullRms;
}


TEST_F(PlaybackE2eTest, EffectReachesTheCardNotTheDefaultOutput) {
    config_->SetVolume(100);
    const Heard heard = PlayTone();
    EXPECT_NEAR(heard.card, kFullRms, kFullRms * 0.1);
    EXPECT_EQ(heard.fallback, 0);
}

TEST_F(PlaybackE2eTest, VolumeFiftyIsHalfTheLevelOfHundred) {
    config_->SetVolume(100);
    const double full = PlayTone().card;
    config_->SetVolume(50);
    const double half = PlayTone().card;
    config_->SetVolume(100);
    ASSERT_GT(full, 0);
    ASSERT_GT(half, 0);
    EXPECT_NEAR(20 * std::log10(half / full), 20 * std::log10(0.5), 1.0);
}

// The samples are written ahead of the device as it plays: none may be lost or doubled, a volume
// change must reach the effect that plays, and a stop must end it, not let the written part run.
// The server's resampling of the 8 kHz tone leaves about 780 of its 800 ms on the monitor (paplay
// of the same file too).
constexpr double kToneHeardMs = 790;
constexpr double kToneHeardSlackMs = 20;

TEST_F(PlaybackE2eTest, TheWholeEffectIsHeardWithoutGaps) {
    config_->SetVolume(100);
    const Heard heard = PlayTone();
    const test::Span span = test::SoundingSpan(heard.cardSamples);
    EXPECT_NEAR(span.Ms(), kToneHeardMs, kToneHeardSlackMs);
    EXPECT_EQ(test::SilentWindows(heard.cardSamples, span, 96), 0);  // 2 ms windows
}

TEST_F(PlaybackE2eTest, AVolumeChangeReachesThePlayingEffect) {
    config_->SetVolume(100);
    const Heard heard = PlayTone(300, [] { config_->SetVolume(50); });
    config_->SetVolume(100);
    const test::Span span = test::SoundingSpan(heard.cardSamples);
    ASSERT_NEAR(span.Ms(), kToneHeardMs, kToneHeardSlackMs);
    const double before = test::Rms(heard.cardSamples, span.first, span.first + 9600);
    const double after = test::Rms(heard.cardSamples, span.last - 9600, span.last);
    ASSERT_GT(before, 0);
    EXPECT_NEAR(20 * std::log10(after / before), 20 * std::log10(0.5), 1.0);
}

TEST_F(PlaybackE2eTest, StopEndsThePlayingEffect) {
    config_->SetVolume(100);
    const Heard heard = PlayTone(200, [] { StopPlayback(*config_); });
    const test::Span span = test::SoundingSpan(heard.cardSamples);
    EXPECT_GT(span.Ms(), 150);
    EXPECT_LT(span.Ms(), 500);  // 200 ms played, what was written ahead is dropped
}

TEST_F(PlaybackE2eTest, Mp3FileIsDecodedWhilePlayingOnTheCard) {
    const QString mp3 = test::MakeMp3(QDir(dir_.path()), "tone.mp3", MakePcmFormat(2, 44100, 16),
                                      1.0, {"-b", "192"}, 1000);
    ASSERT_FALSE(mp3.isEmpty());
    config_->SetVolume(100);
    const Heard heard =
        PlayAndRecord([&](PlaybackMessage* m) { return PlayFileEffect(*config_, mp3, m); }, 1000);
    // The tone's left channel at full amplitude and right at half mix to 3/4 on the mono monitor.
    EXPECT_NEAR(heard.card, kFullRms * 0.75, kFullRms * 0.1);
    EXPECT_EQ(heard.fallback, 0);
}

// Each format at several rates and channel counts, at the effect's own gain too: louder than
// the volume alone, and clipped rather than wrapped beyond full scale.
TEST_F(PlaybackE2eTest, EveryFormatPlaysOnTheCardAtItsLevel) {
    const QDir dir(dir_.path());
    const struct {
        const char* what;
        QString path;
        double gain;
        double level;  // expected RMS on the mono monitor, of kFullRms
    } cases[] = {
        {"8 kHz mono WAV", test::MakeAudioFile(dir, "phone.wav", MakePcmFormat(1, 8000, 16), 1),
         1.0, 1.0},
        {"384 kHz mono WAV", test::MakeAudioFile(dir, "hires.wav", MakePcmFormat(1, 384000, 16), 1),
         1.0, 1.0},
        {"96 kHz stereo FLAC at 150 %",
         test::MakeAudioFile(dir, "hires.flac", MakePcmFormat(2, 96000, 16), 1), 1.5, 0.75 * 1.5},
        {"44.1 kHz stereo Ogg Vorbis at 50 %",
         test::MakeAudioFile(dir, "cd.ogg", MakePcmFormat(2, 44100, 16), 1), 0.5, 0.75 * 0.5},
        {"48 kHz mono Opus", test::MakeAudioFile(dir, "voice.opus", MakePcmFormat(1, 48000, 16), 1),
         1.0, 1.0},
        // A half-scale tone at 400 %: clipped at full scale (wrapped around it would be far
        // quieter).
        {"22.05 kHz mono WAV at 400 %",
         test::MakeAudioFile(dir, "loud.wav", MakePcmFormat(1, 22050, 16), 1), 4.0,
         ClippedSineLevel(4 * kAmplitude)},
    };
    config_->SetVolume(100);
    for (const auto& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.what << ": the encoder failed";
        const Heard heard = PlayAndRecord(
            [&](PlaybackMessage* m) { return PlayFileEffect(*config_, c.path, m, c.gain); }, 1000);
        EXPECT_NEAR(heard.card / kFullRms, c.level, 0.1) << c.what;
        EXPECT_EQ(heard.fallback, 0) << c.what;
    }
}

TEST_F(PlaybackE2eTest, MasterVolumeIsTheDefaultSinksVolume) {
    for (const auto& [setting, percent] : {std::pair{"50%", 51}, {"100%", 100}, {"0%", 0}}) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("pactl"),
                                    {"set-sink-volume", "@DEFAULT_SINK@", setting}),
                  0);
        const MasterVolumeReading reading = ReadMasterVolume();
        ASSERT_TRUE(reading.ok) << reading.error;
        EXPECT_EQ(reading.percent, percent) << setting;
    }
    QProcess::execute(QStringLiteral("pactl"), {"set-sink-volume", "@DEFAULT_SINK@", "100%"});
}

#else

TEST_F(PlaybackE2eTest, WithoutTheCardEffectsGoToTheDefaultOutput) {
    config_->SetVolume(100);
    const Heard heard = PlayTone();
    EXPECT_NEAR(heard.fallback, kFullRms, kFullRms * 0.1);
}

#endif

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    std::vector<std::string> options{"--no-x"};
    if (!qEnvironmentVariableIsEmpty("QV7_NO_CARD_SINK")) {
        options.push_back("--no-card-sink");
    }
    // Before any Qt Multimedia call: it never finds a server that starts later.
    qv7test::TestEnvironment env(options);
    if (!env.ok()) {
        return 1;
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
