// The generator makes the committed effects again, byte for byte: its output matches the
// manifest res/wave/SHA256SUMS, the manifest matches the committed files, and both name exactly
// the 61 effects of the effect table; its record of the mastering matches res/wave/FIGURES.tsv
// and its table the README's.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "sfx/EffectTable.h"

namespace {

// Runs the generator as a child process and compares its output with the committed files by
// SHA-256. The manifest is the link: its names must equal those of the effect table, and its sums
// must match both the fresh and the committed waves. The mastering record and the README's table
// are then compared with what the same run produced. A second test checks that an unknown name is
// refused. Env supplies the source and binary directories, which must be set for the paths to
// resolve.
QString Env(const char* name) {
    return QString::fromLocal8Bit(std::getenv(name));
}

// Gives the upper-case names the manifest uses, and must match its spelling exactly because the
// sets are compared as strings.
std::string Upper(const char* name) {
    std::string s = name;
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// "<sha256>  <NAME>.wav" per line, as sha256sum writes it.
std::map<std::string, std::string> ReadManifest(const QString& path, QString& error) {
    // An unreadable file or malformed line gives an empty map and sets `error`, so the caller
    // checks `error` rather than the map.
    std::map<std::string, std::string> sums;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + ": " + file.errorString();
        return sums;
    }
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        // Splits on two spaces, so a blank line, or one in sha256sum's binary form with " *"
        // before the name, is rejected with its line number.
        const QStringList parts = line.split(QStringLiteral("  "));
        if (parts.size() != 2 || parts[0].size() != 64) {
            error = QStringLiteral("%1:%2: not \"<sha256>  <file>\"").arg(path).arg(number);
            return {};
        }
        sums[parts[1].toStdString()] = parts[0].toStdString();
    }
    return sums;
}

// The lines between the README's two markers of the mastering table.
std::string ReadmeTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return "unreadable: " + file.errorString().toStdString();
    }
    // Lines keep their line ends and the markers are left out, because the result must equal the
    // generator's standard output exactly, final newline included.
    std::string table;
    bool inside = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.trimmed() == "<!-- mastering table -->") {
            inside = true;
        } else if (line.trimmed() == "<!-- end of mastering table -->") {
            inside = false;
        } else if (inside) {
            table += line.toStdString();
        }
    }
    return table;
}

// Returns lower-case hex, as sha256sum writes it. An unreadable file gives a message instead,
// which cannot match a manifest sum and shows the reason in the failure.
std::string Sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "unreadable: " + file.errorString().toStdString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

TEST(SfxReproduce, GeneratorRemakesTheCommittedEffects) {
    const QString waves = Env("QV7_SOURCE_DIR") + QStringLiteral("/res/wave");
    QString error;
    const auto manifest = ReadManifest(waves + QStringLiteral("/SHA256SUMS"), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    std::set<std::string> expected;
    for (const auto& e : sfxtest::kEffects) {
        expected.insert(Upper(e.name) + ".wav");
    }
    std::set<std::string> listed;
    for (const auto& [file, sum] : manifest) {
        listed.insert(file);
    }
    // Comparing sets catches both an effect missing from the manifest and a stray entry in it.
    EXPECT_EQ(listed, expected) << "the manifest must list exactly the 61 effects";

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    // Only the error channel is forwarded to the test's log; standard output stays captured for
    // the comparison with the README's table.
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(Env("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7_sfxgen"),
                    {QStringLiteral("--jobs"), QStringLiteral("4"), QStringLiteral("--figures"),
                     out.path() + QStringLiteral("/FIGURES.tsv"), out.path()});
    ASSERT_TRUE(generator.waitForStarted()) << generator.errorString().toStdString();
    // The explicit four minutes replace Qt's default of 30 seconds, leaving time to render the
    // whole board.
    ASSERT_TRUE(generator.waitForFinished(240000)) << "the generator did not finish";
    // Checked before the exit code, which means nothing after a crash.
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0);

    const QStringList made = QDir(out.path()).entryList({QStringLiteral("*.wav")}, QDir::Files);
    // The loop below looks only at names in the manifest, so this count is what reveals an extra
    // wave file.
    EXPECT_EQ(static_cast<std::size_t>(made.size()), expected.size());
    for (const auto& [file, sum] : manifest) {
        const QString name = QString::fromStdString(file);
        EXPECT_EQ(Sha256(out.path() + u'/' + name), sum) << file << " is not made the same again";
        EXPECT_EQ(Sha256(waves + u'/' + name), sum)
            << file << " as committed differs from the manifest";
    }
    // The record of the mastering the checks read is the generator's too, and so is the table
    // of the README.
    EXPECT_EQ(Sha256(out.path() + QStringLiteral("/FIGURES.tsv")),
              Sha256(waves + QStringLiteral("/FIGURES.tsv")))
        << "FIGURES.tsv as committed is not what the generator records";
    EXPECT_EQ(ReadmeTable(Env("QV7_SOURCE_DIR") + QStringLiteral("/tools/sfxgen/README.md")),
              generator.readAllStandardOutput().toStdString())
        << "the table of tools/sfxgen/README.md is not what the generator prints "
           "(tools/sfxgen/regenerate.sh writes it)";
}

// A valid-looking name comes before the unknown one, so the empty directory at the end shows that
// names are checked before anything is rendered to disk.
TEST(SfxReproduce, GeneratorRefusesUnknownNames) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    generator.start(Env("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7_sfxgen"),
                    {out.path(), QStringLiteral("zcr_ccyx"), QStringLiteral("no_such_effect")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    EXPECT_EQ(generator.exitCode(), 2);
    EXPECT_TRUE(
        QString::fromLocal8Bit(generator.readAllStandardError()).contains(u"no_such_effect"));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << "nothing is written";
}

}  // namespace
