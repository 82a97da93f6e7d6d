// The frames of an MP3 shared out among threads give, to the bit, what one libmad run from the
// start gives: noise keeps libmad's bit reservoir full (a frame takes data from frames before it),
// low bit rates make it reach furthest back, damage makes frames drop out.
#include "AudioFixtures.h"

#include "loading/MadSample.h"
#include "loading/Mp3Segments.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace qv7 {
namespace {

// One run from the start, as the decoder has always made it: the first frame's format, frames of
// another format left out, the frame that reaches the limit the last.
struct OneRun {
    explicit OneRun(IByteSource& source, int limitSeconds, float gainValue)
        : input(source, Mp3AudioRange(source)), limit(limitSeconds), gain(gainValue) {
        mad_decoder_init(&decoder, this, &OneRun::In, nullptr, nullptr, &OneRun::Out,
                         &OneRun::Err, nullptr);
        mad_decoder_run(&decoder, MAD_DECODER_MODE_SYNC);
        mad_decoder_finish(&decoder);
    }
    static mad_flow In(void* data, mad_stream* stream) {
        return static_cast<OneRun*>(data)->input.Feed(stream) ? MAD_FLOW_CONTINUE : MAD_FLOW_STOP;
    }
    static mad_flow Err(void*, mad_stream*, mad_frame*) { return MAD_FLOW_CONTINUE; }
    static mad_flow Out(void* data, const mad_header*, mad_pcm* pcm) {
        auto* self = static_cast<OneRun*>(data);
        if (self->samples == 0) {
            self->rate = pcm->samplerate;
            self->channels = pcm->channels;
        } else if (pcm->samplerate != self->rate || pcm->channels != self->channels) {
            return MAD_FLOW_CONTINUE;
        }
        self->samples += pcm->length;
        for (unsigned i = 0; i < pcm->length; ++i) {
            for (unsigned c = 0; c < pcm->channels; ++c) {
                const int16_t v = MadSampleToPcm16(pcm->samples[c][i], self->gain);
                self->bytes.push_back(static_cast<uint8_t>(v));
                self->bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
            }
        }
        if (static_cast<int64_t>(self->samples / self->rate) < self->limit) {
            return MAD_FLOW_CONTINUE;
        }
        self->truncated = self->input.MoreFramesFollow(&self->decoder.sync->stream);
        return MAD_FLOW_STOP;
    }

    mad_decoder decoder{};
    CMadInput input;
    int limit;
    float gain;
    unsigned rate = 0;
    unsigned channels = 0;
    uint32_t samples = 0;
    bool truncated = false;
    std::vector<uint8_t> bytes;
};

struct Case {
    const char* name;
    const char* synth;  // sox's synth effect after "synth SECONDS"
    int channels;
    int rate;
    QStringList lame;
    int seconds;
    int limit;
    bool damage;
};

QByteArray MakeNoiseMp3(const QDir& dir, const Case& c) {
    const QString wav = dir.filePath(QStringLiteral("noise.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("noise.mp3"));
    QStringList args = {"-n", "-r", QString::number(c.rate), "-c", QString::number(c.channels),
                        "-b", "16", wav, "synth", QString::number(c.seconds)};
    args += QString::fromLatin1(c.synth).split(u' ');
    args += {"vol", "0.5"};
    if (QProcess::execute(QStringLiteral("sox"), args) != 0 || !test::Encode(wav, mp3, c.lame)) {
        return {};
    }
    QByteArray bytes = test::ReadBytes(mp3);
    if (c.damage) {
        // Junk over a stretch in the middle: frames are lost and libmad looks for sync again.
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 700; ++i) {
            bytes[i] = static_cast<char>(i * 37);
        }
    }
    return bytes;
}

TEST(Mp3SegmentsTest, SharedOutFramesGiveWhatOneRunGives) {
    const Case cases[] = {
        {"stereo noise at 192 kbit/s, cut at 15 s", "pinknoise", 2, 44100, {"-b", "192"}, 20, 15,
         false},
        {"mono noise at 32 kbit/s (the reservoir reaches furthest)", "whitenoise", 1, 22050,
         {"-b", "32"}, 20, 15, false},
        {"VBR joint stereo, decoded to its end", "pinknoise sine 440", 2, 48000, {"-V", "6"}, 12,
         100, false},
        {"damage in the middle", "pinknoise", 2, 44100, {"-b", "128"}, 20, 15, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray mp3 = MakeNoiseMp3(QDir(dir.path()), c);
        ASSERT_FALSE(mp3.isEmpty()) << "sox or lame failed";
        CMemoryBytes source(reinterpret_cast<const uint8_t*>(mp3.constData()),
                            static_cast<std::size_t>(mp3.size()));
        const OneRun expected(source, c.limit, 0.8f);
        ASSERT_GT(expected.samples, 0u);
        for (int threads : {2, 3, 4}) {
            SCOPED_TRACE(threads);
            const std::atomic<bool> abort{false};
            const std::optional<Mp3Pcm> pcm = DecodeMp3InSegments(
                source, Mp3AudioRange(source), c.limit, 0.8f, threads, abort);
            if (c.damage && !pcm) {
                continue;  // giving way to one run is what damage may do
            }
            ASSERT_TRUE(pcm.has_value());
            EXPECT_EQ(pcm->format.samplesPerSec, expected.rate);
            EXPECT_EQ(pcm->format.channels, expected.channels);
            EXPECT_EQ(pcm->samples, expected.samples);
            EXPECT_EQ(pcm->truncated, expected.truncated);
            EXPECT_TRUE(pcm->bytes == expected.bytes) << "the samples differ";
        }
    }
}

TEST(Mp3SegmentsTest, ShortInputsAndOneThreadAreLeftToOneRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3 =
        test::MakeMp3(QDir(dir.path()), "short.mp3", MakePcmFormat(2, 44100, 16), 1.0);
    ASSERT_FALSE(mp3.isEmpty());
    const QByteArray bytes = test::ReadBytes(mp3);
    CMemoryBytes source(reinterpret_cast<const uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
    const std::atomic<bool> abort{false};
    EXPECT_FALSE(DecodeMp3InSegments(source, Mp3AudioRange(source), 15, 1.0f, 4, abort));
    EXPECT_FALSE(DecodeMp3InSegments(source, Mp3AudioRange(source), 15, 1.0f, 1, abort));
}

}  // namespace
}  // namespace qv7
