// Conversion of PCM WAV files to the card's format.
#include "loading/AudioFixtures.h"
#include "loading/CardFormatConverter.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <soxr.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qv7 {
namespace {

// Converts generated tones to the card's 48 kHz mono 16-bit format and judges the result by
// length, level, pitch and, where the outcome is exactly known, by its bytes. ConvertFile takes
// the way through a file on disk; the cutting test feeds CCardFormatStream directly, with Start,
// then Add or Add16 for the pieces, then one of the Finish calls, and compares it with OneRun, a
// separate calculation in a single pass. Samples16 turns little-endian bytes into samples from a
// given offset, which skips the header, and drops an odd last byte.
std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes, std::size_t from = 0) {
    std::vector<int16_t> out;
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return out;
}

// The level of a tone, independent of its phase; a sine of amplitude A gives A / sqrt(2). An empty
// input divides 0 by 0, and the resulting NaN fails an EXPECT_NEAR.
double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return std::sqrt(sum / s.size());
}

// Measures pitch: a sine changes sign twice per period, so 300 Hz over 2 seconds gives about 1200.
// Zero counts as positive, and fewer than two samples give 0.
int SignChanges(const std::vector<int16_t>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        n += (s[i - 1] < 0) != (s[i] < 0);
    }
    return n;
}

class ConvertTest : public ::testing::Test {
protected:
    // Writes the bytes to one file name that the next call overwrites, converts it and checks the
    // header of whatever comes back. The checks are EXPECTs because a function that returns a
    // value cannot use ASSERT.
    std::vector<uint8_t> ConvertFile(const std::vector<uint8_t>& wav) {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("in.wav"));
        EXPECT_TRUE(test::WriteBytes(path, wav));
        std::vector<uint8_t> image = ConvertToCardFormat(path);
        // An empty image is a valid answer, meaning nothing could be converted, and is left to the
        // caller to judge.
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
    // The margin of 64 bytes is 32 samples, for what the resampler rounds at the end.
    EXPECT_NEAR(produced, 1440000, 64);
    EXPECT_EQ(produced % 2, 0);
}

// Two seconds come back byte for byte, header included. Sixteen seconds are cut to 15 x 96,000 =
// 1,440,000 bytes, and those kept must be the first ones, unaltered.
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
    // At 48 kHz no resampling takes place, so each output sample can be held against its own pair
    // of input samples.
    const std::vector<uint8_t> source = test::ToneWav(MakePcmFormat(2, 48000, 16), 0.1, 500);
    const std::vector<int16_t> in = Samples16(source, kWavHeaderSize);
    const std::vector<int16_t> out = Samples16(ConvertFile(source), kWavHeaderSize);
    ASSERT_EQ(out.size(), in.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double mean = (in[2 * i] + in[2 * i + 1]) / 2.0;
        // Half a unit is what rounding to an integer may cost: for 3 and 4 the mean is 3.5, and
        // both 3 and 4 pass.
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
    // Despite its name kHz holds hertz. 300 lies far below half of the lowest rate in the table,
    // 4000 Hz, so each format can carry the tone.
    constexpr double kHz = 300, kAmplitude = 0.5;
    for (const ToneCase& c : cases) {
        const std::vector<uint8_t> image =
            ConvertFile(test::ToneWav(c.format, c.seconds, kHz, kAmplitude));
        ASSERT_FALSE(image.empty()) << c.name;
        const std::vector<int16_t> out = Samples16(image, kWavHeaderSize);
        // 48 samples are one millisecond of the output.
        EXPECT_NEAR(static_cast<double>(out.size()), c.seconds * 48000, 48) << c.name;
        // The right channel carries half the amplitude: the mono mix is 3/4 of the left one.
        const double amplitude = c.format.channels == 2 ? kAmplitude * 0.75 : kAmplitude;
        // In mono 0.5 x 32767 / sqrt(2) is about 11585, in stereo, with 0.375, about 8689. The
        // margin is 2 percent of the peak.
        EXPECT_NEAR(Rms(out), amplitude * 32767 / std::sqrt(2.0), amplitude * 32767 * 0.02)
            << c.name;
        EXPECT_NEAR(SignChanges(out), 2 * kHz * c.seconds, 4) << c.name;
    }
}

// What the conversion gave when it ran in one piece: the mix-down, then one libsoxr run over all
// of it (or the rounding alone at 48 kHz).
std::vector<uint8_t> OneRun(const WaveFormat& format, const std::vector<uint8_t>& wav) {
    const std::size_t width = format.bitsPerSample / 8;
    // The audio is taken to start right after a 44-byte header and to run to the end, as ToneWav
    // builds it. Longer input is cut at the limit in source frames: 16 seconds at 44.1 kHz are
    // 705,600 frames, of which 661,500 remain.
    const std::size_t frames =
        std::min<std::size_t>((wav.size() - kWavHeaderSize) / format.blockAlign,
                              kCardSecondsLimit * format.samplesPerSec);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c) {
            const uint8_t* p = wav.data() + kWavHeaderSize + i * format.blockAlign + c * width;
            float v = 0;
            if (width == 1) {
                // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about
                // 0.992.
                v = (static_cast<int>(p[0]) - 128) / 128.0f;
            } else if (width == 2) {
                v = static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
            } else {
                int32_t w;
                // Copied rather than read through a cast pointer, because the bytes need not be
                // aligned for an int32_t.
                std::memcpy(&w, p, 4);
                v = static_cast<float>(w / 2147483648.0);
            }
            // The first channel is taken as it is; averaging it with the initial 0 would halve a
            // mono signal. With two channels the result is their mean.
            sum = c == 0 ? v : (sum + v) * 0.5f;
        }
        mono[i] = sum;
    }
    std::vector<int16_t> out;
    if (format.samplesPerSec == 48000) {
        for (const float v : mono) {
            // A value of 1.0 would become 32768, one more than int16_t holds, hence the clamp.
            out.push_back(static_cast<int16_t>(
                std::clamp(static_cast<int>(std::lrint(v * 32768.0f)), -32768, 32767)));
        }
    } else {
        // Room for the expected length and 16 samples more: 66,150 frames at 22,050 Hz need
        // 144,000. The count soxr reports in `done` later trims the buffer.
        const std::size_t capacity =
            static_cast<std::size_t>(std::ceil(frames * 48000.0 / format.samplesPerSec)) + 16;
        out.resize(capacity);
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
        // Dither adds noise to the 16-bit output, and the results are compared byte for byte.
        io.flags |= SOXR_NO_DITHER;
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        std::size_t done = 0;
        EXPECT_EQ(soxr_oneshot(format.samplesPerSec, 48000, 1, mono.data(), frames, nullptr,
                               out.data(), capacity, &done, &io, &quality, nullptr),
                  nullptr);
        out.resize(done);
    }
    std::vector<uint8_t> bytes(out.size() * 2);
    std::memcpy(bytes.data(), out.data(), bytes.size());  // little-endian, as the card's
    return bytes;
}

// Fed as a decoder feeds it, in pieces of any size, even cutting frames: the bytes of one run.
TEST_F(ConvertTest, AnyCutOfTheInputGivesTheBytesOfOneRun) {
    const ToneCase cases[] = {
        {"8-bit mono 22.05 kHz", MakePcmFormat(1, 22050, 8), 3},
        {"16-bit stereo 44.1 kHz beyond the limit", MakePcmFormat(2, 44100, 16), 16},
        {"32-bit stereo 96 kHz", MakePcmFormat(2, 96000, 32), 2},
        {"16-bit mono 8 kHz", MakePcmFormat(1, 8000, 16), 2},
        {"16-bit stereo 48 kHz", MakePcmFormat(2, 48000, 16), 2},
        {"card format beyond the limit", kCardFormat, 16},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> wav = test::ToneWav(c.format, c.seconds, 300, 0.9);
        const uint8_t* samples = wav.data() + kWavHeaderSize;
        const std::size_t size = wav.size() - kWavHeaderSize;
        const std::vector<uint8_t> expected = OneRun(c.format, wav);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ConvertSamplesToCardFormat(c.format, samples, size), expected);
        // Tiny pieces only where they stay quick: each one is a resampler call.
        const std::size_t tiny = size < 400000 ? 7 : 4097;
        // The third size is one MP3 frame's worth of samples and 3 bytes, so the cut moves to
        // another place within a frame from piece to piece where frames are longer than a byte.
        // The last passes everything at once.
        for (const std::size_t piece :
             {tiny, std::size_t{4097}, std::size_t{1152} * c.format.blockAlign + 3, size}) {
            // A new stream for each size, since a stream keeps the rest of a cut frame and the
            // resampler's state between calls.
            CCardFormatStream stream;
            ASSERT_TRUE(stream.Start(c.format));
            for (std::size_t at = 0; at < size; at += piece) {
                stream.Add(samples + at, std::min(piece, size - at));
            }
            // FinishSamples gives bare samples like OneRun, while FinishImage below puts the
            // header in front.
            EXPECT_EQ(stream.FinishSamples(), expected) << "in pieces of " << piece << " bytes";
        }
        if (c.format.bitsPerSample == 16) {
            std::vector<int16_t> values(size / 2);
            std::memcpy(values.data(), samples, size);
            CCardFormatStream stream;
            ASSERT_TRUE(stream.Start(c.format));
            const std::size_t frame = 1152 * c.format.channels;  // an MP3 frame's samples
            for (std::size_t at = 0; at < values.size(); at += frame) {
                // Add16 counts in samples, not bytes or frames, so a stereo piece is 2 x 1152 =
                // 2304.
                stream.Add16(values.data() + at, std::min(frame, values.size() - at));
            }
            const std::vector<uint8_t> image = stream.FinishImage();
            ASSERT_GT(image.size(), kWavHeaderSize);
            EXPECT_TRUE(std::equal(image.begin() + kWavHeaderSize, image.end(), expected.begin(),
                                   expected.end()))
                << "from 16-bit samples in memory";
            EXPECT_EQ(image, BuildWavImage(kCardFormat, expected.data(), expected.size()));
        }
    }
}

// Three ways to have no audio: no file, a correct header with no samples, and 200 bytes of text,
// which is longer than a header and so is not refused for its length. The missing file must not
// come into being by being opened.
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
