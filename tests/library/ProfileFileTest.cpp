// The profile file on its own: reading the Windows layout and damaged files, writing in place.
#include "library/ProfileFile.h"

#include "library/ProfileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using qv7::CProfileFile;
using qv7test::Utf16File;

CProfileFile Parsed(const QByteArray& bytes) {
    CProfileFile profile;
    profile.Parse(bytes);
    return profile;
}

// Skips the two-byte mark and takes the rest in place as UTF-16 units, which fits only a
// little-endian host. It relies on Serialize writing the mark even for an empty profile; without
// it the length here would go negative.
QString Text(const CProfileFile& profile) {
    const QByteArray bytes = profile.Serialize();
    return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// Byte equality shows that the comment line, the blank line, the spacing around the equals sign,
// the quotes and the missing last line end all survive parsing, although the getters below hand
// out trimmed and unquoted values.
TEST(ProfileFileTest, WindowsLayoutReadsAndWritesBackUnchanged) {
    // A control character and an unpaired surrogate, which must go back as they came.
    const QString odd = QString("Odd") + QChar(1) + QChar(0xD800) + "line\r\n";
    const QByteArray file = Utf16File(
        "; kept by hand\r\n"
        "[HotKey]\r\n"
        "count=1\r\n"
        "0=100E0000610000007F\r\n"
        "\r\n"
        "[Config]\r\n"
        "Volume=76\r\n"
        "Name = \"quoted value\" \r\n" +
        odd + "Last=1");  // no line end on the last line
    const CProfileFile profile = Parsed(file);
    EXPECT_TRUE(profile.ReadNote().isEmpty());
    EXPECT_EQ(profile.Serialize(), file);

    uint8_t hotkey[8] = {};
    // The section is spelled differently on purpose, as lookups ignore case. The nine hex pairs
    // are eight data bytes and one checksum byte, their sum: 10 + 0E + 61 = 7F.
    ASSERT_TRUE(profile.GetStruct(u"hotkey", u"0", hotkey, sizeof hotkey));
    const uint8_t expected[8] = {0x10, 0x0E, 0, 0, 0x61, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(hotkey, expected, 8));
    EXPECT_EQ(profile.GetInt(u"CONFIG", u"volume").value, 76);
    EXPECT_EQ(profile.GetString(u"Config", u"Name"), QString("quoted value"));
    EXPECT_EQ(profile.GetString(u"Config", u"Last"), QString("1"));
    EXPECT_EQ(profile.GetString(u"Config", u"Missing"), std::nullopt);
    // Volume, Name and Last count. The line without an equals sign is kept in the file but is no
    // key.
    EXPECT_EQ(profile.KeyCount(u"Config"), 3);
}

TEST(ProfileFileTest, StructValuesAreCheckedLikeWindowsChecksThem) {
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    // An eight-byte struct needs exactly 18 hex digits, the last two being the checksum. Letter
    // case and outer blanks do not matter, but a wrong length, digit or sum fails the whole read.
    // GetString strips a pair of quotes, GetStruct does not.
    const Case cases[] = {
        {"upper case", "100E0000610000007F", true},
        {"lower case is accepted too", "100e0000610000007f", true},
        {"blanks around are trimmed", "  100E0000610000007F\t", true},
        {"wrong checksum", "100E0000610000007E", false},
        {"one digit short", "100E0000610000007", false},
        {"one pair long", "100E0000610000007F00", false},
        {"not hex", "100E00006100000G7F", false},
        {"empty", "", false},
        {"quotes are not stripped for structs", "\"100E0000610000007F\"", false},
    };
    for (const Case& c : cases) {
        const CProfileFile profile =
            Parsed(Utf16File(QString("[S]\r\nk=%1\r\n").arg(QLatin1String(c.value))));
        // The filler differs from 0x10, the first byte most of these values decode to, so a
        // decoder that wrote into the buffer before it had checked the sum would be noticed.
        uint8_t data[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(profile.GetStruct(u"S", u"k", data, sizeof data), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(data[0], 0xAA) << c.name << ": a failed read leaves the buffer alone";
        }
    }
    // The length is passed because the record contains NUL bytes, which would end a C string after
    // two bytes.
    EXPECT_EQ(CProfileFile::EncodeStruct("\x10\x0E\0\0\x61\0\0\0", 8), "100E0000610000007F");
}

TEST(ProfileFileTest, IntegersReadAsGetPrivateProfileIntReadsThem) {
    struct Case {
        const char* value;
        int expected;
        bool valid;
    };
    // Reading stops at the first character that is no digit of the base, so "12abc" gives 12. The
    // prefixes 0x, 0b and 0o select base 16, 2 and 8: "0o17" is 8 + 7 = 15. 4294967297 is 2^32 +
    // 1, of which 32 bits keep 1.
    const Case cases[] = {
        {"76", 76, true},   {"-5", -5, true},        {"+7", 7, true},    {"12abc", 12, true},
        {"0x1F", 31, true}, {"0b101", 5, true},      {"0o17", 15, true}, {"abc", 0, false},
        {"-", 0, false},    {"4294967297", 1, true},  // wraps at 32 bits
    };
    for (const Case& c : cases) {
        const CProfileFile profile =
            Parsed(Utf16File(QString("[S]\r\nk=%1\r\n").arg(QLatin1String(c.value))));
        const CProfileFile::IntResult r = profile.GetInt(u"S", u"k");
        EXPECT_TRUE(r.present) << c.value;
        EXPECT_EQ(r.valid, c.valid) << c.value;
        EXPECT_EQ(r.value, c.expected) << c.value;
    }
    // An empty value counts as not present, just like a missing key, while "abc" above is present
    // but not valid. Callers can so tell unusable text from no text.
    const CProfileFile empty = Parsed(Utf16File("[S]\r\nk=\r\n"));
    EXPECT_FALSE(empty.GetInt(u"S", u"k").present);
    EXPECT_FALSE(empty.GetInt(u"S", u"none").present);
}

TEST(ProfileFileTest, DamagedFilesYieldWhatCanBeRead) {
    const QString body = "[Config]\r\nVolume=40\r\n";
    QByteArray odd = Utf16File(body);
    odd.append('\x33');
    QByteArray truncated = Utf16File(body + "TopMost=1\r\n");
    // The seven bytes are the three units of "1\r\n" and the high byte of the equals sign, so the
    // file ends in "TopMost" and a single byte 3D.
    truncated.chop(7);  // cut inside "1\r\n", mid unit
    QByteArray noBom = Utf16File(body).mid(2);
    // NULs, control characters and a lone surrogate on a line of their own before the sections.
    const QByteArray junk =
        QByteArray("\xFF\xFE\0\0\x01\x02\x03\x04\x9C\xD8\r\0\n\0", 14) + Utf16File(body).mid(2);
    // C4 opens a two-byte UTF-8 sequence, but E3 cannot continue one. The bytes are therefore
    // invalid as UTF-8, and the reader has to fall back to the ANSI encoding.
    QByteArray gbk("[Config]\r\nVolume=40\r\nName=\xC4\xE3\xBA\xC3\r\n");  // "你好"
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : body) {
        utf16be.append(static_cast<char>(c.unicode() >> 8));
        utf16be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        bool hasVolume;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), false},
        {"only the mark", QByteArray("\xFF\xFE", 2), false},
        {"odd byte count", odd, true},
        {"truncated in the middle of a unit", truncated, true},
        {"UTF-16 without mark", noBom, true},
        {"UTF-16 big-endian", utf16be, true},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body.toUtf8(), true},
        {"UTF-8 without mark", body.toUtf8(), true},
        {"ANSI (GB18030)", gbk, true},
        {"binary junk before the sections", junk, true},
        {"binary junk only", QByteArray("\x00\x01\xFF\x80\x7F\x00\x00\xFE", 8), false},
    };
    for (const Case& c : cases) {
        const CProfileFile profile = Parsed(c.bytes);
        const CProfileFile::IntResult volume = profile.GetInt(u"Config", u"Volume");
        EXPECT_EQ(volume.present, c.hasVolume) << c.name;
        if (c.hasVolume) {
            EXPECT_EQ(volume.value, 40) << c.name;
        }
        // Whatever was read is written back in the canonical form and reads the same.
        const CProfileFile again = Parsed(profile.Serialize());
        // The comparison is with the first rewrite and not with the input, because most of these
        // inputs are not in the canonical form. A second round must change nothing more.
        EXPECT_EQ(again.Serialize(), profile.Serialize()) << c.name;
    }
    EXPECT_EQ(Parsed(gbk).GetString(u"Config", u"Name"), QString::fromUtf8("你好"));
    // The leftover half of the equals sign must not act as a separator; if it did, the key would
    // exist with an empty value instead of being absent.
    EXPECT_EQ(Parsed(truncated).GetString(u"Config", u"TopMost"), std::nullopt);
}

TEST(ProfileFileTest, FirstSectionAndFirstKeyOfANameWin) {
    const CProfileFile profile = Parsed(
        Utf16File("[Config]\r\nVolume=10\r\nvolume=20\r\n[config]\r\nVolume=30\r\nTopMost=1\r\n"));
    // Three entries compete, as case is ignored: 10 comes before 20 within the section, and 30
    // belongs to a later section of the same name.
    EXPECT_EQ(profile.GetInt(u"Config", u"Volume").value, 10);
    // As on Windows, a key is looked for in the first section of the name only.
    EXPECT_FALSE(profile.GetInt(u"Config", u"TopMost").present);
}

TEST(ProfileFileTest, OverlongLinesAreReadWhole) {
    const QString longValue(300000, QLatin1Char('x'));
    const CProfileFile profile =
        Parsed(Utf16File("[DIYPath]\r\n0=" + longValue + "\r\n1=/short\r\n"));
    // The value must come back at full length and the line after it must still be a key of its
    // own. A fixed line buffer would cut the value or let its rest run into the next line.
    EXPECT_EQ(profile.GetString(u"DIYPath", u"0")->size(), longValue.size());
    EXPECT_EQ(profile.GetString(u"DIYPath", u"1"), QString("/short"));
}

TEST(ProfileFileTest, WritesChangeOnlyTheirLines) {
    CProfileFile profile =
        Parsed(Utf16File("[Config]\n"  // a file edited elsewhere: LF line ends stay as they are
                         "volume = 5\n"
                         "Other=keep\n"
                         "\n"
                         "[Window]\n"
                         "x=1"));
    profile.WriteInt(u"Config", u"Volume", 50);  // in place, the file's spelling kept
    profile.WriteInt(u"config", u"TopMost", 0);  // after the last key, before the blank
    profile.WriteString(u"New", u"k", u"v");     // a new section at the end
    // The text up to and including the equals sign is kept, and the blank after it goes with the
    // old value, so "volume = 5" becomes "volume =50". Added lines end in CR LF even in an LF
    // file. The unended "x=1" gets a line end too, or the new section header would join it.
    EXPECT_EQ(Text(profile),
              "[Config]\n"
              "volume =50\n"
              "Other=keep\n"
              "TopMost=0\r\n"
              "\n"
              "[Window]\n"
              "x=1\r\n"
              "[New]\r\n"
              "k=v\r\n");
}

TEST(ProfileFileTest, DeletedSectionComesBackInPlace) {
    CProfileFile profile =
        Parsed(Utf16File("[DIY]\r\ncount=1\r\n0=old\r\n[Other]\r\na=1\r\n[diy]\r\n1=duplicate\r\n["
                         "Gone]\r\nz=1\r\n"));
    // Removes [DIY] and its later duplicate [diy]. Were the duplicate left, its key would stay in
    // the file after a save.
    profile.DeleteSection(u"DIY");
    profile.DeleteSection(u"Gone");
    // The section returns where the first [DIY] stood, ahead of [Other], holding only the new key.
    // Gone is not written again and so leaves no trace in the output.
    profile.WriteInt(u"DIY", u"count", 0);
    EXPECT_EQ(Text(profile), "[DIY]\r\ncount=0\r\n[Other]\r\na=1\r\n");
    EXPECT_EQ(profile.KeyCount(u"Gone"), 0);
    EXPECT_EQ(profile.GetString(u"DIY", u"0"), std::nullopt);
}

TEST(ProfileFileTest, ValuesThatCannotBeStoredAreRecognised) {
    struct Case {
        QString value;
        bool storable;
    };
    // CR, LF and NUL are refused anywhere in a value. Outer blanks and a matching pair of quotes
    // are refused because reading strips them, so the value would come back changed. A lone
    // opening quote is not stripped and can be stored.
    const Case cases[] = {
        {"/home/u/Music/a b.mp3", true},
        {"", true},
        {"/a\nb.mp3", false},
        {"/a\rb.mp3", false},
        {QString("/a") + QChar(0) + "b", false},
        {"/a.mp3 ", false},
        {" /a.mp3", false},
        {"'/a.mp3'", false},
        {"\"x\"", false},
        {"\"/a.mp3", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CProfileFile::IsStorableValue(c.value), c.storable) << qPrintable(c.value);
        CProfileFile profile;
        EXPECT_EQ(profile.WriteString(u"S", u"k", c.value), c.storable);
        // A refused write must leave no key behind, whereas the storable empty string must come
        // back as an empty value and not as a missing one.
        EXPECT_EQ(Parsed(profile.Serialize()).GetString(u"S", u"k"),
                  c.storable ? std::optional<QString>(c.value) : std::nullopt);
    }
}

}  // namespace
