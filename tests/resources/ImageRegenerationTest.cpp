// The committed images are what tools/imagegen draws, byte for byte, and its PNG files decode
// to exactly the pixels it encoded.
#include "imagegen/PngEncoder.h"
#include "imagegen/SkinImages.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace qv7::test {
namespace {

// The source tree: ctest says where it is; run by hand the build's own tree is taken.
QString SourceDir() {
    const char* dir = std::getenv("QV7_SOURCE_DIR");
    // An unset variable and an empty one are treated alike: both fall back to the path compiled in
    // as QV7_BUILD_SOURCE_DIR.
    return QString::fromLocal8Bit(dir && *dir ? dir : QV7_BUILD_SOURCE_DIR);
}

// Drawing everything takes a while in an unoptimised build: once per test process.
const std::vector<imagegen::OutputFile>& Drawn() {
    // A function-local static is filled on the first call and lives until the process ends, so the
    // returned reference stays valid for each test that uses it.
    static const std::vector<imagegen::OutputFile> files = imagegen::RenderAll();
    return files;
}

TEST(ImageRegenerationTest, CommittedImagesAreWhatTheGeneratorDraws) {
    const QDir resources(SourceDir() + QStringLiteral("/res/ui"));
    std::set<QString> drawn;
    for (const imagegen::OutputFile& file : Drawn()) {
        SCOPED_TRACE(file.path.toStdString());
        ASSERT_FALSE(file.bytes.isEmpty());
        // Remembered for the second half of the test, which goes the other way and looks for files
        // on disk that are not in this set.
        drawn.insert(file.path);
        QFile committed(resources.filePath(file.path));
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly))
            << "missing; run the regenerate-images target";
        // Comparing digests keeps a failure readable: it prints two strings of 64 hex digits
        // instead of two whole images.
        EXPECT_EQ(QCryptographicHash::hash(committed.readAll(), QCryptographicHash::Sha256).toHex(),
                  QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex())
            << "differs from the generator's drawing; run the regenerate-images target";
    }
    // No stale picture is left behind.
    for (const char* folder : {"img", "icon"}) {
        QDirIterator it(resources.filePath(QString::fromLatin1(folder)), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The iterator gives paths that start with the resource folder; they are made relative
            // to it so that they have the same form as file.path.
            const QString path = resources.relativeFilePath(it.next());
            EXPECT_TRUE(drawn.count(path))
                << path.toStdString() << " is not drawn by the generator";
        }
    }
}

TEST(ImageRegenerationTest, PngFilesDecodeToTheEncodedPixels) {
    // Noise, flat runs and gradients, so that every scan-line filter gets chosen somewhere.
    struct Case {
        int width, height;
    };
    // The sizes cover a single pixel, an odd width and an image much taller than it is wide.
    for (const Case& c : {Case{1, 1}, Case{37, 23}, Case{5, 64}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4);
        // A fixed seed gives the same pixels on every run, so a failure can be repeated. The
        // unsigned arithmetic below wraps around at 32 bits by definition.
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The row that byte i belongs to. With a width of 37 a row has 148 bytes, so byte 148
            // starts row 1. Rows 0, 3, 6 are noise, rows 1, 4, 7 count upwards, and rows 2, 5, 8
            // are flat.
            const std::size_t y = i / (static_cast<std::size_t>(c.width) * 4);
            pixels[i] = y % 3 == 0   ? static_cast<std::uint8_t>(seed >> 24)
                        : y % 3 == 1 ? static_cast<std::uint8_t>(i)
                                     : 200;
        }
        const QByteArray png = imagegen::EncodePng(c.width, c.height, pixels);
        QImage image;
        ASSERT_TRUE(image.loadFromData(png, "PNG")) << c.width << "x" << c.height;
        // The decoder may choose another pixel format; the bytes can be compared with the input
        // only once they are in R, G, B, A order.
        image = image.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; ++y) {
            const std::uint8_t* expected =
                pixels.data() + static_cast<std::size_t>(y) * c.width * 4;
            ASSERT_EQ(std::memcmp(image.constScanLine(y), expected, c.width * 4), 0) << "row " << y;
        }
    }
    // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes, so 15 is one too few. Bad input gives an empty
    // result, as does a width of zero below.
    EXPECT_TRUE(imagegen::EncodePng(2, 2, std::vector<std::uint8_t>(15)).isEmpty());
    EXPECT_TRUE(imagegen::EncodePng(0, 1, {}).isEmpty());
}

TEST(ImageRegenerationTest, EveryImageHasItsSizeInWholeStateCells) {
    std::map<QString, QByteArray> byPath;
    for (const imagegen::OutputFile& file : Drawn()) {
        byPath.emplace(file.path, file.bytes);
    }
    for (const imagegen::ImageSpec& wanted : imagegen::SkinImageSpecs()) {
        SCOPED_TRACE(wanted.name);
        EXPECT_GE(wanted.states, 1);
        // The states share the width equally, so a remainder would mean that a cell ends in the
        // middle of a pixel.
        EXPECT_EQ(wanted.width % wanted.states, 0);
        QImage image;
        // For a path that was not drawn, operator[] yields an empty array, which does not load as
        // an image; a missing picture therefore fails here.
        ASSERT_TRUE(image.loadFromData(byPath[imagegen::SkinImagePath(wanted.name)], "PNG"));
        EXPECT_EQ(image.size(), QSize(wanted.width, wanted.height));
    }
    for (int size : imagegen::IconSizes()) {
        QImage image;
        ASSERT_TRUE(image.loadFromData(byPath[imagegen::IconPath(size)], "PNG"));
        EXPECT_EQ(image.size(), QSize(size, size));
    }
}

}  // namespace
}  // namespace qv7::test
