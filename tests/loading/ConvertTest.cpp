// Conversion of PCM WAV files to the card's format.
#include "loading/AudioFixtures.h"
#include "loading/CardFormatConverter.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

namespace qv7 {
namespace {

std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes, std::size_t from = 0) {
    std::vector<int16_t> out;
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return out;
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return std::sqrt(sum / s.size());
}

int SignChanges(const std::vector<int16_t>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        n += (s[i - 1] < 0) != (s[i] < 0);
    }
    return n;
}

class ConvertTest : public ::testing::Test {
protected:
    std::vector<uint8_t> ConvertFile(const std::vector<uint8_t>& wav) {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("in.wav"));
        EXPECT_TRUE(test::WriteBytes(path, wav));
        std::vector<uint8_t> image = ConvertToCardFormat(path);
        if (!image.empty()) {
            WavLayout layout;
            EXPECT_EQ(ParseWavImage(image.data(), image.size(), &layout), WavError::None);
            EXPECT_EQ(layout.format, kCardFormat);
            EXPECT_EQ(layout.dataOffset, kWavHeaderSize);
        }
        return image;
    }
    QTemporaryDir dir_;
};

TEST_F(ConvertTest, TwentySecondsOfCdAudioBecomeFifteenSecondsOfCardAudio) {
    const std::vector<uint8_t> image =
        ConvertFile(test::ToneWav(MakePcmFormat(2, 44100, 16), 20, 441));
    // 15 s of 44.1 kHz stereo are 2,646,000 source bytes; 15 s at 48 kHz mono are 1,440,000.
    const auto produced = static_cast<long>(image.size() - kWavHeaderSize);
    EXPECT_NEAR(produced, 1440000, 64);
    EXPECT_EQ(produced % 2, 0);
}

TEST_F(ConvertTest, CardFormatPassesUnchanged) {
    const std::vector<uint8_t> source = test::ToneWav(kCardFormat, 2, 1000);
    EXPECT_EQ(ConvertFile(source), source);
    const std::vector<uint8_t> longer = test::ToneWav(kCardFormat, 16, 1000);
    const std::vector<uint8_t> image = ConvertFile(longer);
    ASSERT_EQ(image.size(), kWavHeaderSize + 1440000);
    EXPECT_TRUE(
        std::equal(image.begin() + kWavHeaderSize, image.end(), longer.begin() + kWavHeaderSize));
}

TEST_F(ConvertTest, StereoAt48kHzIsTheMeanOfTheChannels) {
    const std::vector<uint8_t> source = test::ToneWav(MakePcmFormat(2, 48000, 16), 0.1, 500);
    const std::vector<int16_t> in = Samples16(source, kWavHeaderSize);
    const std::vector<int16_t> out = Samples16(ConvertFile(source), kWavHeaderSize);
    ASSERT_EQ(out.size(), in.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double mean = (in[2 * i] + in[2 * i + 1]) / 2.0;
        ASSERT_LE(std::abs(out[i] - mean), 0.5 + 1e-9) << i;
    }
}

struct ToneCase {
    const char* name;
    WaveFormat format;
    double seconds;
};

TEST_F(ConvertTest, EveryAcceptedFormatKeepsPitchAndLevel) {
    const ToneCase cases[] = {
        {"8-bit mono 22.05 kHz", MakePcmFormat(1, 22050, 8), 2},
        {"16-bit stereo 44.1 kHz", MakePcmFormat(2, 44100, 16), 2},
        {"32-bit stereo 96 kHz", MakePcmFormat(2, 96000, 32), 2},
        {"16-bit mono 8 kHz", MakePcmFormat(1, 8000, 16), 2},
    };
    constexpr double kHz = 300, kAmplitude = 0.5;
    for (const ToneCase& c : cases) {
        const std::vector<uint8_t> image =
            ConvertFile(test::ToneWav(c.format, c.seconds, kHz, kAmplitude));
        ASSERT_FALSE(image.empty()) << c.name;
        const std::vector<int16_t> out = Samples16(image, kWavHeaderSize);
        EXPECT_NEAR(static_cast<double>(out.size()), c.seconds * 48000, 48) << c.name;
        // The right channel carries half the amplitude: the mono mix is 3/4 of the left one.
        const double amplitude = c.format.channels == 2 ? kAmplitude * 0.75 : kAmplitude;
        EXPECT_NEAR(Rms(out), amplitude * 32767 / std::sqrt(2.0), amplitude * 32767 * 0.02)
            << c.name;
        EXPECT_NEAR(SignChanges(out), 2 * kHz * c.seconds, 4) << c.name;
    }
}

TEST_F(ConvertTest, NothingToConvertGivesNoImage) {
    const QString missing = QDir(dir_.path()).filePath(QStringLiteral("missing.wav"));
    EXPECT_TRUE(ConvertToCardFormat(missing).empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(ConvertFile(BuildWavImage(kCardFormat, nullptr, 0)).empty());
    std::vector<uint8_t> text(200, 'a');
    EXPECT_TRUE(ConvertFile(text).empty());
}

}  // namespace
}  // namespace qv7
