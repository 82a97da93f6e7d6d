// The WAV header, the 16-bit gain, the WAV parser and CWaveFile.
#include "loading/AudioFixtures.h"
#include "loading/ScaleSamples.h"
#include "loading/WavParser.h"
#include "loading/WaveFile.h"
#include "loading/WaveFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv7 {
namespace {

// Overwrites four bytes in place, lowest byte first as WAV wants them: 1000 becomes E8 03 00 00.
// The vector must already reach past them.
void Put32(std::vector<uint8_t>& v, std::size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
    }
}
void Put16(std::vector<uint8_t>& v, std::size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
// Adds one chunk: id, size, body. A negative size means the true length of the body; any other
// value is written as it is, which lets a test lie about it. No padding byte is added after an odd
// body, so a caller who wants one puts it into the body and gives the size without it.
void Append(std::vector<uint8_t>& v, const char* id, std::vector<uint8_t> body, int64_t size = -1) {
    // An index and not a pointer, because the inserts below may move the vector's memory.
    const std::size_t at = v.size();
    v.insert(v.end(), id, id + 4);
    v.resize(v.size() + 4);
    Put32(v, at + 4, static_cast<uint32_t>(size < 0 ? body.size() : size));
    v.insert(v.end(), body.begin(), body.end());
}
// Builds the 16-byte body of a PCM format chunk with sizes that agree: 2 channels of 16 bits at
// 44100 Hz give an alignment of 4 and 176400 bytes a second. Tests that need a contradiction patch
// the result.
std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> b(16);
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    Put16(b, 0, tag);
    Put16(b, 2, channels);
    Put32(b, 4, rate);
    Put32(b, 8, rate * align);
    Put16(b, 12, align);
    Put16(b, 14, bits);
    return b;
}
// "RIFF" around the chunks, with the RIFF size fixed up.
std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> v(12 + chunks.size());
    // The length is given because the literal holds zero bytes, at which a string copy would stop.
    std::memcpy(v.data(), "RIFF\0\0\0\0WAVE", 12);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!chunks.empty()) {
        std::memcpy(v.data() + 12, chunks.data(), chunks.size());
    }
    // The RIFF size leaves out its own id and size field, the first 8 bytes: an image of 48 bytes
    // says 40.
    Put32(v, 4, static_cast<uint32_t>(v.size() - 8));
    return v;
}

// Pins the header byte by byte. The RIFF size is 36 + 4 = 40, the rate 0xBB80 = 48000, the byte
// rate 0x17700 = 96000, the alignment 2 and the depth 16.
TEST(WavHeaderTest, CardFormatHeaderBytes) {
    const uint8_t samples[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> image = BuildWavImage(kCardFormat, samples, 4);
    const uint8_t expected[48] = {'R',  'I',  'F', 'F', 40,   0,    0,    0, 'W', 'A', 'V', 'E',
                                  'f',  'm',  't', ' ', 16,   0,    0,    0, 1,   0,   1,   0,
                                  0x80, 0xBB, 0,   0,   0x00, 0x77, 0x01, 0, 2,   0,   16,  0,
                                  'd',  'a',  't', 'a', 4,    0,    0,    0, 1,   2,   3,   4};
    // Has to stop the test on a wrong size, or the comparison below could read past the image.
    ASSERT_EQ(image.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(image.data(), expected, sizeof expected), 0);
}

// One sample, the factor and the exact result.
struct ScaleCase {
    int16_t in;
    double factor;
    int16_t out;
};

// The product is cut to the 16-bit range and loses its fraction: 20000 x 2 = 40000 becomes 32767,
// and -3 x 0.5 = -1.5 becomes -1, where rounding down would give -2. The last case has a factor of
// 0.3876, so 10000 gives 3876.
TEST(ScaleSamplesTest, ClipsAndTruncatesTowardZero) {
    const ScaleCase cases[] = {
        {20000, 2.0, 32767},
        {-20000, 2.0, -32768},
        {3, 0.5, 1},
        {-3, 0.5, -1},
        {32767, 1.0, 32767},
        {-32768, 1.0, -32768},
        {1234, 0.0, 0},
        {10000, 76 * 51 / 100.0 / 100, 3876},  // volume 76 at a master volume of 51 %
    };
    for (const ScaleCase& c : cases) {
        // The function works on raw bytes, so the sample is split low byte first; the 2 passed
        // below is a length in bytes, one sample.
        uint8_t in[2] = {static_cast<uint8_t>(c.in), static_cast<uint8_t>(c.in >> 8)};
        uint8_t out[2] = {};
        ScaleSamples16(in, out, 2, c.factor);
        EXPECT_EQ(static_cast<int16_t>(out[0] | out[1] << 8), c.out) << c.in << " x " << c.factor;
    }
}

// The image is built when the loop reaches the case. The data size is compared only where the
// parser is expected to accept the image.
struct ParseCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    WavError expected;
    uint32_t dataSize;
};

TEST(WavParserTest, AcceptsSoundHeadersAndRefusesLyingOnes) {
    const std::vector<uint8_t> pcm = FmtBody(1, 1, 48000, 16);
    const std::vector<uint8_t> four(4, 7);
    // Runs the given steps in order on one buffer, so the order of the arguments is the order of
    // the chunks in the file.
    auto withChunks = [](std::initializer_list<std::function<void(std::vector<uint8_t>&)>> add) {
        std::vector<uint8_t> chunks;
        for (const auto& f : add) {
            f(chunks);
        }
        return Riff(chunks);
    };
    auto fmt = [](std::vector<uint8_t> body) {
        // The body is captured by value because the returned step runs after the argument is gone.
        return [body](std::vector<uint8_t>& v) { Append(v, "fmt ", body); };
    };
    // The optional size goes to Append and replaces the true length in the chunk header.
    auto data = [](std::vector<uint8_t> body, int64_t size = -1) {
        return [body, size](std::vector<uint8_t>& v) { Append(v, "data", body, size); };
    };
    const ParseCase cases[] = {
        {"plain",
         [&] {
             return withChunks({fmt(pcm), data(four)});
         },
         WavError::None, 4},
        {"data before fmt",
         [&] {
             // The samples come before the format that describes them, so the parser cannot judge
             // the data chunk at the moment it meets it.
             return withChunks({data(four), fmt(pcm)});
         },
         WavError::None, 4},
        {"odd chunk padded",
         [&] {
             return withChunks({[](auto& v) {
                                    // The size says 3 and the fourth byte is padding: the next
                                    // chunk starts at an even offset, which a parser that skips
                                    // only 3 bytes would miss.
                                    Append(v, "LIST", {1, 2, 3, 0}, 3);
                                },
                                fmt(pcm), data(four)});
         },
         WavError::None, 4},
        {"chunk after data",
         [&] {
             return withChunks({fmt(pcm), data(four), [](auto& v) { Append(v, "id3 ", {1, 2}); }});
         },
         WavError::None, 4},
        {"partial last frame dropped",
         [&] {
             // A stereo frame of 16 bits takes 4 bytes, so 6 bytes hold one whole frame and the 2
             // left over are not counted.
             return withChunks({fmt(FmtBody(1, 2, 44100, 16)), data({1, 2, 3, 4, 5, 6})});
         },
         WavError::None, 4},
        {"zero-length data",
         [&] {
             return withChunks({fmt(pcm), data({})});
         },
         WavError::None, 0},
        {"8-bit stereo",
         [&] {
             return withChunks({fmt(FmtBody(1, 2, 8000, 8)), data(four)});
         },
         WavError::None, 4},
        {"32-bit",
         [&] {
             return withChunks({fmt(FmtBody(1, 1, 8000, 32)), data(four)});
         },
         WavError::None, 4},
        {"truncated header",
         [&] {
             auto v = withChunks({fmt(pcm), data(four)});
             // The RIFF size still says 40 while only 12 bytes follow it, so the image is refused
             // at the outer chunk before the format is looked at.
             v.resize(20);
             return v;
         },
         WavError::NoRiff, 0},
        {"RIFF size past the end",
         [&] {
             auto v = withChunks({fmt(pcm), data(four)});
             Put32(v, 4, 1000);
             return v;
         },
         WavError::NoRiff, 0},
        {"RIFF size 0xFFFFFFFF",
         [&] {
             auto v = withChunks({fmt(pcm), data(four)});
             // Adding the 8 header bytes to this size in 32 bits would wrap round to 7 and seem to
             // fit.
             Put32(v, 4, 0xFFFFFFFF);
             return v;
         },
         WavError::NoRiff, 0},
        {"not WAVE",
         [&] {
             auto v = withChunks({fmt(pcm), data(four)});
             v[8] = 'X';
             return v;
         },
         WavError::NotWave, 0},
        {"RIFF without body", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0}; },
         WavError::NotWave, 0},
        {"data size past the end",
         [&] {
             return withChunks({fmt(pcm), data(four, 400)});
         },
         WavError::NoData, 0},
        {"data size 0xFFFFFFFF",
         [&] {
             // As a 64-bit argument this is 4294967295 and not -1, so Append writes it instead of
             // the true length.
             return withChunks({fmt(pcm), data(four, 0xFFFFFFFFu)});
         },
         WavError::NoData, 0},
        {"no data", [&] { return withChunks({fmt(pcm)}); }, WavError::NoData, 0},
        {"zero-length fmt",
         [&] {
             return withChunks({fmt({}), data(four)});
         },
         WavError::NoFormat, 0},
        {"short fmt",
         [&] {
             return withChunks({fmt({1, 0, 1, 0}), data(four)});
         },
         WavError::NoFormat, 0},
        {"odd chunk not padded",
         [&] {
             return withChunks({[](auto& v) {
                                    // Without the padding byte, the skip of 3 + 1 bytes swallows
                                    // the f of the next id, and no format chunk is found.
                                    Append(v, "LIST", {1, 2, 3});
                                },
                                fmt(pcm), data(four)});
         },
         WavError::NoFormat, 0},
        {"3 channels",
         [&] {
             return withChunks({fmt(FmtBody(1, 3, 48000, 16)), data(four)});
         },
         WavError::BadChannels, 0},
        {"0 channels",
         [&] {
             // The alignment comes out as 0 here, so the channel count has to be refused before
             // anything is divided by the frame size.
             return withChunks({fmt(FmtBody(1, 0, 48000, 16)), data(four)});
         },
         WavError::BadChannels, 0},
        {"24-bit",
         [&] {
             return withChunks({fmt(FmtBody(1, 1, 48000, 24)), data(four)});
         },
         WavError::BadBits, 0},
        {"float",
         [&] {
             return withChunks({fmt(FmtBody(3, 1, 48000, 32)), data(four)});
         },
         WavError::NotPcm, 0},
        {"extensible",
         [&] {
             auto body = FmtBody(0xFFFE, 2, 48000, 16);
             // The longer body is filled with zeros; the tag alone is enough for the refusal,
             // although the channels, rate and depth would pass.
             body.resize(40, 0);
             return withChunks({fmt(body), data(four)});
         },
         WavError::NotPcm, 0},
        {"rate 0",
         [&] {
             return withChunks({fmt(FmtBody(1, 1, 0, 16)), data(four)});
         },
         WavError::BadRate, 0},
        {"rate 500 Hz",
         [&] {
             return withChunks({fmt(FmtBody(1, 1, 500, 16)), data(four)});
         },
         WavError::BadRate, 0},
        {"block alignment lies",
         [&] {
             auto body = pcm;
             // Offset 12 is the alignment: it says 4 where one channel of 16 bits gives 2.
             Put16(body, 12, 4);
             return withChunks({fmt(body), data(four)});
         },
         WavError::InconsistentSizes, 0},
        {"byte rate lies",
         [&] {
             auto body = pcm;
             // Offset 8 is the byte rate: it says 1 instead of 96000.
             Put32(body, 8, 1);
             return withChunks({fmt(body), data(four)});
         },
         WavError::InconsistentSizes, 0},
        {"empty", [] { return std::vector<uint8_t>{}; }, WavError::NoRiff, 0},
    };
    for (const ParseCase& c : cases) {
        const std::vector<uint8_t> image = c.make();
        WavLayout layout;
        // A copy of exactly the image's size, so that the sanitizers see any read past it.
        std::vector<uint8_t> exact(image);
        EXPECT_EQ(ParseWavImage(exact.data(), exact.size(), &layout), c.expected) << c.name;
        if (c.expected == WavError::None) {
            EXPECT_EQ(layout.dataSize, c.dataSize) << c.name;
            // An accepted layout must lie inside the image, since callers read the samples
            // straight from that offset.
            EXPECT_LE(layout.dataOffset + layout.dataSize, exact.size()) << c.name;
        }
    }
}

// The folder is a member, so each test gets its own and it is removed when the test ends.
class WaveFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return QDir(dir_.path()).filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(WaveFileTest, ReadingLeavesTheFileAsItWas) {
    std::vector<uint8_t> chunks;
    Append(chunks, "fmt ", FmtBody(1, 2, 44100, 16));
    Append(chunks, "data", {1, 2, 3, 4, 5, 6, 7, 8});
    // A chunk after the samples would show in the comparison below if closing the file cut it off
    // or rewrote the sizes.
    Append(chunks, "LIST", {9, 9, 9, 9});
    const std::vector<uint8_t> bytes = Riff(chunks);
    const QString path = Path("in.wav");
    ASSERT_TRUE(test::WriteBytes(path, bytes));
    {
        CWaveFile file;
        WaveFormat format;
        // The file exists, so the format is filled from its header; for a new file the same
        // argument is the format to create it with.
        ASSERT_TRUE(file.Open(path, &format));
        EXPECT_TRUE(file.Open(path));  // already open
        EXPECT_EQ(format, MakePcmFormat(2, 44100, 16));
        EXPECT_EQ(file.DataSize(), 8u);
        EXPECT_EQ(file.Samples()[0], 1);
        EXPECT_FALSE(file.Write(bytes.data(), 2));  // a file that is read is never written
    }
    const QByteArray after = test::ReadBytes(path);
    EXPECT_EQ(after, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size())));
}

// Without a format there is nothing to create a file from, so a missing path must stay missing.
// One object serves all the attempts: if a failed one left it open, the next would return true.
TEST_F(WaveFileTest, OpeningForReadingCreatesNothing) {
    CWaveFile file;
    EXPECT_FALSE(file.Open(Path("missing.wav")));
    EXPECT_FALSE(QFileInfo::exists(Path("missing.wav")));
    ASSERT_TRUE(test::WriteBytes(Path("empty.wav"), {}));
    EXPECT_FALSE(file.Open(Path("empty.wav")));
    EXPECT_EQ(QFileInfo(Path("empty.wav")).size(), 0);
    EXPECT_FALSE(file.Open(dir_.path()));  // a folder
}

TEST_F(WaveFileTest, CreatesAWavFileFromSamples) {
    const QString path = Path("new.wav");
    WaveFormat format = kCardFormat;
    {
        CWaveFile file;
        ASSERT_TRUE(file.Open(path, &format));
        const uint8_t samples[6] = {1, 0, 2, 0, 3, 0};
        EXPECT_TRUE(file.Write(samples, 6));
        // The buffer is as large as the whole capacity, so it cannot fit after the six bytes
        // already written.
        std::vector<uint8_t> tooMuch(CWaveFile::kCreateCapacity);
        EXPECT_FALSE(file.Write(tooMuch.data(), tooMuch.size()));
    }
    const QByteArray bytes = test::ReadBytes(path);
    // 44 bytes of header and 6 of samples: the refused write left nothing behind. The file object
    // is gone by now, so this is the finished file.
    ASSERT_EQ(bytes.size(), 50);
    WavLayout layout;
    ASSERT_EQ(ParseWavImage(reinterpret_cast<const uint8_t*>(bytes.data()), 50, &layout),
              WavError::None);
    EXPECT_EQ(layout.format, kCardFormat);
    EXPECT_EQ(layout.dataSize, 6u);
}

TEST_F(WaveFileTest, FileWithoutReadPermissionIsRefused) {
    const QString path = Path("secret.wav");
    ASSERT_TRUE(test::WriteBytes(path, test::ToneWav(kCardFormat, 0.01, 440)));
    // The file loses all its permissions while the folder is opened up to others. A temporary
    // folder is private to its owner, and the unprivileged child would otherwise be stopped there
    // and never reach the file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    // Root reads anything: the check runs as an unprivileged user in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child that cannot give up root ends with 3, which fails the test instead of passing
        // for a refusal.
        if (::geteuid() == 0 && ::setuid(65534) != 0) {
            ::_exit(3);
        }
        // The child reports through its exit status, 0 for refused and 1 for opened. It leaves
        // with _exit, so no destructor runs and the parent's temporary folder stays in place.
        CWaveFile file;
        ::_exit(file.Open(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed has no exit status to compare, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qv7
