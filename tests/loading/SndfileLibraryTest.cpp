// libsndfile is opened on first use: an MP3 is probed and prepared without it, a FLAC loads it,
// and a library that cannot be opened, or is not libsndfile, is reported by name. This binary
// links nothing that brings libsndfile along, so whether it is mapped shows what asked for it.
#include "loading/AudioFixtures.h"
#include "loading/CardImage.h"
#include "loading/Mp3Input.h"
#include "loading/SndfileLibrary.h"

#include "common/RegularFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace qv7 {
namespace {

bool SndfileMapped() {
    void* handle = ::dlopen(kSndfileLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

QString WithJunkBefore(const QString& path, const QString& out) {
    QByteArray bytes(1000, 'x');
    bytes += test::ReadBytes(path);
    return test::WriteBytes(out, std::vector<uint8_t>(bytes.begin(), bytes.end())) ? out
                                                                                   : QString();
}

bool FrameAtStart(const QString& path) {
    CRegularFile file;
    return file.Open(path) && Mp3FrameAtStart(file);
}

// Runs first (the tests below load the library on purpose): nothing must have mapped it yet.
TEST(SndfileLibraryTest, Mp3sAreToldAndPreparedWithoutLoadingIt) {
    ASSERT_FALSE(SndfileMapped()) << "something linked or loaded libsndfile before the test";
    QTemporaryDir dir;
    const QDir d(dir.path());
    const struct {
        const char* what;
        QString path;
    } mp3s[] = {
        {"CBR stereo", test::MakeMp3(d, "cbr.mp3", MakePcmFormat(2, 44100, 16), 2)},
        {"VBR mono with an ID3v2 tag", test::MakeMp3(d, "vbr.mp3", MakePcmFormat(1, 22050, 16), 2,
                                                     {"-V", "4", "--add-id3v2", "--tt", "Title"})},
    };
    for (const auto& c : mp3s) {
        ASSERT_FALSE(c.path.isEmpty()) << c.what << ": lame failed";
        EXPECT_TRUE(FrameAtStart(c.path)) << c.what;
        AudioFileKind kind = AudioFileKind::Sndfile;
        QString why;
        ASSERT_TRUE(ProbeAudioFile(c.path, &kind, &why)) << c.what << ": " << qPrintable(why);
        EXPECT_EQ(kind, AudioFileKind::Mp3) << c.what;
        EXPECT_FALSE(PrepareCardImage(c.path, kind, 15, 100).image.empty()) << c.what;
    }
    EXPECT_FALSE(SndfileMapped()) << "an MP3 loaded libsndfile";

    const QString flac = test::MakeAudioFile(d, "tone.flac", MakePcmFormat(1, 48000, 16), 1);
    ASSERT_FALSE(flac.isEmpty());
    EXPECT_FALSE(FrameAtStart(flac));
    AudioFileKind kind = AudioFileKind::Mp3;
    QString why;
    ASSERT_TRUE(ProbeAudioFile(flac, &kind, &why)) << qPrintable(why);
    EXPECT_EQ(kind, AudioFileKind::Sndfile);
    EXPECT_TRUE(SndfileMapped()) << "a FLAC was read without libsndfile";

    // Frames after something else are still MP3, told the long way (libsndfile first).
    const QString late = WithJunkBefore(mp3s[0].path, d.filePath("late.mp3"));
    EXPECT_FALSE(FrameAtStart(late));
    ASSERT_TRUE(ProbeAudioFile(late, &kind, &why)) << qPrintable(why);
    EXPECT_EQ(kind, AudioFileKind::Mp3);
}

TEST(SndfileLibraryTest, ALibraryThatIsMissingOrNotLibsndfileIsReportedByName) {
    const struct {
        const char* soname;
        bool ok;
        const char* says;
    } cases[] = {
        {kSndfileLibrary, true, ""},
        {"libqv7-no-such-library.so.1", false, "libqv7-no-such-library.so.1 cannot be loaded: "},
        {"libm.so.6", false, "libm.so.6 has no sf_close"},
    };
    for (const auto& c : cases) {
        const SndfileFunctions f = LoadSndfile(c.soname);
        EXPECT_EQ(f.ok, c.ok) << c.soname;
        EXPECT_NE(f.error.find(c.says), std::string::npos) << c.soname << ": " << f.error;
        if (c.ok) {
            EXPECT_TRUE(f.error.empty()) << f.error;
            EXPECT_TRUE(f.close && f.command && f.open_fd && f.readf_double && f.seek &&
                        f.strerror);
        }
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
