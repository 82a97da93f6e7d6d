// The settings store on real files: the Windows layout in and out, first run, damaged entries,
// write failures, a kill during a rewrite, and a large custom list.
#include "library/AppConfig.h"

#include "common/Log.h"
#include "library/ProfileBytes.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using qv7::CAppConfig;
using qv7::EffectRecord;
using qv7test::ReadAll;
using qv7test::Utf16File;
using qv7test::WriteAll;

// The struct values below were worked out by hand from the layout: kind 1 (01000000), 25 name
// units little-endian, then the sum of the 54 bytes modulo 256.
const QString kClapHex =
    "01000000"
    "8C63F058" +
    QString(92, '0') + "38";  // "掌声"
// Kind byte and name bytes add up as 01+42+65+6C+6C = 0x180, so the last byte is 80. The 84 zeros
// are the 42 name bytes after the four letters.
const QString kBellHex =
    "01000000"
    "42006500"
    "6C006C00" +
    QString(84, '0') + "80";  // "Bell"
// 01+41 gives the checksum 42; 96 zeros fill the 48 name bytes that follow the one letter.
const QString kAHex =
    "01000000"
    "4100" +
    QString(96, '0') + "42";  // "A"

// Collects log lines while it lives. The callback is one global slot that the destructor clears
// rather than restores, so two of these must not overlap: the end of one would silence the other.
class CapturedLog {
public:
    CapturedLog() { qv7::SetLogCallback(&CapturedLog::Add, this); }
    ~CapturedLog() { qv7::SetLogCallback(nullptr, nullptr); }
    // Counts the lines that contain the text, not its occurrences: a line holding it twice adds
    // one.
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines_) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    // Static because the log takes a plain function pointer; the object comes back through the
    // second argument. The line is copied, so it need not outlive the call.
    static void Add(const char* line, void* self) {
        static_cast<CapturedLog*>(self)->lines_.emplace_back(line);
    }
    std::vector<std::string> lines_;
};

// Skips the two-byte order mark and reads the rest as UTF-16 units, so the file must hold at least
// that mark. The result is UTF-8, which gtest prints readably when a comparison fails.
std::string Text(const QByteArray& file) {
    return QString(reinterpret_cast<const QChar*>(file.constData() + 2), (file.size() - 2) / 2)
        .toStdString();
}

// Returns 0 when the path cannot be examined. A file replaced by a rename gets another inode but
// one overwritten in place keeps its own, so the tests compare the contents as well.
ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Changes with every write that replaces the file (an inode number alone may be reused at once).
std::pair<ino_t, int64_t> Stamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // A path that cannot be examined gives a fixed pair, which differs from the stamp of an
        // existing file.
        return {0, 0};
    }
    // The change time is folded into nanoseconds, so a reused inode number still gives a different
    // pair once the clock has moved on.
    return {st.st_ino, static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Gives each test its own temporary folder with three small media files and the path where the
// settings file belongs. No settings file exists until a test writes one or a load creates it, so
// a test that writes none sees a first run.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path();
        path_ = folder_ + "/qv2enconfig.ini";
        // The media files must exist before a load, because a custom entry whose file is gone is
        // dropped. Their contents can be three bytes: these tests only need the entries to load.
        for (const char* name : {"clap.mp3", "bell.mp3", "a.mp3"}) {
            ASSERT_TRUE(WriteAll(folder_ + "/" + name, "ID3"));
        }
    }

    // Only builds the path; the file need not exist, which the tests of missing media use.
    QString Media(const char* name) const { return folder_ + "/" + name; }

    // A file as the Windows program leaves it after some use, with lines of other origin.
    QString FixtureText() const {
        // Each hotkey entry is an effect id, a key value and a checksum, both numbers
        // little-endian. 100E0000 is 0x0E10 = 3600 and 61000000 is 97, with 10+0E+61 = 7F.
        // A00F0000 is 4000 and 70000200 is 0x20070, with the sum 0x121 cut to 21. The leading
        // remark, Language and [Window] stand for lines the program must carry through unchanged.
        return "; settings of the sound board\r\n"
               "[DIY]\r\n"
               "count=2\r\n"
               "0=" +
               kClapHex +
               "\r\n"
               "1=" +
               kBellHex +
               "\r\n"
               "[DIYPath]\r\n"
               "0=" +
               Media("clap.mp3") +
               "\r\n"
               "1=" +
               Media("bell.mp3") +
               "\r\n"
               "[HotKey]\r\n"
               "count=2\r\n"
               "0=100E0000610000007F\r\n"
               "1=A00F00007000020021\r\n"
               "[Config]\r\n"
               "Volume=60\r\n"
               "TopMost=0\r\n"
               "EnableHotKey=1\r\n"
               "Language=en\r\n"
               "[Window]\r\n"
               "x=10\r\n";
    }

    void WriteFixture(const QString& text) { ASSERT_TRUE(WriteAll(path_, Utf16File(text))); }

    // Removes the folder with everything in it when the test object goes, so no test sees files of
    // another.
    QTemporaryDir dir_;
    QString folder_;
    QString path_;
};

TEST_F(SettingsTest, WindowsFileLoadsWithItsValuesAndIsNotRewritten) {
    WriteFixture(FixtureText());
    // Taken before the load, so that even a rewrite with identical bytes would show as a new
    // inode.
    const ino_t before = Inode(path_);
    CAppConfig config;
    EXPECT_EQ(config.LoadSettings(folder_, nullptr), 1);

    ASSERT_EQ(config.CustomList().size(), 2u);
    EXPECT_EQ(config.CustomList()[0].kind, qv7::kEffectCustom);
    EXPECT_EQ(qv7::EffectName(config.CustomList()[0]), QString::fromUtf8("掌声"));
    EXPECT_EQ(qv7::EffectPath(config.CustomList()[0]), Media("clap.mp3"));
    EXPECT_EQ(qv7::EffectName(config.CustomList()[1]), "Bell");
    // The second value keeps its high part: 0x20070 is more than a plain key code of one byte, and
    // a load that cut it to 16 bits would fail here.
    EXPECT_EQ(config.hotkeyMap, (qv7::HotKeyMap{{3600, 97}, {4000, 0x20070}}));
    EXPECT_EQ(config.Volume(), 60);
    EXPECT_EQ(config.TopMost(), 0);
    EXPECT_EQ(config.HotKeysEnabled(), 1);
    EXPECT_EQ(config.SettingsPath(), path_);
    EXPECT_EQ(ReadAll(path_), Utf16File(FixtureText()));
    EXPECT_EQ(Inode(path_), before);
}

// Each case makes one change through the class and the same change by text replacement in the
// fixture, then compares the whole file. A line that moved, vanished or was reformatted therefore
// fails, even if the change itself was saved.
TEST_F(SettingsTest, OneChangeRewritesOnlyWhatItOwns) {
    struct Case {
        const char* name;
        std::function<void(CAppConfig&)> change;
        // Every occurrence of the first string is replaced, so it must be specific enough.
        // "count=2" stands under both [DIY] and [HotKey], which is why those cases include the
        // neighbouring section name or entry.
        std::vector<std::pair<QString, QString>> edits;  // replacements in the fixture text
    };
    const QString bellPath = Media("bell.mp3");
    // The expected edits also fix the numbering: an added effect takes index 2 after 0 and 1, and
    // removing the first one moves Bell from 1 to 0 in both [DIY] and [DIYPath]. A volume of 180
    // is stored as 100.
    const std::vector<Case> cases = {
        {"volume", [](CAppConfig& c) { c.SetVolume(50); }, {{"Volume=60", "Volume=50"}}},
        {"volume is clamped",
         [](CAppConfig& c) { c.SetVolume(180); },
         {{"Volume=60", "Volume=100"}}},
        {"hotkey switch",
         [](CAppConfig& c) { c.StoreHotKeysEnabled(0); },
         {{"EnableHotKey=1", "EnableHotKey=0"}}},
        {"add a custom effect",
         [this](CAppConfig& c) {
             EXPECT_TRUE(c.AddCustomEffect(
                 qv7::MakeEffectRecord(qv7::kEffectCustom, u"A", Media("a.mp3"))));
         },
         {{"[DIY]\r\ncount=2", "[DIY]\r\ncount=3"},
          {"1=" + kBellHex + "\r\n", "1=" + kBellHex + "\r\n2=" + kAHex + "\r\n"},
          {"1=" + bellPath + "\r\n", "1=" + bellPath + "\r\n2=" + Media("a.mp3") + "\r\n"}}},
        {"remove the first custom effect",
         [](CAppConfig& c) { c.RemoveCustomEffect(0); },
         {{"count=2\r\n0=" + kClapHex + "\r\n1=" + kBellHex, "count=1\r\n0=" + kBellHex},
          {"0=" + Media("clap.mp3") + "\r\n1=" + bellPath, "0=" + bellPath}}},
        {"rename is saved at once",
         [](CAppConfig& c) { c.RenameCustomEffect(1, u"A"); },
         {{"1=" + kBellHex, "1=" + kAHex}}},
        {"hotkey removed",
         [](CAppConfig& c) {
             // The map is a public member that a test changes directly, so nothing is written
             // until SaveAll is called; the setters in the other cases save by themselves.
             c.hotkeyMap.erase(4000);
             c.SaveAll();
         },
         {{"count=2\r\n0=100E", "count=1\r\n0=100E"}, {"1=A00F00007000020021\r\n", ""}}},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that the edits of one case do not add to those of the one
        // before.
        WriteFixture(FixtureText());
        CAppConfig config;
        config.LoadSettings(folder_, nullptr);
        c.change(config);
        QString expected = FixtureText();
        for (const auto& [from, to] : c.edits) {
            // A replacement that finds nothing changes nothing, and the case would then compare
            // against the wrong text; this stops it with the case's name.
            ASSERT_TRUE(expected.contains(from)) << c.name;
            expected.replace(from, to);
        }
        // Compared as text for a readable difference; Utf16File is a one-to-one encoding.
        const QByteArray written = ReadAll(path_);
        // Checked apart from the text, because Text drops the first two bytes without looking at
        // them.
        EXPECT_TRUE(written.startsWith("\xFF\xFE")) << c.name;
        EXPECT_EQ(Text(written), expected.toStdString()) << c.name;
    }
}

TEST_F(SettingsTest, ChangesThatChangeNothingWriteNothing) {
    WriteFixture(FixtureText());
    const ino_t before = Inode(path_);
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // The fixture has the indexes 0 and 1, so 2 is just past the end, -1 lies before the start and
    // the rename below aims at 5. Each must be ignored without a save.
    config.RemoveCustomEffect(2);
    config.RemoveCustomEffect(-1);
    config.RenameCustomEffect(5, u"x");
    EXPECT_EQ(Inode(path_), before);
    EXPECT_EQ(ReadAll(path_), Utf16File(FixtureText()));
}

// With no settings file in the folder, the load writes one itself and the values in memory match
// it.
TEST_F(SettingsTest, FirstRunCreatesTheFileWithTheFirstRunContents) {
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_EQ(ReadAll(path_), Utf16File(qv7test::FirstRunSettingsText()));
    EXPECT_EQ(config.hotkeyMap, qv7::DefaultHotKeys());
    EXPECT_EQ(config.Volume(), 76);
    EXPECT_EQ(config.HotKeysEnabled(), 1);
    EXPECT_TRUE(config.CustomList().empty());
}

TEST_F(SettingsTest, EmptyFileLoadsDefaultsAndStaysUntouched) {
    // The file exists but has no bytes, not even the order mark. It counts as a file with every
    // key missing and not as a first run, so nothing is written into it.
    ASSERT_TRUE(WriteAll(path_, QByteArray()));
    const ino_t before = Inode(path_);
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_EQ(config.Volume(), 76);
    EXPECT_EQ(config.HotKeysEnabled(), 0);  // missing key: off, unlike a first run
    EXPECT_EQ(config.hotkeyMap, qv7::DefaultHotKeys());
    EXPECT_TRUE(config.CustomList().empty());
    EXPECT_EQ(Inode(path_), before);
    EXPECT_EQ(QFileInfo(path_).size(), 0);
}

TEST_F(SettingsTest, DamagedHotKeyEntriesAreSkipped) {
    // Entries 1, 2 and 6 carry correct checksums, so it is their values that get them refused.
    // Only entry 3 fails on its sum: 12+0E+63 is 83, not 7F.
    WriteFixture(
        "[HotKey]\r\n"
        "count=2000000000\r\n"      // far more than there are: must not spin
        "0=100E0000610000007F\r\n"  // 3600 -> 97
        "1=110E0000000000001F\r\n"  // code 0
        "2=FF0D0000620000006E\r\n"  // id 3583, below the first effect
        "3=120E0000630000007F\r\n"  // wrong checksum
        "4=100E00006500000083\r\n"  // 3600 again: the later entry wins
        "5=581B000066000000D9\r\n"  // 7000: no effect, but kept
        "6=FFFFFFFF01000000FD\r\n"  // id -1
        "[Config]\r\nVolume=abc\r\nEnableHotKey=7\r\n");
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // Entry 4 replaces the 97 of entry 0 with 0x65 for the same id 3600. Id 7000 stays in the map
    // although the catalog has no such effect.
    EXPECT_EQ(config.hotkeyMap, (qv7::HotKeyMap{{3600, 0x65}, {7000, 0x66}}));
    // Text that is no number falls back to the default volume, while the 7 of EnableHotKey below
    // is read as plain on.
    EXPECT_EQ(config.Volume(), 76);
    EXPECT_EQ(config.HotKeysEnabled(), 1);
}

// An empty map is never the result of a load here: a stored count of 0 gives the default keys, but
// the file keeps its 0 until something is saved.
TEST_F(SettingsTest, NoHotKeysLeftBringsTheDefaultsBackInMemoryOnly) {
    WriteFixture("[HotKey]\r\ncount=0\r\n");
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_EQ(config.hotkeyMap, qv7::DefaultHotKeys());
    EXPECT_EQ(ReadAll(path_), Utf16File("[HotKey]\r\ncount=0\r\n"));
}

TEST_F(SettingsTest, DamagedCustomEntriesAreDroppedAndTheRestMoveUp) {
    // The checksum is right, so only the missing terminator is at issue: 01 plus 25 times 78 is
    // 3001 = 0xBB9, cut to B9.
    const QString noTerminator = "01000000" + QString("7800").repeated(25) + "B9";
    // Again a valid sum, 41 for the single letter, so the entry gets past the checksum and its
    // kind of 0 is what the load has to deal with.
    const QString kindZero =
        "00000000"
        "4100" +
        QString(96, '0') + "41";
    WriteFixture(
        "[DIY]\r\n"
        "count=6\r\n"
        "0=" +
        kClapHex +
        "\r\n"  // its file is gone
        "1=" +
        noTerminator +
        "\r\n"  // 25 units without terminator
        "2=" +
        kBellHex +
        "00\r\n"  // wrong length
        "3=" +
        kAHex +
        "\r\n"  // no path
        "4=" +
        kindZero +
        "\r\n"  // kind 0 in the file
        "5=" +
        kBellHex +
        "\r\n"  // path too long
        "[DIYPath]\r\n"
        "0=" +
        Media("gone.mp3") +
        "\r\n"
        "1=" +
        Media("clap.mp3") +
        "\r\n"
        "2=" +
        Media("bell.mp3") +
        "\r\n"
        "4=" +
        Media("a.mp3") +
        "\r\n"
        "5=/" +
        QString(300, 'p') + "\r\n");
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // Entries 1 and 4 survive and become 0 and 1. The first loses its 25th unit to make room for
    // the terminator, and the second has its kind set to custom although the file says 0.
    ASSERT_EQ(config.CustomList().size(), 2u);
    EXPECT_EQ(qv7::EffectName(config.CustomList()[0]), QString(24, 'x'));
    EXPECT_EQ(qv7::EffectPath(config.CustomList()[0]), Media("clap.mp3"));
    EXPECT_EQ(config.CustomList()[1].kind, qv7::kEffectCustom);
    EXPECT_EQ(qv7::EffectPath(config.CustomList()[1]), Media("a.mp3"));
    // The last of the 25 units must be zero, or code reading the name up to its terminator would
    // run on into whatever follows.
    EXPECT_EQ(config.CustomList()[0].name[24], 0);

    EffectRecord record{};
    // Ids count from 6000 by position in the list after the drop, not by the number in the file:
    // entry 4 now answers to 6001.
    config.LookupEffect(6001, record);
    EXPECT_EQ(qv7::EffectPath(record), Media("a.mp3"));
}

TEST_F(SettingsTest, CustomListOperations) {
    WriteFixture(FixtureText());
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);

    // The path alone decides, without regard to case: another name with CLAP.MP3 is found, while
    // the known name Bell with another path is not.
    EXPECT_TRUE(config.IsCustomEffectPresent(
        qv7::MakeEffectRecord(qv7::kEffectCustom, u"other name", Media("CLAP.MP3"))));
    EXPECT_FALSE(config.IsCustomEffectPresent(
        qv7::MakeEffectRecord(qv7::kEffectCustom, u"Bell", Media("a.mp3"))));

    // A path that would break the line layout of the file is refused, and nothing is written.
    const QByteArray before = ReadAll(path_);
    EXPECT_FALSE(config.AddCustomEffect(
        qv7::MakeEffectRecord(qv7::kEffectCustom, u"x", folder_ + "/a\n[Config]\nVolume=0")));
    // An empty path is refused as well; the list size and file contents below cover both refusals.
    EXPECT_FALSE(config.AddCustomEffect(qv7::MakeEffectRecord(qv7::kEffectCustom, u"x", u"")));
    EXPECT_EQ(config.CustomList().size(), 2u);
    EXPECT_EQ(ReadAll(path_), before);

    // Removing shifts the ids of the later effects down by one.
    config.RemoveCustomEffect(0);
    EffectRecord record{};
    config.LookupEffect(6000, record);
    EXPECT_EQ(qv7::EffectName(record), "Bell");
    // Starts zeroed, because an id past the end of the list must leave it without an effect: one
    // entry remains, so 6001 names nothing.
    EffectRecord none{};
    config.LookupEffect(6001, none);
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.path[0], 0);

    // A rename survives a restart.
    config.RenameCustomEffect(0, u"A name longer than twenty-four units");
    // A second object reads the file afresh, so the name seen below came from disk. It is cut to
    // 24 units, the last of them the t of "twent".
    CAppConfig again;
    again.LoadSettings(folder_, nullptr);
    ASSERT_EQ(again.CustomList().size(), 1u);
    EXPECT_EQ(qv7::EffectName(again.CustomList()[0]), "A name longer than twent");
}

// Keeps the process's file-size limit for the life of the object; a write past it fails with
// EFBIG as on a full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    // The limit holds for the whole process, so keep the scope short: other files written
    // meanwhile are bound by it too.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Done before the limit drops; otherwise a write past it would kill the test instead of
        // failing.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the
        // soft limit again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // Restored after the limit, so that the old handler is never in force while the low limit
        // still holds.
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SettingsTest, UnwritableFileKeepsValuesInMemoryAndTheOldFileIntact) {
    WriteFixture(FixtureText());
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    const QByteArray before = ReadAll(path_);
    {
        CapturedLog log;
        // The limit equals the size of the present file, so the rewrite with a third effect is too
        // long. The volume change after it fails too, since the added effect is still in memory
        // and is part of every later save.
        FileSizeLimit full(static_cast<rlim_t>(before.size()));
        EXPECT_TRUE(config.AddCustomEffect(
            qv7::MakeEffectRecord(qv7::kEffectCustom, u"A", Media("a.mp3"))));
        config.SetVolume(10);
        EXPECT_FALSE(config.SaveAll());
        // Three saves fail in this scope but the log gets one line.
        EXPECT_EQ(log.Count("cannot write the settings file"), 1);
    }
    // A failed save undoes nothing in memory: AddCustomEffect returned true and the effect stays
    // in the list.
    EXPECT_EQ(config.CustomList().size(), 3u);
    EXPECT_EQ(config.Volume(), 10);
    EXPECT_EQ(ReadAll(path_), before);
    // Four files are the three media files and the settings file; hidden ones are counted so that
    // a leftover with a leading dot would show.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "no temporary file is left behind";

    // Once the disk has room again the next change writes everything.
    CapturedLog log;
    // The change is only the volume, yet the effect added during the failure has to reach the file
    // with it.
    config.SetVolume(20);
    EXPECT_EQ(log.Count("is written again"), 1);
    CAppConfig again;
    again.LoadSettings(folder_, nullptr);
    EXPECT_EQ(again.CustomList().size(), 3u);
    EXPECT_EQ(again.Volume(), 20);
}

TEST_F(SettingsTest, UnreadableFileIsNeverReplaced) {
    // A folder in place of the file makes reading fail although the path exists. That must not be
    // taken for a first run, which would create the file with default contents.
    ASSERT_TRUE(QDir(folder_).mkdir("qv2enconfig.ini"));  // something that cannot be read
    CapturedLog log;
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_EQ(log.Count("cannot read the settings file"), 1);
    EXPECT_EQ(config.Volume(), 76);
    // After a failed read the program does not know what the file holds, so saving is refused and
    // the values live in memory only.
    EXPECT_FALSE(config.SaveAll());
    EXPECT_TRUE(QFileInfo(path_).isDir());
}

TEST_F(SettingsTest, NoDataFolderKeepsEverythingInMemory) {
    CAppConfig config;
    // An empty folder name means there is no place to store anything. Hotkeys are on, as in a
    // first run, and changes still work in memory.
    config.LoadSettings(QString(), nullptr);
    EXPECT_TRUE(config.SettingsPath().isEmpty());
    EXPECT_EQ(config.HotKeysEnabled(), 1);
    EXPECT_FALSE(config.SaveAll());
    config.SetVolume(5);
    EXPECT_EQ(config.Volume(), 5);
    // Guards against joining the empty folder with the file name, which would give a path in the
    // root folder.
    EXPECT_FALSE(QFileInfo::exists("/qv2enconfig.ini"));
}

TEST_F(SettingsTest, LinesAnotherProgramAddedWhileRunningSurvive) {
    WriteFixture(FixtureText());
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // The file changes after the load, so the save has to start from the lines now on disk and
    // replace only its own. Writing back what was read at the load would lose the added section.
    WriteFixture(FixtureText() + "[Added]\r\nby=editor\r\n");
    config.SetVolume(33);
    QString expected = FixtureText() + "[Added]\r\nby=editor\r\n";
    expected.replace("Volume=60", "Volume=33");
    EXPECT_EQ(ReadAll(path_), Utf16File(expected));
}

TEST_F(SettingsTest, KillDuringRewriteLeavesAWholeFile) {
    WriteFixture(FixtureText());
    const QByteArray old = ReadAll(path_);
    // The rewrite runs in a child process, so that the kill leaves this one alive to examine the
    // file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child holds copies of the fixture and of gtest's state. It must leave by the signal or
    // by _exit, since a normal return would remove the shared temporary folder and go on running
    // tests.
    if (child == 0) {
        // The kernel kills this process with SIGXFSZ in the middle of the first write that
        // passes the limit: a kill inside a rewrite, at a point the test can rely on.
        rlimit limit{static_cast<rlim_t>(old.size() + 600), RLIM_INFINITY};
        // Set explicitly because an ignored signal is inherited over fork, and the write would
        // then fail with an error instead of killing.
        std::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CAppConfig config;
        config.LoadSettings(folder_, nullptr);
        // Each addition needs 228 bytes for its [DIY] line (114 units of two bytes) plus its path
        // line, so at most two fit into the extra 600 bytes. The limit is passed long before the
        // twentieth.
        for (int i = 0; i < 20; ++i) {
            config.AddCustomEffect(qv7::MakeEffectRecord(qv7::kEffectCustom, u"A", Media("a.mp3")));
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the kill happened; had all additions fitted, the child would have exited
    // normally and the checks below would mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    // The file is the old one or one of the complete rewrites before the fatal one.
    const QByteArray now = ReadAll(path_);
    // [Window] is the last section of the fixture, so a file cut off in the middle would lack this
    // ending. mid(2) drops the order mark, which stands only at the start of a file.
    EXPECT_TRUE(now.endsWith(Utf16File("[Window]\r\nx=10\r\n").mid(2)));
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // The fixture brings two effects of its own; the rest are additions that were completely
    // saved.
    const int added = static_cast<int>(config.CustomList().size()) - 2;
    EXPECT_GE(added, 0);
    EXPECT_LT(added, 20);
    if (added == 0) {
        EXPECT_EQ(now, old);
    }
}

TEST_F(SettingsTest, ThousandCustomEffectsSaveInOneWrite) {
    QString text = "[DIY]\r\ncount=1000\r\n";
    QString paths = "[DIYPath]\r\n";
    for (int i = 0; i < 1000; ++i) {
        const QString media = folder_ + QString("/e%1.mp3").arg(i);
        ASSERT_TRUE(WriteAll(media, "ID3"));
        // Sets the first byte to 1, the little-endian kind, and the other 53 to zero, which also
        // terminates the name.
        uint8_t bytes[54] = {1};
        const QString name = QString("Effect %1").arg(i);
        for (int u = 0; u < name.size(); ++u) {
            // The names are ASCII, so the low byte of each unit is enough. Names start at offset
            // 4, two bytes per unit, and at most 10 of the 25 units are used.
            bytes[4 + 2 * u] = static_cast<uint8_t>(name[u].unicode());
        }
        text += QString::number(i) + "=" + qv7::CProfileFile::EncodeStruct(bytes, 54) + "\r\n";
        paths += QString::number(i) + "=" + media + "\r\n";
    }
    WriteFixture(text + paths);
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    ASSERT_EQ(config.CustomList().size(), 1000u);

    // Non-blocking, so that the read loop below ends when the queue is empty instead of waiting
    // for another event. The watch begins after the load and counts only what the removal does.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder_).constData(),
                                  IN_CLOSE_WRITE | IN_MOVED_TO),
              0);
    // Removing the first entry renumbers all the other 999, the worst case for code that would
    // write the file once per key.
    config.RemoveCustomEffect(0);
    int closedAfterWrite = 0;
    int renamedOnto = 0;
    // Aligned because the kernel's event structures are read straight out of this buffer.
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t n;
    while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            closedAfterWrite += (event->mask & IN_CLOSE_WRITE) ? 1 : 0;
            // The name field is valid only when len is not zero, so len is tested before the name
            // is read.
            renamedOnto += (event->mask & IN_MOVED_TO) && event->len &&
                                   std::string(event->name) == "qv2enconfig.ini"
                               ? 1
                               : 0;
            // Events vary in size: len counts the bytes of name and padding after the fixed part.
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // One file written and closed and one rename onto the settings file: the new contents go to a
    // temporary file that then takes the old one's place.
    EXPECT_EQ(closedAfterWrite, 1);
    EXPECT_EQ(renamedOnto, 1);

    CAppConfig again;
    again.LoadSettings(folder_, nullptr);
    ASSERT_EQ(again.CustomList().size(), 999u);
    EXPECT_EQ(qv7::EffectName(again.CustomList()[0]), "Effect 1");
    EXPECT_EQ(qv7::EffectName(again.CustomList()[998]), "Effect 999");
}

TEST_F(SettingsTest, NumberedEntriesAfterGapsStillLoad) {
    // The checksums of "05" and "9" are right (13+0E+64 = 85, 14+0E+65 = 87), so it is the key's
    // spelling and the count that keep 3603 and 3604 out of the map.
    WriteFixture(
        "[HotKey]\r\n"
        "count=6\r\n"
        "0=100E0000610000007F\r\n"   // 3600 -> 97; 1 and 2 are missing
        "3=110E00006200000081\r\n"   // 3601 -> 98; 4 is missing
        "5=120E00006300000083\r\n"   // 3602 -> 99
        "05=130E00006400000085\r\n"  // not the key "5": GetPrivateProfileStruct never reads it
        "9=140E00006500000087\r\n"   // beyond the count
        "[DIY]\r\n"
        "count=4\r\n"
        "0=" +
        kClapHex +
        "\r\n"
        "3=" +
        kBellHex +
        "\r\n"
        "[DIYPath]\r\n"
        "0=" +
        Media("clap.mp3") +
        "\r\n"
        "3=" +
        Media("bell.mp3") + "\r\n");
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_EQ(config.hotkeyMap, (qv7::HotKeyMap{{3600, 97}, {3601, 98}, {3602, 99}}));
    ASSERT_EQ(config.CustomList().size(), 2u);
    // The numbers 1 and 2 have no entry, so the effect stored as 3 takes the second place in the
    // list.
    EXPECT_EQ(qv7::EffectPath(config.CustomList()[1]), Media("bell.mp3"));
}

TEST_F(SettingsTest, SettingTheValuesItHoldsWritesNothing) {
    WriteFixture(FixtureText());
    const auto before = Stamp(path_);
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    // What a start does with EnableHotKey=1: the switch is set to what was read.
    config.StoreHotKeysEnabled(1);
    config.SetVolume(60);
    // Reports success with nothing to write: the result says that the file matches memory, not
    // that a write took place.
    EXPECT_TRUE(config.SaveAll());
    EXPECT_EQ(Stamp(path_), before);
    EXPECT_EQ(ReadAll(path_), Utf16File(FixtureText()));
    // The counter-check: a real change must alter the stamp, or the equality above would prove
    // nothing.
    config.SetVolume(61);
    EXPECT_NE(Stamp(path_), before);
}

TEST_F(SettingsTest, AFailedSaveIsToldOnceUntilASaveSucceedsAgain) {
    WriteFixture(FixtureText());
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    QStringList told;
    config.SetSaveFailureHandler([&](const QString& reason) { told << reason; });
    // Half the file's size, because replacing the volume by another of two digits does not make
    // the file longer; a limit at the full size would let it through.
    const auto size = static_cast<rlim_t>(ReadAll(path_).size() / 2);
    {
        FileSizeLimit full(size);
        config.SetVolume(10);
        config.SetVolume(11);
        config.StoreHotKeysEnabled(0);
        EXPECT_FALSE(config.SaveAll());
    }
    // Four attempts fail under the limit, but the handler is called for the first only.
    EXPECT_EQ(told.size(), 1);
    config.SetVolume(12);  // room again: written, and a later failure is news again
    {
        FileSizeLimit full(size);
        config.SetVolume(13);
    }
    EXPECT_EQ(told.size(), 2);
}

TEST_F(SettingsTest, APathThatIsNoFileIsNeitherWaitedOnNorReplaced) {
    // A device node of our own when we may make one: a save that replaced it would harm nothing.
    const QString node = folder_ + "/zero";
    // Making a device node needs privileges. Without them the call fails and the system's own
    // device is the link target instead.
    const bool ownNode =
        ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    // The first function puts the object at the settings path, the second tells whether it is
    // still what it was after the load and the saves.
    struct Case {
        const char* what;
        std::function<bool()> make;
        std::function<bool()> intact;
    };
    const auto isFifo = [&] {
        // lstat looks at the path itself, so a link put in the place of the FIFO would not pass
        // for one.
        struct stat st {};
        return ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    const QString device = ownNode ? node : QStringLiteral("/dev/zero");
    const Case cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0; }, isFifo},
        {"link to a device", [&] { return QFile::link(device, path_); },
         [&] {
             struct stat st {};
             // Both halves matter: the link must still point at the device, and the device must
             // not have become an ordinary file through a save that followed the link.
             return QFileInfo(path_).symLinkTarget() == device &&
                    ::stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode);
         }},
        {"link to nothing", [&] { return QFile::link(folder_ + "/gone", path_); },
         [&] { return QFileInfo(path_).isSymLink() && !QFileInfo::exists(folder_ + "/gone"); }},
    };
    for (const Case& c : cases) {
        // Clears the object of the previous case; for a link this removes the link and not its
        // target.
        QFile::remove(path_);
        ASSERT_TRUE(c.make()) << c.what;
        ::alarm(30);  // a wait on the FIFO would end the test here
        CAppConfig config;
        config.LoadSettings(folder_, nullptr);
        EXPECT_EQ(config.Volume(), 76) << c.what;
        EXPECT_FALSE(config.SaveAll()) << c.what;
        // A change tries to save as well, so this exercises the other way into a write before the
        // object is examined.
        config.SetVolume(5);
        ::alarm(0);
        EXPECT_TRUE(c.intact()) << c.what;
    }
}

TEST_F(SettingsTest, TemporariesOfKilledSavesGoAtTheNextStart) {
    WriteFixture(FixtureText());
    // Only the first name, with six letters and digits after the settings file's name, is taken
    // for a leftover of a save. The .bak and .x1 files may belong to someone else and must stay.
    for (const char* name :
         {"qv2enconfig.ini.Ab3dE9", "qv2enconfig.ini.bak", "qv2enconfig.ini.x1"}) {
        ASSERT_TRUE(WriteAll(folder_ + "/" + name, "left"));
    }
    CAppConfig config;
    config.LoadSettings(folder_, nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/qv2enconfig.ini.Ab3dE9"));
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/qv2enconfig.ini.bak"));
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/qv2enconfig.ini.x1"));
    EXPECT_EQ(config.Volume(), 60);
}

}  // namespace
