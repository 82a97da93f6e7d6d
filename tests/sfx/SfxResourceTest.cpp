// The effects are in the program's resources by linking qv7_wave_resources alone (no call to
// initialise them), uncompressed so they can be read in place, and the same as the files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <cctype>
#include <cstdlib>
#include <string>

#include "WaveResources.h"
#include "sfx/EffectTable.h"

namespace {

TEST(SfxResources, EveryEffectIsAResourceReadableInPlace) {
    // The source tree is found through QV7_SOURCE_DIR; if it is unset the folder becomes
    // "/res/wave/" and opening the first file stops the test.
    const QString waves = QString::fromLocal8Bit(std::getenv("QV7_SOURCE_DIR")) + "/res/wave/";
    for (const auto& e : sfxtest::kEffects) {
        const QString path = qv7::WaveResourcePath(QString::fromLatin1(e.name));
        ASSERT_FALSE(path.isEmpty()) << e.name;
        QResource resource(path);
        ASSERT_TRUE(resource.isValid()) << path.toStdString() << " is not a resource";
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << e.name;
        // The file name comes from the resource path, so its spelling, upper case included, must
        // match the file on disk.
        QFile committed(waves + QFileInfo(path).fileName());
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly)) << committed.fileName().toStdString();
        const QByteArray expected = committed.readAll();
        // fromRawData wraps the resource's memory without copying, so the comparison reads the
        // embedded bytes themselves; a compressed resource would show its packed form here.
        const QByteArray inPlace =
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<qsizetype>(resource.size()));
        EXPECT_TRUE(inPlace == expected) << e.name << " differs from its file";
    }
    // The loop can't notice a surplus resource. Comparing counts does: a file added to the folder
    // without a row in kEffects fails here.
    EXPECT_EQ(QDir(QString::fromLatin1(qv7::kWaveResourceFolder)).entryList().size(),
              static_cast<qsizetype>(sfxtest::kEffects.size()));
}

TEST(SfxResources, PathsAreBuiltFromResourceNamesOnly) {
    struct Case {
        const char* name;
        const char* path;
    };
    // A good name is upper-cased and put between folder and ".wav". An empty name, or one with a
    // slash, dot or space, gives an empty path.
    const Case cases[] = {
        {"zcr_ccyx", ":/qv7/wave/ZCR_CCYX.wav"},
        {"Gx_BbXf", ":/qv7/wave/GX_BBXF.wav"},
        {"", ""},
        {"../sh_sqs", ""},
        {"sh_sqs.wav", ""},
        {"sh sqs", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv7::WaveResourcePath(QString::fromLatin1(c.name)).toStdString(), c.path)
            << "\"" << c.name << "\"";
    }
}

}  // namespace
