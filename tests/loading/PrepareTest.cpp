// qv7ctl prepare, run in process.
#include "CmdPrepare.h"
#include "loading/AudioFixtures.h"
#include "loading/WavParser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace qv7 {
namespace {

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
        if (ParseWavImage(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(),
                          &layout) != WavError::None ||
            layout.format != kCardFormat || layout.dataOffset != kWavHeaderSize) {
            return -1;
        }
        return layout.dataSize / 96000.0;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString mp3_;
};

TEST_F(PrepareTest, WritesTheCardImage) {
    ASSERT_FALSE(mp3_.isEmpty()) << "lame did not encode the fixture";
    const QString out = Path("out.wav");
    ASSERT_EQ(RunPrepareCommand({"B", mp3_, "-o", out}), 0);
    EXPECT_DOUBLE_EQ(Seconds(out), 15.0);
    ASSERT_EQ(RunPrepareCommand({"--limit", "5", "B", mp3_, "-o", out}), 0);
    EXPECT_NEAR(Seconds(out), 5.0, 0.03);
    ASSERT_EQ(RunPrepareCommand({"a", mp3_, "-o", out}), 0);  // key A keeps 10 s
    EXPECT_NEAR(Seconds(out), 10.0, 0.03);
    ASSERT_EQ(RunPrepareCommand({"D", mp3_, "--output", out}), 0);
    EXPECT_DOUBLE_EQ(Seconds(out), 15.0);
    const QString wav = Path("in.wav");
    ASSERT_TRUE(test::WriteBytes(wav, test::ToneWav(MakePcmFormat(2, 44100, 16), 3, 440)));
    ASSERT_EQ(RunPrepareCommand({"--volume", "50", "C", wav, "-o", out}), 0);
    EXPECT_NEAR(Seconds(out), 3.0, 0.001);
}

TEST_F(PrepareTest, RefusesBadUsageAndBadInput) {
    const QString out = Path("refused.wav");
    const QString text = Path("text.mp3");
    ASSERT_TRUE(test::WriteBytes(text, std::vector<uint8_t>(500, 'a')));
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
