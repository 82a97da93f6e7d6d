// Opening files whose path the user gave: only regular files, never waited on, never mapped.
#include "common/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size comparison turns a short write into a failure. The QFile closes on return, so the bytes
// are in the file before a test opens it.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives each test a fresh folder with one ten-byte file, a FIFO, a subfolder, and links to a
// device, the FIFO, the file and a name that is never created. The tests refer to these entries by
// name through Path().
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Nothing here may hang: a FIFO that is opened without O_NONBLOCK waits for a writer.
        ::alarm(60);
        // The length matters: the limits 9 and 10 and the cut to 4 bytes in the tests are chosen
        // around these ten bytes.
        ASSERT_TRUE(Write(Path("file"), "0123456789"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
        ASSERT_TRUE(QFile::link("/dev/zero", Path("to-device")));
        ASSERT_TRUE(QFile::link(Path("fifo"), Path("to-fifo")));
        ASSERT_TRUE(QFile::link(Path("file"), Path("to-file")));
        ASSERT_TRUE(QFile::link(Path("nothing"), Path("dangling")));
    }
    // Cancels the pending alarm, which would otherwise end the process during a later test.
    void TearDown() override { ::alarm(0); }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

TEST_F(RegularFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    struct Case {
        const char* name;
        int64_t limit;
        bool reads;
        const char* says;
    };
    // The limit is inclusive: ten bytes pass with limit 10 and fail with 9. Links are judged by
    // their target, so to-file reads while to-fifo is refused like the FIFO itself.
    const Case cases[] = {
        {"file", qv7::CRegularFile::kNoLimit, true, ""},
        {"file", 10, true, ""},
        {"to-file", 10, true, ""},
        {"file", 9, false, "larger than 9 bytes"},
        {"fifo", 100, false, "FIFO"},
        {"to-fifo", 100, false, "FIFO"},
        {"to-device", 100, false, "device"},
        {"folder", 100, false, "folder"},
        {"dangling", 100, false, "no such file"},
        {"missing", 100, false, "no such file"},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        QString error;
        const bool read = qv7::ReadRegularFile(Path(c.name), c.limit, &bytes, &error);
        EXPECT_EQ(read, c.reads) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says)))
            << c.name << ": " << qPrintable(error);
        // A refused read must leave the output empty, without a partial prefix of the file.
        EXPECT_EQ(bytes, c.reads ? QByteArray("0123456789") : QByteArray()) << c.name;
    }
}

TEST_F(RegularFileTest, AFileCutShortAfterTheOpenEndsTheInputEarly) {
    qv7::CRegularFile file;
    ASSERT_TRUE(file.Open(Path("file")));
    // The cut comes after the open, so the reader still holds the old size of 10 while the file
    // has 4 bytes. Reading 10 bytes at offset 2 yields bytes 2 and 3, and offset 8 lies past the
    // new end and yields 0.
    ASSERT_EQ(::truncate(QFile::encodeName(Path("file")).constData(), 4), 0);
    uint8_t buffer[10] = {};
    EXPECT_EQ(file.ReadAt(2, buffer, sizeof buffer), 2u);
    EXPECT_EQ(file.ReadAt(8, buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Size(), 10u) << "the size found at the open";
}

TEST_F(RegularFileTest, OnlyARegularFileOrNothingIsReplacedBySaves) {
    struct Case {
        const char* name;
        bool replaceable;
    };
    // A missing name may be replaced, since a save simply creates it. A dangling link is refused
    // although its target is missing too, because the link itself is there.
    for (const Case& c : {Case{"file", true}, Case{"to-file", true}, Case{"missing", true},
                          Case{"fifo", false}, Case{"to-fifo", false}, Case{"to-device", false},
                          Case{"folder", false}, Case{"dangling", false}}) {
        QString why;
        EXPECT_EQ(qv7::IsReplaceableFile(Path(c.name), &why), c.replaceable) << c.name;
        // The reason is filled in exactly when the answer is no.
        EXPECT_EQ(why.isEmpty(), c.replaceable) << c.name;
    }
}

}  // namespace
