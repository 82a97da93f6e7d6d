// Decoding MP3 files for a key with CLibmadDecoder.
#include "loading/AudioFixtures.h"
#include "loading/LibmadDecoder.h"
#include "loading/MadSample.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <memory>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

namespace qv7 {
namespace {

// Runs the decoder's worker on small generated MP3s and checks the WAV it leaves behind, the event
// that announces it and the temporary files. Most tests go through Decode(), which starts a run,
// waits in an event loop for the callback, parses the file the event names and gathers everything
// in this struct. The MP3 fixtures are encoded once per suite and shared, so tests that need a
// tagged, damaged or padded file write a copy under another name. The temporary folder is shared
// too, and each run must leave it empty for the next one's check.
struct DecodeResult {
    int events = 0;
    EventDecoderFinsh event;
    bool onOwnerThread = false;
    WavLayout layout;
    QByteArray wav;
    std::vector<int16_t> samples;
};

class DecoderTest : public ::testing::Test {
protected:
    // The lengths are chosen around the 15 s limit the tests use: tone20 has to be cut, tone5 and
    // mono end before it.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        tmp_ = new QTemporaryDir;
        // Temporary files of the decoder land in the runtime folder's "tmp", a folder of the
        // test's own here, to be counted.
        qputenv("XDG_RUNTIME_DIR", tmp_->path().toLocal8Bit());
        const QDir dir(dir_->path());
        const WaveFormat cd = MakePcmFormat(2, 44100, 16);
        tone20_ = test::MakeMp3(dir, "tone20.mp3", cd, 20, {"-b", "128"});
        tone5_ = test::MakeMp3(dir, "tone5.mp3", cd, 5, {"-b", "128"});
        mono_ =
            test::MakeMp3(dir, "mono.mp3", MakePcmFormat(1, 22050, 16), 2, {"-m", "m", "-b", "32"});
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete tmp_;
    }

    static QString Fixture(const char* name) { return QDir(dir_->path()).filePath(name); }
    static QString TempFolder() { return tmp_->path() + "/tmp"; }

    // Blocks until the event arrives, then takes over the WAV: it is read, checked and deleted
    // here, so callers only see the copy in the result. The decoder is declared after the owner
    // and the loop, so it is destroyed before them and the callback's references stay valid while
    // it exists.
    static DecodeResult Decode(const QString& path, int limit, float gainPercent = 100) {
        DecodeResult result;
        QObject owner;
        QEventLoop loop;
        CLibmadDecoder decoder;
        const bool started =
            decoder.Start(&owner, path, limit, gainPercent, [&](const EventDecoderFinsh& event) {
                ++result.events;
                result.event = event;
                // The owner was created on the test's thread, so this is true only if the callback
                // runs there and not on a worker thread.
                result.onOwnerThread = QThread::currentThread() == owner.thread();
                loop.quit();
            });
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(started);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // only against a hang
        loop.exec();
        decoder.Cleanup();
        QCoreApplication::processEvents();  // a second event would arrive now
        if (result.event.success) {
            EXPECT_TRUE(QFileInfo(result.event.path).fileName().startsWith("VqW"));
            EXPECT_EQ(QFileInfo(result.event.path).absolutePath(), TempFolder());
            result.wav = test::ReadBytes(result.event.path);
            const auto* data = reinterpret_cast<const uint8_t*>(result.wav.constData());
            EXPECT_EQ(ParseWavImage(data, result.wav.size(), &result.layout), WavError::None);
            // Joins each pair of bytes low byte first, so 0x34 0x12 becomes 0x1234. Testing i + 1
            // keeps an odd last byte from being read past the end.
            for (qsizetype i = kWavHeaderSize; i + 1 < result.wav.size(); i += 2) {
                result.samples.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8));
            }
            // A successful run leaves its WAV to the receiver of the event. It has to go before
            // the folder is checked, or it would count as a leftover.
            QFile::remove(result.event.path);
        }
        EXPECT_TRUE(QDir(TempFolder()).isEmpty()) << "temporary files left behind";
        return result;
    }

    // Sample frames, one sample for each channel. A failed run leaves the layout without channels
    // and gives 0 instead of dividing by a zero blockAlign.
    static std::size_t Frames(const DecodeResult& r) {
        return r.layout.format.channels ? r.layout.dataSize / r.layout.format.blockAlign : 0;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QTemporaryDir* tmp_ = nullptr;
    static inline QString tone20_, tone5_, mono_;
};

TEST(MadSampleTest, RoundsClipsAndScales) {
    struct Case {
        mad_fixed_t in;
        float gain;
        int16_t out;
    };
    // MAD_F_ONE is 1 << 28, so one 16-bit step is 1 << 13 = 8192 and half a step, 4096, is the
    // first value to round up to 1. The gain comes after that and cuts towards zero: half of full
    // scale is 16384, times 0.76 is 12451.84, giving 12451. The result is clipped again after a
    // gain above 1. 0x7FFFFFFF is the largest 32-bit value, where adding the rounding half would
    // overflow.
    const Case cases[] = {
        {MAD_F_ONE - 1, 1.0f, 32767},
        {-MAD_F_ONE, 1.0f, -32768},
        {MAD_F_ONE - 1, 0.5f, 16383},
        {-MAD_F_ONE, 0.5f, -16384},
        {0, 0.5f, 0},
        {4095, 1.0f, 0},
        {4096, 1.0f, 1},
        {3 * MAD_F_ONE, 1.0f, 32767},
        {-3 * MAD_F_ONE, 1.0f, -32768},
        {0x7FFFFFFF, 1.0f, 32767},
        {MAD_F_ONE / 2, 4.0f, 32767},
        {MAD_F_ONE / 2, 0.76f, 12451},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MadSampleToPcm16(c.in, c.gain), c.out) << c.in << " x " << c.gain;
    }
}

TEST_F(DecoderTest, StopsAfterTheFrameThatReachesTheLimit) {
    ASSERT_FALSE(tone20_.isEmpty()) << "lame did not encode the fixture";
    struct Case {
        int limit;
        std::size_t frames;
    };
    // The counts are limit times 44100, as in 15 * 44100 = 661500. An MP3 frame here holds 1152
    // samples per channel, so 15 s needs 575 frames or 662400 samples: past the limit, but by less
    // than one frame.
    for (const Case c : {Case{15, 661500}, Case{10, 441000}, Case{2, 88200}}) {
        const DecodeResult r = Decode(tone20_, c.limit);
        EXPECT_EQ(r.events, 1);
        EXPECT_TRUE(r.onOwnerThread);
        ASSERT_EQ(r.event.success, 1) << c.limit;
        EXPECT_EQ(r.event.truncated, 1) << c.limit;
        EXPECT_EQ(r.layout.format, MakePcmFormat(2, 44100, 16));
        EXPECT_GE(Frames(r), c.frames) << c.limit;
        EXPECT_LT(Frames(r), c.frames + 1152) << c.limit;
    }
}

TEST_F(DecoderTest, ShortFileDecodesCompletely) {
    const DecodeResult r = Decode(tone5_, 15);
    ASSERT_EQ(r.event.success, 1);
    EXPECT_EQ(r.event.truncated, 0);
    // 5 s plus the encoder's delay and padding, less than two frames.
    EXPECT_GE(Frames(r), 220500u);
    // 220500 is 5 * 44100. The upper bound leaves room for three frames, 3456 samples.
    EXPECT_LT(Frames(r), 220500u + 2 * 1152 + 1152);
    const DecodeResult mono = Decode(mono_, 15);
    ASSERT_EQ(mono.event.success, 1);
    EXPECT_EQ(mono.layout.format, MakePcmFormat(1, 22050, 16));
    EXPECT_GE(Frames(mono), 44100u);
}

TEST_F(DecoderTest, GainScalesEverySample) {
    const DecodeResult full = Decode(tone5_, 15, 100);
    const DecodeResult half = Decode(tone5_, 15, 50);
    ASSERT_EQ(full.samples.size(), half.samples.size());
    ASSERT_FALSE(full.samples.empty());
    for (std::size_t i = 0; i < full.samples.size(); ++i) {
        // Equality holds only if the gain is applied to the rounded 16-bit sample and the fraction
        // is dropped: 5 becomes 2 and -5 becomes -2.
        ASSERT_EQ(half.samples[i], static_cast<int16_t>(full.samples[i] * 0.5f)) << i;
    }
}

// An ID3v2 tag that holds real MP3 frames (as an embedded object might), which would be heard if
// the tag were decoded.
QByteArray Id3v2Holding(const QByteArray& body) {
    const auto size = static_cast<uint32_t>(body.size());
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The tag's size is stored as four groups of 7 bits, highest first, and leaves out the 10-byte
    // header. 40000 gives 0, 2, 56, 64, since 2 * 16384 + 56 * 128 + 64 = 40000.
    for (int shift : {21, 14, 7, 0}) {
        tag += static_cast<char>((size >> shift) & 0x7F);
    }
    return tag + body;
}

QByteArray ApeTag() {
    auto le32 = [](uint32_t v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
        return b;
    };
    // The value's 5 bytes start like an MP3 frame header, so a decoder that ran into the tag could
    // take them for audio. The explicit length of 11 keeps the zero bytes in the literal.
    const QByteArray item = le32(5) + le32(0) + QByteArray("Title\0\xFF\xFB\x90\x64\x00", 11);
    // Counts the item and the 32-byte footer but not the header: 19 + 32 = 51.
    const uint32_t size = static_cast<uint32_t>(item.size()) + 32;
    auto block = [&](uint32_t flags) {
        return QByteArray("APETAGEX") + le32(2000) + le32(size) + le32(1) + le32(flags) +
               QByteArray(8, 0);
    };
    return block(0xA0000000u) + item + block(0x80000000u);
}

TEST_F(DecoderTest, TagsAreNotDecodedAsAudio) {
    const QByteArray plain = test::ReadBytes(tone5_);
    const QString tagged = Fixture("tagged.mp3");
    QFile out(tagged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The order matters: the ID3v2 tag has to start the file, and the 128 bytes from "TAG" on have
    // to end it, with the APE tag just before them.
    out.write(Id3v2Holding(plain.mid(plain.size() / 2, 40000)) + plain + ApeTag() +
              QByteArray("TAG") + QByteArray(125, 'x'));
    out.close();
    const DecodeResult a = Decode(tone5_, 15);
    const DecodeResult b = Decode(tagged, 15);
    ASSERT_EQ(b.event.success, 1);
    EXPECT_EQ(b.samples.size(), a.samples.size());
    EXPECT_TRUE(b.samples == a.samples);
}

TEST_F(DecoderTest, DamagedMiddleDecodesAroundTheDamage) {
    QByteArray bytes = test::ReadBytes(tone5_);
    // A fixed seed gives the same damage on every run.
    std::mt19937 random(5);
    for (int i = 0; i < 4000; ++i) {
        bytes[bytes.size() / 2 + i] = static_cast<char>(random());
    }
    const QString damaged = Fixture("damaged.mp3");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const DecodeResult r = Decode(damaged, 15);
    ASSERT_EQ(r.event.success, 1);
    // At 128 kbit/s the 4000 bytes are a quarter of a second, about 11000 samples of the 220500,
    // so the lower bound allows for somewhat more loss than that. The upper one shows that the
    // junk adds no audio.
    EXPECT_GT(Frames(r), 200000u);
    EXPECT_LT(Frames(r), 225000u);
}

TEST_F(DecoderTest, InputWithoutFramesReportsFailure) {
    const QString text = Fixture("text.mp3");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray("this is not an MP3 file, only text\n").repeated(200));
    t.close();
    const QString empty = Fixture("empty.mp3");
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    const QString missing = Fixture("missing.mp3");
    // Even a missing file or a folder is no reason for Start() to refuse: Decode() expects it to
    // return true, and the failure comes as the one event.
    for (const QString& path : {text, empty, missing, dir_->path()}) {
        const DecodeResult r = Decode(path, 15);
        EXPECT_EQ(r.events, 1) << qPrintable(path);
        EXPECT_EQ(r.event.success, 0) << qPrintable(path);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The peak of this process's resident memory, in KiB.
long PeakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(DecoderTest, ALongTailThatIsNoAudioCostsNoMemory) {
    // A good MP3 followed by 128 MiB of zeros (sparse: nothing is written).
    const QString padded = Fixture("padded.mp3");
    ASSERT_TRUE(QFile::copy(tone5_, padded));
    const qint64 size = QFileInfo(tone5_).size();
    ASSERT_EQ(::truncate(QFile::encodeName(padded).constData(), size + (128 << 20)), 0);
    const DecodeResult plain = Decode(tone5_, 15);
    // The peak never falls, so the plain file is decoded first: what an ordinary run needs is
    // already in this figure and only the tail's extra cost shows. The 32 MiB allowed are a
    // quarter of the tail.
    const long before = PeakResidentKiB();
    const DecodeResult r = Decode(padded, 15);
    ASSERT_EQ(r.event.success, 1);
    EXPECT_TRUE(r.samples == plain.samples);
    EXPECT_LT(PeakResidentKiB() - before, 32 * 1024) << "KiB more at the peak";
}

TEST_F(DecoderTest, NoEventReachesAGoneOwnerOrAStoppedRun) {
    int events = 0;
    {
        // Held by pointer so that the owner can go before the decoder does; in the second block
        // the decoder goes first and the owner outlives it.
        auto owner = std::make_unique<QObject>();
        CLibmadDecoder decoder;
        ASSERT_TRUE(decoder.Start(owner.get(), tone5_, 15, 100,
                                  [&](const EventDecoderFinsh&) { ++events; }));
        owner.reset();  // the worker may or may not have posted the event yet
        decoder.Cleanup();
    }
    {
        QObject owner;
        CLibmadDecoder decoder;
        ASSERT_TRUE(
            decoder.Start(&owner, tone20_, 15, 100, [&](const EventDecoderFinsh&) { ++events; }));
        // destroyed while it runs
    }
    // An event still queued for this thread would be delivered here and counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(QDir(TempFolder()).isEmpty()) << "temporary files left behind";
    CLibmadDecoder decoder;
    EXPECT_FALSE(decoder.Start(nullptr, tone5_, 15, 100, [](const EventDecoderFinsh&) {}));
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    // Event loops, timers and posted events need the application object, so it exists before any
    // test runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
