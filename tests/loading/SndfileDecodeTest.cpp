// WAV, FLAC, Ogg Vorbis and Opus files made by Debian's encoders at several rates and channel
// counts, probed and decoded for a key as the load dialog does it (ProbeAudioFile, then
// PrepareCardImage through CSndfileDecoder), and the bad files users have: too many channels, a
// single sample, extreme rates, a 2 GB file, a file cut short, even after it was opened, random
// bytes named .mp3.
#include "loading/AudioFixtures.h"
#include "loading/CardImage.h"
#include "loading/SndfileInput.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <random>

#include <unistd.h>

namespace qv7 {
namespace {

// Holds what the tests measure on a prepared card image. The zeros double as the failure value of
// CardSamples, so an image that cannot be read misses the expected length instead of passing.
struct Samples {
    double seconds = 0;
    double rms = 0;  // of full scale
    int peak = 0;
};

// Reads the prepared image back through ParseWavImage and accepts the card format alone, so a
// result at another rate or channel count comes out as all zeros and fails the caller's checks.
Samples CardSamples(const std::vector<uint8_t>& image) {
    Samples out;
    WavLayout layout;
    if (ParseWavImage(image.data(), image.size(), &layout) != WavError::None ||
        layout.format != kCardFormat) {
        return out;
    }
    // The card format is mono with 16 bits, so two bytes make one sample: 96000 bytes are 48000
    // samples, or 1 s.
    const std::size_t n = layout.dataSize / 2;
    const uint8_t* p = image.data() + layout.dataOffset;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The bytes are little-endian and the cast restores the sign: FF FF is joined to 65535 and
        // becomes -1.
        const int v = static_cast<int16_t>(p[2 * i] | p[2 * i + 1] << 8);
        sum += static_cast<double>(v) * v;
        out.peak = std::max(out.peak, std::abs(v));
    }
    out.seconds = n / 48000.0;
    // The check on n keeps an image with a header but no samples at 0 instead of dividing by zero.
    out.rms = n ? std::sqrt(sum / n) / 32768.0 : 0;
    return out;
}

// sox makes what ToneWav cannot: 24-bit and float samples, more channels.
QString Sox(const QDir& dir, const QString& name, const QStringList& options, double seconds) {
    const QString out = dir.filePath(name);
    QProcess sox;
    // The options stand between -n (no input file) and the output name, so they describe the file
    // that is written. The sine at half of full scale has an rms of 0.5 / sqrt(2), about 0.354,
    // which the cases below expect.
    sox.start(QStringLiteral("sox"),
              QStringList{QStringLiteral("-n")} + options +
                  QStringList{out, QStringLiteral("synth"), QString::number(seconds),
                              QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                              QStringLiteral("0.5")});
    // An empty path tells the caller that sox failed or took longer than a minute.
    return sox.waitForFinished(60000) && sox.exitCode() == 0 ? out : QString();
}

// A 32-bit float WAV whose samples reach twice full scale.
std::vector<uint8_t> LoudFloatWav(int frames) {
    std::vector<uint8_t> image(kWavHeaderSize + 4 * static_cast<std::size_t>(frames));
    WriteWavHeader(image.data(), MakePcmFormat(1, 48000, 32), static_cast<uint32_t>(frames * 4));
    // The format tag sits at byte 20, after 12 bytes of RIFF header and 8 of chunk header.
    // MakePcmFormat supplied the sizes, which are the same for 32-bit float, so this byte is all
    // that has to change.
    image[20] = 3;  // IEEE float
    for (int i = 0; i < frames; ++i) {
        // Even frames are positive and odd ones negative, so the first two samples of the card
        // image show both ends of the range.
        const float v = (i % 2 ? -2.0f : 2.0f);
        std::memcpy(image.data() + kWavHeaderSize + 4 * i, &v, 4);
    }
    return image;
}

class SndfileDecodeTest : public ::testing::Test {
protected:
    // The folder is made once and shared by the tests of this suite, so each file needs a name
    // that no other test uses. Deleting the object removes the folder with its files.
    static void SetUpTestSuite() { dir_ = new QTemporaryDir; }
    static void TearDownTestSuite() { delete dir_; }
    static QDir Dir() { return QDir(dir_->path()); }
    static inline QTemporaryDir* dir_ = nullptr;
};

// Each file goes through the probe and then the preparation, at two gains. A mono tone should give
// an rms of 0.354 at 100 % and 0.177 at 50 %, the stereo WAV and FLAC 0.75 of that, so a gain that
// is ignored or applied twice shows.
TEST_F(SndfileDecodeTest, EveryFormatDecodesAtTheGainToTheKeysLimit) {
    const struct {
        const char* what;
        QString path;
        double seconds;  // of the card image
        bool truncated;
        double rms;  // expected at gain 100 %, of full scale; 0: not checked (lossy)
    } cases[] = {
        {"16-bit 44.1 kHz stereo WAV",
         test::MakeAudioFile(Dir(), "cd.wav", MakePcmFormat(2, 44100, 16), 3), 3, false,
         0.75 * 0.5 / std::sqrt(2.0)},
        {"24-bit 48 kHz WAV", Sox(Dir(), "deep.wav", {"-r", "48000", "-c", "1", "-b", "24"}, 2), 2,
         false, 0.5 / std::sqrt(2.0)},
        {"float 22.05 kHz WAV",
         Sox(Dir(), "float.wav", {"-r", "22050", "-c", "1", "-e", "floating-point", "-b", "32"}, 2),
         2, false, 0.5 / std::sqrt(2.0)},
        {"8 kHz mono WAV", test::MakeAudioFile(Dir(), "phone.wav", MakePcmFormat(1, 8000, 16), 2),
         2, false, 0.5 / std::sqrt(2.0)},
        {"384 kHz mono WAV",
         test::MakeAudioFile(Dir(), "hires.wav", MakePcmFormat(1, 384000, 16), 1), 1, false,
         0.5 / std::sqrt(2.0)},
        {"8 channels mixed down", Sox(Dir(), "surround.wav", {"-r", "48000", "-c", "8"}, 2), 2,
         false, 0.5 / std::sqrt(2.0)},
        {"96 kHz stereo FLAC",
         test::MakeAudioFile(Dir(), "hires.flac", MakePcmFormat(2, 96000, 16), 3), 3, false,
         0.75 * 0.5 / std::sqrt(2.0)},
        {"44.1 kHz mono FLAC cut to 15 s",
         test::MakeAudioFile(Dir(), "long.flac", MakePcmFormat(1, 44100, 16), 17), 15, true,
         0.5 / std::sqrt(2.0)},
        {"32 kHz mono Ogg Vorbis",
         test::MakeAudioFile(Dir(), "mono.ogg", MakePcmFormat(1, 32000, 16), 4), 4, false, 0},
        {"44.1 kHz stereo Ogg Vorbis",
         test::MakeAudioFile(Dir(), "stereo.ogg", MakePcmFormat(2, 44100, 16), 2), 2, false, 0},
        {"48 kHz mono Opus",
         test::MakeAudioFile(Dir(), "mono.opus", MakePcmFormat(1, 48000, 16), 3), 3, false, 0},
        {"44.1 kHz stereo Opus cut to 15 s",
         test::MakeAudioFile(Dir(), "long.opus", MakePcmFormat(2, 44100, 16), 16), 15, true, 0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.what << ": the encoder failed";
        // Starts as the wrong answer, so the check below fails if the probe succeeds without
        // setting the kind.
        AudioFileKind kind = AudioFileKind::Mp3;
        QString why;
        ASSERT_TRUE(ProbeAudioFile(c.path, &kind, &why)) << c.what << ": " << qPrintable(why);
        EXPECT_EQ(kind, AudioFileKind::Sndfile) << c.what;
        for (const double gain : {100.0, 50.0}) {
            const CardImage card = PrepareCardImage(c.path, kind, 15, gain);
            ASSERT_FALSE(card.image.empty()) << c.what << ": " << qPrintable(card.error);
            const Samples s = CardSamples(card.image);
            // Lossy codecs may pad or trim a few milliseconds.
            EXPECT_NEAR(s.seconds, c.seconds, 0.03) << c.what;
            EXPECT_EQ(card.truncated, c.truncated) << c.what;
            // Lossy files share one rough target, 0.318 at 100 %. With the tolerance of 0.08 it
            // spans 0.238 to 0.398, which takes in both the mono level of 0.354 and the stereo
            // level of 0.265.
            const double expected = c.rms > 0 ? c.rms : 0.5 / std::sqrt(2.0) * 0.9;
            EXPECT_NEAR(s.rms, expected * gain / 100, c.rms > 0 ? 0.01 : 0.08)
                << c.what << " at " << gain << " %";
        }
    }
}

// The source already runs at 48 kHz, so no rate conversion blurs the length and the sizes can be
// compared to the byte. The card format takes 96000 bytes a second: a limit of 10 s cuts the 12 s
// file to 960000 bytes, a limit of 15 s leaves it whole.
TEST_F(SndfileDecodeTest, KeyLimitCutsExactlyAndSaysSo) {
    const QString path = test::MakeAudioFile(Dir(), "twelve.flac", MakePcmFormat(1, 48000, 16), 12);
    ASSERT_FALSE(path.isEmpty());
    const CardImage keyA = PrepareCardImage(path, AudioFileKind::Sndfile, 10, 100);
    EXPECT_EQ(keyA.image.size(), kWavHeaderSize + 10 * 96000u);
    EXPECT_TRUE(keyA.truncated);
    const CardImage keyB = PrepareCardImage(path, AudioFileKind::Sndfile, 15, 100);
    EXPECT_EQ(keyB.image.size(), kWavHeaderSize + 12 * 96000u);
    EXPECT_FALSE(keyB.truncated);
}

TEST_F(SndfileDecodeTest, SamplesBeyondFullScaleClipInsteadOfWrapping) {
    const QString path = Dir().filePath("loud.wav");
    ASSERT_TRUE(test::WriteBytes(path, LoudFloatWav(4800)));
    // Twice full scale at 150 %: three times what 16 bits hold.
    const CardImage card = PrepareCardImage(path, AudioFileKind::Sndfile, 15, 150);
    ASSERT_FALSE(card.image.empty()) << qPrintable(card.error);
    const uint8_t* p = card.image.data() + kWavHeaderSize;
    // Three times full scale is 98304. Kept to its low 16 bits it would turn into -32768, a loud
    // click in place of a peak, so the positive sample is the one that tells clipping from
    // wrapping.
    EXPECT_EQ(static_cast<int16_t>(p[0] | p[1] << 8), 32767);
    EXPECT_EQ(static_cast<int16_t>(p[2] | p[3] << 8), -32768);
}

TEST_F(SndfileDecodeTest, FilesThatHoldNoPlayableAudioAreRefusedWithTheReason) {
    const QString single = Dir().filePath("single.wav");
    ASSERT_TRUE(
        test::WriteBytes(single, test::ToneWav(MakePcmFormat(1, 48000, 16), 1.0 / 48000, 440)));
    const QString slow = Dir().filePath("slow.wav");
    ASSERT_TRUE(test::WriteBytes(slow, test::ToneWav(MakePcmFormat(1, 500, 16), 2, 50)));
    const QString text = Dir().filePath("notes.flac");
    ASSERT_TRUE(test::WriteBytes(text, std::vector<uint8_t>(3000, 'x')));
    // Random bytes hold frame headers here and there, but no run of frames.
    const QString noise = Dir().filePath("noise.mp3");
    // The fixed seed gives the same megabyte on every run, so the outcome does not depend on
    // chance.
    std::mt19937 random(17);
    std::vector<uint8_t> bytes(1 << 20);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    ASSERT_TRUE(test::WriteBytes(noise, bytes));
    const QString fifo = Dir().filePath("pipe.ogg");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here: a probe
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
        const char* says;
    } cases[] = {
        {"one sample", single, "less than a millisecond"},
        {"500 Hz", slow, "sample rate of 500 Hz"},
        {"text named .flac", text, "holds no audio"},
        {"random bytes named .mp3", noise, "holds no audio"},
        {"a pipe is not waited on", fifo, "not a regular file"},
        {"missing", Dir().filePath("gone.opus"), "no such file"},
    };
    for (const auto& c : cases) {
        AudioFileKind kind = AudioFileKind::Mp3;
        QString why;
        EXPECT_FALSE(ProbeAudioFile(c.path, &kind, &why)) << c.what;
        // Only a part of the message is compared, so its wording around the reason may change.
        EXPECT_TRUE(why.contains(QLatin1String(c.says))) << c.what << ": " << qPrintable(why);
    }
}

// A sparse file: 2 GB on paper, nothing on the disk. Only what the key keeps is read.
TEST_F(SndfileDecodeTest, TwoGigabyteFileIsReadOnlyUpToTheLimit) {
    const QString path = Dir().filePath("huge.wav");
    // The leading 2u keeps the product unsigned, as 2^31 does not fit an int. With the 64 bytes
    // taken off, header and data together stay just below 2^31.
    const uint32_t dataSize = 2u * 1024 * 1024 * 1024 - 64;
    std::vector<uint8_t> header(kWavHeaderSize);
    WriteWavHeader(header.data(), MakePcmFormat(2, 48000, 16), dataSize);
    ASSERT_TRUE(test::WriteBytes(path, header));
    // Growing a file with truncate leaves a hole that reads as zeros, here more than three hours
    // of stereo silence.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kWavHeaderSize + dataSize), 0);
    AudioFileKind kind = AudioFileKind::Mp3;
    QString why;
    ASSERT_TRUE(ProbeAudioFile(path, &kind, &why)) << qPrintable(why);
    const CardImage card = PrepareCardImage(path, kind, 15, 100);
    EXPECT_EQ(card.image.size(), kWavHeaderSize + 15 * 96000u);
    EXPECT_TRUE(card.truncated);
}

TEST_F(SndfileDecodeTest, FileCutShortIsReadAsFarAsItGoes) {
    // The header names 4 s, the file holds 1 s.
    std::vector<uint8_t> image = test::ToneWav(MakePcmFormat(1, 48000, 16), 4, 440);
    // Drops samples but leaves the header as it was, so it still claims 384000 bytes of data where
    // 96000 remain.
    image.resize(kWavHeaderSize + 96000);
    const QString cut = Dir().filePath("cut.wav");
    ASSERT_TRUE(test::WriteBytes(cut, image));
    const CardImage card = PrepareCardImage(cut, AudioFileKind::Sndfile, 15, 100);
    ASSERT_FALSE(card.image.empty()) << qPrintable(card.error);
    EXPECT_NEAR(CardSamples(card.image).seconds, 1.0, 0.001);

    // Shortened under an open input, as another program may do while a load decodes it: the
    // reads end, nothing breaks.
    const QString path =
        test::MakeAudioFile(Dir(), "shrinking.flac", MakePcmFormat(2, 44100, 16), 5);
    ASSERT_FALSE(path.isEmpty());
    CSndfileInput input;
    ASSERT_EQ(input.Open(path), SndfileOpen::Ok);
    // Room for 4096 frames of two channels.
    std::vector<double> block(2 * 4096);
    // One block is read first, so the file shrinks in the middle of decoding and not before it.
    EXPECT_EQ(input.ReadFrames(block.data(), 4096), 4096u);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
    std::size_t more = 0;
    // The count is fixed so that the test ends even if the reads never do. A hundred blocks could
    // bring 409600 frames, well over the 220500 of the 5 s file, so endless output fails the check
    // below. Some frames may still come from data that was buffered earlier.
    for (int i = 0; i < 100; ++i) {
        more += input.ReadFrames(block.data(), 4096);
    }
    EXPECT_LT(more, 5u * 44100) << "read more than the file ever held";
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // The application object exists before the first test and outlives the last one.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
