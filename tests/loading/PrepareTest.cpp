// qv7ctl prepare, run in process.
#include "CmdPrepare.h"
#include "loading/AudioFixtures.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace qv7 {
namespace {

// Calls the prepare command as a function and judges it by its exit status and by the WAV it
// writes. Seconds() turns that file into a length, so one number shows both that the format is
// right and how much audio was kept. The source MP3 is encoded once for the suite, and its folder
// is shared by the tests, which therefore use different output names where a leftover file would
// matter.
class PrepareTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        mp3_ = test::MakeMp3(QDir(dir_->path()), "tone20.mp3", MakePcmFormat(2, 44100, 16), 20,
                             {"-b", "128"});
    }
    static void TearDownTestSuite() { delete dir_; }
    static QString Path(const char* name) { return QDir(dir_->path()).filePath(name); }

    // Card-format seconds in the written image, or -1 when it is no card-format WAV.
    static double Seconds(const QString& path) {
        const QByteArray bytes = test::ReadBytes(path);
        WavLayout layout;
        // The layout is looked at only after parsing has succeeded. The data must also start right
        // after the standard header, so an image with other chunks before its samples counts as
        // wrong. The -1 lies outside every tolerance used below.
        if (ParseWavImage(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(),
                          &layout) != WavError::None ||
            layout.format != kCardFormat || layout.dataOffset != kWavHeaderSize) {
            return -1;
        }
        // The card format takes 96000 bytes a second here, so 1440000 bytes of data are 15.0 s.
        return layout.dataSize / 96000.0;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString mp3_;
};

TEST_F(PrepareTest, WritesTheCardImage) {
    ASSERT_FALSE(mp3_.isEmpty()) << "lame did not encode the fixture";
    const QString out = Path("out.wav");
    ASSERT_EQ(RunPrepareCommand({"B", mp3_, "-o", out}), 0);
    // Without --limit the 20 s source is cut to exactly 15 s for key B.
    EXPECT_DOUBLE_EQ(Seconds(out), 15.0);
    ASSERT_EQ(RunPrepareCommand({"--limit", "5", "B", mp3_, "-o", out}), 0);
    // A shorter limit may be overshot by part of an MP3 frame: 1152 samples at 44100 Hz are 0.026
    // s, hence the tolerance of 0.03.
    EXPECT_NEAR(Seconds(out), 5.0, 0.03);
    ASSERT_EQ(RunPrepareCommand({"a", mp3_, "-o", out}), 0);  // key A keeps 10 s
    EXPECT_NEAR(Seconds(out), 10.0, 0.03);
    ASSERT_EQ(RunPrepareCommand({"D", mp3_, "--output", out}), 0);
    EXPECT_DOUBLE_EQ(Seconds(out), 15.0);
    const QString wav = Path("in.wav");
    ASSERT_TRUE(test::WriteBytes(wav, test::ToneWav(MakePcmFormat(2, 44100, 16), 3, 440)));
    // A WAV is taken as well as an MP3; at 3 s it is below the limit and keeps its length,
    // whatever the volume.
    ASSERT_EQ(RunPrepareCommand({"--volume", "50", "C", wav, "-o", out}), 0);
    EXPECT_NEAR(Seconds(out), 3.0, 0.001);
}

// The image replaces what is there only once it is whole: the file a link leads to gets it, an
// existing file keeps its permissions, nothing else is left in the folder, and what is not a
// regular file is never replaced.
TEST_F(PrepareTest, ReplacesTheOutputWhole) {
    ASSERT_FALSE(mp3_.isEmpty()) << "lame did not encode the fixture";
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString target = dir.filePath("target.wav");
    const QString link = dir.filePath("link.wav");
    ASSERT_TRUE(test::WriteBytes(target, std::vector<uint8_t>(10, 'x')));
    // 0600 is stricter than what a new file usually gets, so a replacement that did not take over
    // the permissions would show below.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(RunPrepareCommand({"B", mp3_, "-o", link}), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_DOUBLE_EQ(Seconds(target), 15.0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden entries are listed too, so that a temporary file with a leading dot would be noticed.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"link.wav", "target.wav"}));

    const QString fifo = dir.filePath("fifo.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::FILE* sink = std::fopen("/dev/null", "w");
    // Nothing reads from the fifo, so opening it for writing in the usual way would block the
    // test; the command has to refuse it first. The sink keeps its messages out of the test's
    // output.
    EXPECT_EQ(RunPrepareCommand({"B", mp3_, "-o", fifo}, sink, sink), 1);
    std::fclose(sink);
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    // QDir lists a fifo only with the System flag.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList({"fifo.wav", "link.wav", "target.wav"}));
}

TEST_F(PrepareTest, RefusesBadUsageAndBadInput) {
    const QString out = Path("refused.wav");
    const QString text = Path("text.mp3");
    ASSERT_TRUE(test::WriteBytes(text, std::vector<uint8_t>(500, 'a')));
    // Status 2 stands for a wrong command line, 1 for a correct one whose input is missing or
    // holds no audio. In the first --limit case the key letter is taken as the limit's value,
    // which is no number.
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{}, 2},
        {{mp3_}, 2},
        {{"A", mp3_}, 2},
        {{"--limit", "A", mp3_, "-o", out}, 2},
        {{"--limit", "-1", "A", mp3_, "-o", out}, 2},
        {{"--volume", "101", "A", mp3_, "-o", out}, 2},
        {{"--bogus", "A", mp3_, "-o", out}, 2},
        {{"E", mp3_, "-o", out}, 2},
        {{"A", "B", mp3_, "-o", out}, 2},
        // The one form takes its output with -o: no other form is left.
        {{"A", mp3_, out}, 2},
        {{mp3_, out}, 2},
        {{"--gain", "50", "A", mp3_, "-o", out}, 2},
        {{"A", Path("missing.mp3"), "-o", out}, 1},
        {{"A", text, "-o", out}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunPrepareCommand(c.arguments), c.status) << qPrintable(c.arguments.join(' '));
        // Checked after each case, since they share the one output name and a file left by one
        // would hide the next.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    EXPECT_FALSE(QFileInfo::exists(Path("missing.mp3")));
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
