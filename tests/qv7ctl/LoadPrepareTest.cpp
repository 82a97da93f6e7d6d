// qv7ctl load and prepare with MP3, WAV, FLAC, Ogg Vorbis and Opus files and built-in effects,
// run as the built program against the virtual card. No sound server: the gain is given with
// --volume (the settings and the system volume are the end-to-end test's).
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "loading/AudioFixtures.h"
#include "loading/WavParser.h"
#include "qv7ctl/Qv7ctlRun.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

namespace qv7 {
namespace {

// Runs the built qv7ctl as a child process against a folder that stands for the card, and compares
// byte for byte what load stores in a key's file with what the test works out or what prepare
// writes. The audio fixtures are encoded once for the suite and shared, so a test must leave them
// unchanged; the card folder, data folder and environment are new for each test. A test goes
// through Run, which adds the card and environment_, and then reads the outcome with Key or
// FileBytes. TearDown closes each test with a check that no data folder is left.
class LoadPrepareTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures_ = new QTemporaryDir;
        const QDir dir(fixtures_->path());
        // 20 s is past both the 10 s of key A and the 15 s of key B, so this fixture is cut on
        // either. The 12 s files below are cut on key A but fit whole into the limit of B.
        tone20_ = test::MakeMp3(dir, "tone20.mp3", MakePcmFormat(2, 44100, 16), 20, {"-b", "128"});
        tone5_ = test::MakeMp3(dir, "tone5.mp3", MakePcmFormat(1, 44100, 16), 5,
                               {"-m", "m", "-b", "64"});
        wav8_ = dir.filePath("stereo8.wav");
        wav32_ = dir.filePath("mono32.wav");
        // The two WAV files are written directly, so they need none of the encoders that the other
        // fixtures depend on.
        test::WriteBytes(wav8_, test::ToneWav(MakePcmFormat(2, 22050, 8), 3, 440));
        test::WriteBytes(wav32_, test::ToneWav(MakePcmFormat(1, 44100, 32), 12, 660));
        flac_ = test::MakeAudioFile(dir, "stereo.flac", MakePcmFormat(2, 96000, 16), 3);
        ogg_ = test::MakeAudioFile(dir, "mono.ogg", MakePcmFormat(1, 32000, 16), 12);
        opus_ = test::MakeAudioFile(dir, "stereo.opus", MakePcmFormat(2, 44100, 16), 2);
    }
    // Deleting the QTemporaryDir removes its folder too, so the paths in the static strings lead
    // nowhere after this.
    static void TearDownTestSuite() { delete fixtures_; }

    void SetUp() override {
        card_ = root_.filePath("card");
        QDir().mkpath(card_);
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. The folder has to be there first, since QFile makes no parent folders.
        QFile(CVirtualCard::PresentFile(card_)).open(QIODevice::WriteOnly);
        environment_ = QProcessEnvironment::systemEnvironment();
        // The path is named but not created, so if it exists after a run, the program made it.
        environment_.insert("XDG_DATA_HOME", root_.filePath("data"));
        // No sound server answers here, whatever runs on the machine.
        environment_.insert("PULSE_SERVER", "unix:" + root_.filePath("no-server"));
    }
    void TearDown() override {
        // Nothing reads or makes the settings when --volume gives the gain.
        EXPECT_FALSE(QFileInfo::exists(root_.filePath("data")));
    }

    // The card option goes ahead of the command word. environment_ is read at the call, so a test
    // can change it before it runs the program.
    test::ToolRun Run(QStringList args) {
        return test::RunQv7ctl(QStringList{"--virtual-card", card_} + args, environment_);
    }
    // A key that was never written reads as an empty array, which cannot equal an image that has
    // at least its header.
    QByteArray Key(int key) { return test::FileBytes(CVirtualCard::KeyFile(card_, key)); }
    QString Path(const QString& name) { return root_.filePath(name); }

    static inline QTemporaryDir* fixtures_ = nullptr;
    // A path stays empty when its encoder gave no file, so tests check the encoded ones before
    // they use them.
    static inline QString tone20_, tone5_, wav8_, wav32_, flac_, ogg_, opus_;
    QTemporaryDir root_;
    QString card_;
    QProcessEnvironment environment_;
};

// The format and sample seconds of a written image, or -1 when it is no card-format WAV.
double CardSeconds(const QByteArray& image) {
    // The layout is looked at only after the parse has succeeded. A readable WAV in another
    // format, or one whose samples do not start at kWavHeaderSize, gives -1 as well.
    WavLayout layout;
    if (ParseWavImage(reinterpret_cast<const uint8_t*>(image.constData()), image.size(), &layout) !=
            WavError::None ||
        layout.format != kCardFormat || layout.dataOffset != kWavHeaderSize) {
        return -1;
    }
    // The card plays 96,000 bytes a second: a data size of 1,440,000 is 15 s, one of 960,000 is 10
    // s.
    return layout.dataSize / 96000.0;
}

// Effect names and key letters are taken in either case, and a key may be given by its number. At
// 38.76 % a sample of 1000 becomes 387, as 387.6 is truncated; at 0 % the samples are all zero but
// the size stays the same.
TEST_F(LoadPrepareTest, BuiltInEffectsKeepTheirHeaderAndAreScaled) {
    const struct {
        const char* name;  // as typed
        const char* key;
        const char* volume;  // the gain percent; samples are multiplied by it / 100
        int keyNumber;
    } cases[] = {
        {"zcr_ccyx", "A", "50", 1},
        {"ZCR_Ccyx", "4", "100", 4},
        {"gx_bbxf", "b", "38.76", 2},
        {"GX_BXS", "C", "0", 3},
    };
    for (const auto& c : cases) {
        const QByteArray resource = test::EffectResource(c.name);
        // ScaledEffect reads the data size from bytes 40 to 43 without a check of its own, so a
        // missing resource has to stop the test here.
        ASSERT_GT(resource.size(), 44) << c.name;
        const test::ToolRun run = Run({"load", c.key, c.name, "--volume", c.volume});
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err.constData();
        const QByteArray expected =
            test::ScaledEffect(resource, QString::fromLatin1(c.volume).toDouble() / 100.0);
        const QByteArray stored = Key(c.keyNumber);
        // The sizes are compared on their own so that a failure shows two numbers; the bytes go
        // through EXPECT_TRUE, which does not print whole images.
        EXPECT_EQ(stored.size(), expected.size()) << c.name;
        EXPECT_TRUE(stored == expected) << c.name;
        EXPECT_TRUE(run.out.startsWith(
            QStringLiteral("loaded %1 bytes into key ").arg(expected.size()).toUtf8()))
            << run.out.constData();
    }
}

TEST_F(LoadPrepareTest, Mp3IsDecodedToTheKeysTimeLimit) {
    ASSERT_FALSE(tone20_.isEmpty()) << "lame did not encode the fixture";
    const struct {
        const char* key;
        int keyNumber;
        // Equal bounds demand an exact size. The range for key A leaves room for one decoded
        // frame: 1152 samples at 44.1 kHz are about 1254 at 48 kHz, which is 2508 bytes.
        qsizetype minSize, maxSize;
        const char* note;
    } cases[] = {
        // 15 s of card audio are 1,440,044 bytes; the download stops at 1,400,000.
        {"B", 2, 1400000, 1400000,
         "cut to the first 15 s; a download sends the first 1400000 of its 1440044 bytes"},
        // Just over 10 s: the decoder stops after the frame (2508 bytes at 48 kHz) that reaches
        // the limit.
        {"a", 1, 44 + 960000, 44 + 960000 + 2508, "cut to the first 10 s"},
    };
    for (const auto& c : cases) {
        const test::ToolRun run = Run({"load", c.key, tone20_, "--volume", "100"});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QByteArray stored = Key(c.keyNumber);
        EXPECT_GE(stored.size(), c.minSize) << c.key;
        EXPECT_LE(stored.size(), c.maxSize) << c.key;
        EXPECT_TRUE(run.out.contains(c.note)) << run.out.constData();
    }
    // The header names the whole 15 s that were made, as the load dialog's image does.
    EXPECT_EQ(Key(2).mid(40, 4), QByteArray("\x00\xf9\x15\x00", 4));
}

// Each source goes through both commands with the same key and options, so the two must agree on
// decoding, gain and time limit. The option --limit 4 cuts a 12 s file on key B, where 15 s would
// be allowed.
TEST_F(LoadPrepareTest, PrepareWritesWhatLoadSends) {
    ASSERT_FALSE(tone5_.isEmpty() || tone20_.isEmpty()) << "lame did not encode the fixtures";
    ASSERT_FALSE(flac_.isEmpty() || ogg_.isEmpty() || opus_.isEmpty())
        << "flac, oggenc or opusenc did not encode the fixtures";
    const struct {
        const char* what;
        QString source;
        const char* key;
        int keyNumber;
        QStringList options;
        double seconds;  // of the image; 0: not checked
    } cases[] = {
        {"short MP3", tone5_, "C", 3, {"--volume", "40"}, 0},
        {"long MP3 at full volume", tone20_, "B", 2, {"--volume", "100"}, 15},
        {"built-in effect", "zcr_ccyx", "A", 1, {"--volume", "76"}, 0},
        {"8-bit stereo WAV at full volume", wav8_, "D", 4, {"--volume", "100"}, 3},
        {"8-bit stereo WAV scaled", wav8_, "D", 4, {"--volume", "25"}, 3},
        {"32-bit WAV cut to key A", wav32_, "A", 1, {"--volume", "90"}, 10},
        {"32-bit WAV cut by --limit", wav32_, "B", 2, {"--limit", "4", "--volume", "90"}, 4},
        {"96 kHz stereo FLAC", flac_, "C", 3, {"--volume", "60"}, 3},
        {"32 kHz Ogg Vorbis cut to key A", ogg_, "A", 1, {"--volume", "100"}, 10},
        {"44.1 kHz stereo Opus", opus_, "B", 2, {"--volume", "80"}, 0},
    };
    for (const auto& c : cases) {
        const QString out = Path("prepared.wav");
        // The cases share one output path; without this, the image of the case before could be
        // read as the result of a run that wrote nothing.
        QFile::remove(out);
        const test::ToolRun prepared =
            Run(QStringList{"prepare", c.key, c.source, "-o", out} + c.options);
        ASSERT_EQ(prepared.exitCode, 0) << c.what << ": " << prepared.err.constData();
        const test::ToolRun loaded = Run(QStringList{"load", c.key, c.source} + c.options);
        ASSERT_EQ(loaded.exitCode, 0) << c.what << ": " << loaded.err.constData();

        const QByteArray image = test::FileBytes(out);
        const QByteArray stored = Key(c.keyNumber);
        // A download ends at 1,400,000 bytes, so the 15 s image of 1,440,044 bytes is compared by
        // its first part. left() returns a shorter image whole, such as the 288,044 bytes of 3 s.
        EXPECT_TRUE(stored == image.left(1400000))
            << c.what << ": stored " << stored.size() << " bytes, prepared " << image.size();
        if (c.seconds > 0) {
            // The tolerance of 0.001 s is 96 bytes, far less than one MP3 frame.
            EXPECT_NEAR(CardSeconds(image), c.seconds, 0.001) << c.what;
        } else {
            // Without a stated length the image must still be a card-format WAV that holds
            // samples, since CardSeconds gives -1 for anything else.
            EXPECT_GT(CardSeconds(image), 0) << c.what;
        }
    }
}

TEST_F(LoadPrepareTest, OptionsGoAnywhereAfterTheCommand) {
    ASSERT_FALSE(tone5_.isEmpty()) << "lame did not encode the fixture";
    const QString out = Path("out.wav");
    const QList<QStringList> spellings = {
        {"prepare", "B", tone5_, "-o", out, "--volume", "50"},
        {"prepare", "--volume", "50", "-o", out, "B", tone5_},
        {"prepare", "B", "--volume=50", tone5_, "--output=" + out, "--verbose"},
    };
    QByteArray first;
    for (const QStringList& args : spellings) {
        QFile::remove(out);
        const test::ToolRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.constData();
        const QByteArray image = test::FileBytes(out);
        ASSERT_GT(image.size(), 44);
        // The first spelling sets the image that the others must match. The size check above
        // ensures that it is not empty, so it is set just once.
        if (first.isEmpty()) {
            first = image;
        }
        EXPECT_TRUE(image == first) << args.join(' ').toStdString();
    }
    // The same gain through load.
    ASSERT_EQ(Run({"load", "--volume", "50", "B", tone5_}).exitCode, 0);
    // 5 s are about 480,000 bytes, well below the download limit, so the key holds the whole image
    // and needs no cut before the comparison.
    EXPECT_TRUE(Key(2) == first);
}

TEST_F(LoadPrepareTest, BadInputEndsWithOneLineAndTouchesNothing) {
    const QString text = Path("notes.mp3");
    const QString empty = Path("empty.mp3");
    const QString fifo = Path("pipe.mp3");
    ASSERT_TRUE(test::WriteBytes(text, std::vector<uint8_t>(2000, 'a')));
    ASSERT_TRUE(test::WriteBytes(empty, {}));
    // Nobody opens the writing end, so a program that simply opened this pipe for reading would
    // hang until RunQv7ctl gives up and returns -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = Path("never.wav");
    // Most cases need just some readable audio file, so the WAV stands in where lame made no MP3.
    const QString source = tone5_.isEmpty() ? wav8_ : tone5_;
    const struct {
        const char* what;
        QStringList args;
        // 1 is for a command that was understood but could not be done, 2 for a wrong command
        // line. The case that writes onto its own input gives no --volume: its 2 shows that the
        // paths are compared before the system volume is asked for, which would end with 1.
        int status;
        const char* says;
    } cases[] = {
        {"missing file", {"load", "A", Path("gone.mp3"), "--volume", "50"}, 1, "no such file"},
        {"text named .mp3", {"load", "B", text, "--volume", "50"}, 1, "holds no audio"},
        {"empty file", {"load", "B", empty, "--volume", "50"}, 1, "is empty"},
        {"a pipe is not waited on", {"load", "B", fifo, "--volume", "50"}, 1, "regular file"},
        {"folder", {"load", "C", root_.path(), "--volume", "50"}, 1, "it is a folder"},
        {"unknown effect",
         {"load", "A", "zcr_nosuch", "--volume", "50"},
         1,
         "no such file or built-in effect"},
        {"system volume unreadable",
         {"load", "A", "zcr_ccyx"},
         1,
         "the system volume cannot be read"},
        {"prepare: no system volume either",
         {"prepare", "A", source, "-o", out},
         1,
         "give --volume PERCENT"},
        {"prepare: output folder missing",
         {"prepare", "A", source, "-o", Path("no/such/dir/out.wav"), "--volume", "50"},
         1,
         "cannot write"},
        {"bad key", {"load", "E", source, "--volume", "50"}, 2, "the key is A, B, C or D"},
        {"key 0", {"prepare", "0", source, "-o", out, "--volume", "50"}, 2, "not \"0\""},
        {"volume too high", {"load", "A", source, "--volume", "101"}, 2, "--volume takes"},
        {"volume negative", {"load", "A", source, "--volume", "-1"}, 2, "--volume takes"},
        {"volume not a number", {"load", "A", source, "--volume=loud"}, 2, "--volume takes"},
        {"volume without value", {"load", "A", source, "--volume"}, 2, "--volume takes"},
        {"limit zero", {"prepare", "B", source, "-o", out, "--limit", "0"}, 2, "--limit takes"},
        {"load has no output", {"load", "A", source, "-o", out}, 2, "unknown option -o"},
        {"prepare without output",
         {"prepare", "A", source, "--volume", "50"},
         2,
         "name the output with -o"},
        {"prepare into its own input",
         {"prepare", "A", wav8_, "-o", wav8_},
         2,
         "the output would replace the input"},
        {"load without file", {"load", "A", "--volume", "50"}, 2, "needs a key and a file"},
    };
    for (const auto& c : cases) {
        const test::ToolRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.status) << c.what;
        EXPECT_EQ(run.err.count('\n'), 1) << c.what << ": " << run.err.constData();
        EXPECT_TRUE(run.err.startsWith("qv7ctl")) << c.what;
        EXPECT_TRUE(run.err.contains(c.says)) << c.what << ": " << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << c.what << ": " << run.out.constData();
        // The cases share one card folder, so a key file written by one of them would fail the
        // later ones too.
        for (int key = 1; key <= 4; ++key) {
            EXPECT_FALSE(QFileInfo::exists(CVirtualCard::KeyFile(card_, key))) << c.what;
        }
        EXPECT_FALSE(QFileInfo::exists(out)) << c.what;
    }
    EXPECT_EQ(test::FileBytes(text), QByteArray(2000, 'a'));
    // The fixture is 8-bit at 22,050 Hz, which is not the card format, so -1 means it is still the
    // input. A prepared image in its place would give a positive length.
    EXPECT_EQ(CardSeconds(test::FileBytes(wav8_)), -1) << "the input was replaced";
}

// libsndfile is opened only for a file that needs it: with a broken one first on the loader's
// path, qv7ctl still starts and prepares an MP3, and a FLAC fails with one line naming it.
TEST_F(LoadPrepareTest, WithoutLibsndfileMp3sStillPrepareAndTheRestNameIt) {
    ASSERT_FALSE(tone20_.isEmpty());
    ASSERT_FALSE(flac_.isEmpty());
    const QString lib = Path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    // An empty file is no ELF library, so the dynamic loader cannot load it. Were qv7ctl linked to
    // libsndfile directly, it would fail before main and the MP3 case would fail with it.
    ASSERT_TRUE(test::WriteBytes(lib + "/libsndfile.so.1", {}));
    environment_.insert("LD_LIBRARY_PATH", lib);

    const QString mp3Out = Path("tone.wav");
    const test::ToolRun mp3 = Run({"prepare", "B", tone20_, "-o", mp3Out, "--volume", "100"});
    EXPECT_EQ(mp3.exitCode, 0) << mp3.err.constData();
    // Key B cuts the 20 s tone to 15 s; 0.05 s allows 4800 bytes, about two decoded frames.
    EXPECT_NEAR(CardSeconds(test::FileBytes(mp3Out)), 15, 0.05);

    const QString flacOut = Path("flac.wav");
    const test::ToolRun flac = Run({"prepare", "B", flac_, "-o", flacOut, "--volume", "100"});
    EXPECT_EQ(flac.exitCode, 1);
    EXPECT_EQ(flac.err.count('\n'), 1) << flac.err.constData();
    EXPECT_TRUE(flac.err.contains("libsndfile.so.1 cannot be loaded")) << flac.err.constData();
    EXPECT_FALSE(QFileInfo::exists(flacOut));
}

// Without --volume the program turns to the settings. Reading a pipe without a writer would block,
// and /dev/zero has no end; the message about the system volume shows that the run got past both.
TEST_F(LoadPrepareTest, SettingsThatAreNoFileAreNeitherWaitedOnNorRead) {
    const QString folder = root_.filePath("data/BriveloQv7");
    const QString settings = folder + "/qv2enconfig.ini";
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0; }},
        {"link to a device", [&] { return QFile::link("/dev/zero", settings); }},
    };
    for (const auto& c : cases) {
        // The folder must be there before make() runs, since neither mkfifo nor a link creates its
        // parent.
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make()) << c.what;
        // The settings give way to the first-run volume; then the system volume is asked for.
        const test::ToolRun run = Run({"load", "A", "zcr_ccyx"});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.err.contains("the system volume cannot be read"))
            << c.what << ": " << run.err.constData();
        // isFile() follows links, so the device behind the link does not count as a file. It would
        // be true if the program had put a settings file of its own at this path.
        EXPECT_FALSE(QFileInfo(settings).isFile()) << c.what;
        // The next case needs the path free, as mkfifo and link refuse an existing name, and
        // TearDown expects no data folder. The link itself is removed, not its target.
        ASSERT_TRUE(QDir(root_.filePath("data")).removeRecursively());
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
