/*
 * Reads and writes a settings file of sections and key=value lines, and keeps what it does not
 * understand: comments, blank lines, repeated keys and line endings go back as they came. Loading
 * decodes the bytes and Parse splits them into sections of lines, with indexes from folded names
 * to positions. The getters go through these indexes; the writers change lines in memory, and Save
 * replaces the file when there is something to write. A file that could not be read is never
 * replaced. Refresh belongs before a change, not after it, because reading again discards edits
 * not yet saved.
 */
#include "library/ProfileFile.h"

#include "common/Log.h"
#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace qv7 {
namespace {

// The characters the Windows profile reader strips around names and values (Ctrl-Z is the old
// end-of-file mark some editors leave).
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == 0x1a;
}

// The result is a view into the caller's text and must not outlive it.
QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// The form in which section and key names are indexed and looked up, so that " Count " and "count"
// are the same name. An index filled with any other form would not be found again.
QString Folded(QStringView name) {
    return Trimmed(name).toString().toCaseFolded();
}

// Returns -1 for anything but a hex digit. GetInt uses it for the smaller bases too and compares
// the digit with the base itself.
int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}

// UTF-16 kept unit by unit, so that text the program does not understand (unpaired surrogates,
// NULs) goes back to the file exactly as it came.
QString FromUtf16Units(QByteArrayView bytes, bool bigEndian) {
    // An odd last byte is dropped: 7 bytes make 3 units, and the loop ends at i = 6.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<uint8_t>(bytes[bigEndian ? i + 1 : i]);
        const auto hi = static_cast<uint8_t>(bytes[bigEndian ? i : i + 1]);
        out[i / 2] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

// A file without byte-order mark that is still UTF-16LE: mostly ASCII characters, each followed
// by a zero byte.
bool LooksLikeUtf16Le(QByteArrayView bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) {
        return false;
    }
    qsizetype asciiUnits = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] != 0 && bytes[i + 1] == 0) {
            ++asciiUnits;
        }
    }
    // More than half of the units must be ASCII: of 10 bytes, which are 5 units, at least 3.
    return asciiUnits * 2 > bytes.size() / 2;
}

// Tries the encodings from the surest sign to the weakest: byte-order marks, the zero-byte
// pattern, valid UTF-8, then the code page. The note stays empty for well-formed UTF-16LE with a
// mark and for an empty file; otherwise it ends up in the log.
QString DecodeText(QByteArrayView bytes, QString& note) {
    auto starts = [&](std::initializer_list<uint8_t> mark) {
        if (bytes.size() < static_cast<qsizetype>(mark.size())) {
            return false;
        }
        qsizetype i = 0;
        for (uint8_t b : mark) {
            if (static_cast<uint8_t>(bytes[i++]) != b) {
                return false;
            }
        }
        return true;
    };
    if (starts({0xFF, 0xFE})) {
        if (bytes.size() % 2 != 0) {
            note = QStringLiteral("has an odd byte count; its last byte was dropped");
        }
        return FromUtf16Units(bytes.sliced(2), false);
    }
    if (starts({0xFE, 0xFF})) {
        note = QStringLiteral("is UTF-16 big-endian");
        return FromUtf16Units(bytes.sliced(2), true);
    }
    if (starts({0xEF, 0xBB, 0xBF})) {
        note = QStringLiteral("is UTF-8");
        return QString::fromUtf8(bytes.sliced(3));
    }
    if (bytes.isEmpty()) {
        return {};
    }
    // Has to come before the UTF-8 test: zero bytes are valid UTF-8, so such a file would decode
    // without error into text with a NUL after each letter.
    if (LooksLikeUtf16Le(bytes)) {
        note = QStringLiteral("has no byte-order mark");
        return FromUtf16Units(bytes, false);
    }
    // Stateless makes a sequence cut off at the end of the file count as an error instead of being
    // held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        note = QStringLiteral("is UTF-8 without byte-order mark");
        return text;
    }
    // The Windows program's own "ANSI" code page is the Chinese one.
    QStringDecoder ansi("GB18030", QStringDecoder::Flag::Stateless);
    // Whether this decoder exists depends on how Qt was built.
    if (ansi.isValid()) {
        note = QStringLiteral("is not Unicode; read in the GB18030 code page");
        return ansi.decode(bytes);
    }
    note = QStringLiteral("is not Unicode; read as Latin-1");
    return QString::fromLatin1(bytes);
}

// Text after the last bracket does not matter, so "[a] x" is a header; "[a" is not and is kept as
// an ordinary line.
bool IsHeader(QStringView trimmed) {
    return trimmed.startsWith(u'[') && trimmed.lastIndexOf(u']') > 0;
}

// Writes the low byte first whatever the machine's own byte order.
void AppendUnits(QByteArray& out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + 2 * text.size());
    char* p = out.data() + at;
    for (QChar c : text) {
        *p++ = static_cast<char>(c.unicode() & 0xFF);
        *p++ = static_cast<char>(c.unicode() >> 8);
    }
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// ---- Reading ----

bool CProfileFile::Load(const QString& path) {
    path_ = path;
    // A new file starts with a clean state, so its first failed save is logged again.
    lastSaveFailed_ = false;
    return ReadFile();
}

bool CProfileFile::ReadFile() {
    readable_ = true;
    // Taken before the bytes are read: if another program writes in between, the recorded state is
    // the older one and the next Refresh reads the file again.
    disk_ = StatFile(path_);
    // A missing file counts as empty settings. A link whose target is missing does not: it goes on
    // to the read below.
    if (!disk_.exists && !QFileInfo(path_).isSymLink()) {
        Parse({});
        // For a missing file this is the byte-order mark alone, so saving without any settings
        // creates no file.
        savedText_ = Serialize();
        return true;
    }
    // Only a regular file is read, and only so much of it: the path may name a FIFO or a device.
    QString reason;
    QByteArray bytes;
    if (!ReadRegularFile(path_, kMaxFileBytes, &bytes, &reason)) {
        Parse({});
        savedText_.clear();
        // Makes Save refuse, since memory now holds empty settings that would wipe out the user's
        // file.
        readable_ = false;
        VQ_LOG("cannot read the settings file %s (%s): it is left as it is and not rewritten",
               qUtf8Printable(path_), qUtf8Printable(reason));
        return false;
    }
    Parse(bytes);
    // The text as Save would write it, not the bytes as read. A UTF-8 file without changes thus
    // compares equal and is left in its encoding.
    savedText_ = Serialize();
    if (!readNote_.isEmpty()) {
        VQ_LOG("the settings file %s %s; it is written as UTF-16 at the next change",
               qUtf8Printable(path_), qUtf8Printable(readNote_));
    }
    return true;
}

// Reads again only when existence, size, time or inode differ from the recorded state. Returns
// whether the contents in memory stand for the file, also when nothing was read now.
bool CProfileFile::Refresh() {
    if (!path_.isEmpty() && StatFile(path_) != disk_) {
        ReadFile();
    }
    return readable_;
}

CProfileFile::DiskState CProfileFile::StatFile(const QString& path) {
    DiskState state;
    struct stat st {};
    // Follows links, so the state is that of the target. Replacing a file by renaming gives it
    // another inode, which shows the change even if size and time are the same.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        state.exists = true;
        state.size = st.st_size;
        state.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        state.inode = st.st_ino;
    }
    return state;
}

// Splits the text so that joining all the pieces in order gives it back exactly; names are trimmed
// and folded only for the indexes.
void CProfileFile::Parse(QByteArrayView bytes) {
    sections_.clear();
    sectionIndex_.clear();
    readNote_.clear();
    const QString text = DecodeText(bytes, readNote_);

    // Also guarantees that sections_.back() below exists.
    sections_.emplace_back();  // the lines before the first header
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        Line line;
        line.text = text.mid(pos, end - pos);
        if (end < size) {
            // CR LF is one ending; a lone CR or LF is one too. A last line without an ending keeps
            // it empty.
            const bool crlf = text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n';
            line.ending = text.mid(end, crlf ? 2 : 1);
            end += crlf ? 2 : 1;
        }
        pos = end;

        const QStringView trimmed = Trimmed(line.text);
        if (IsHeader(trimmed)) {
            Section section;
            section.hasHeader = true;
            // Copied out before the line is moved into the section, because `trimmed` is a view of
            // the line's text.
            section.name = Trimmed(trimmed.mid(1, trimmed.lastIndexOf(u']') - 1)).toString();
            section.header = std::move(line);
            const QString folded = section.name.toCaseFolded();
            // The first section of a name is the one looked up. Later ones are kept for writing
            // back, but their keys are not found.
            if (!sectionIndex_.contains(folded)) {
                sectionIndex_.insert(folded, static_cast<int>(sections_.size()));
            }
            sections_.push_back(std::move(section));
            continue;
        }
        // -1 for a line without '=', which is kept but has no key.
        line.keyEnd = static_cast<int>(line.text.indexOf(u'='));
        Section& current = sections_.back();
        current.lines.push_back(std::move(line));
        const Line& added = current.lines.back();
        if (added.keyEnd >= 0) {
            const QString key = Folded(QStringView(added.text).left(added.keyEnd));
            // Of repeated keys the first counts, as with sections.
            if (!current.keys.contains(key)) {
                current.keys.insert(key, static_cast<int>(current.lines.size()) - 1);
            }
        }
    }
}

int CProfileFile::FindSectionIndex(QStringView name) const {
    const auto it = sectionIndex_.constFind(Folded(name));
    return it == sectionIndex_.cend() ? -1 : it.value();
}

// The pointer is into the section's line list, so it is good only until the next write or reload.
// A deleted section counts as absent although the index still holds it.
const CProfileFile::Line* CProfileFile::FindLine(QStringView section, QStringView key) const {
    const int index = FindSectionIndex(section);
    if (index < 0 || sections_[static_cast<std::size_t>(index)].deleted) {
        return nullptr;
    }
    const Section& s = sections_[static_cast<std::size_t>(index)];
    const auto it = s.keys.constFind(Folded(key));
    return it == s.keys.cend() ? nullptr : &s.lines[static_cast<std::size_t>(it.value())];
}

std::optional<QString> CProfileFile::GetString(QStringView section, QStringView key) const {
    const Line* line = FindLine(section, key);
    if (!line) {
        return std::nullopt;
    }
    QStringView value = Trimmed(QStringView(line->text).mid(line->keyEnd + 1));
    // One pair of matching quotes is removed, so "\"a b\"" reads as a b. The size test keeps a
    // single quote character from matching itself.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value.toString();
}

// `present` means there is a non-empty value, `valid` that at least one digit was read. "abc" is
// present but not valid, and its value is 0.
CProfileFile::IntResult CProfileFile::GetInt(QStringView section, QStringView key) const {
    IntResult result;
    const std::optional<QString> text = GetString(section, key);
    if (!text || text->isEmpty()) {
        return result;
    }
    result.present = true;
    // As RtlUnicodeStringToInteger with base 0 reads it, which is what Windows does here.
    const QString& s = *text;
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == u'0') {
        const char16_t p = s[i + 1].toLower().unicode();
        // "0x1F" is 31 and "0b101" is 5, but "010" is ten: a leading zero alone does not mean
        // octal.
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10) {
            i += 2;
        }
    }
    uint32_t value = 0;
    for (; i < s.size(); ++i) {
        const int digit = HexValue(s[i]);
        // Reading stops at the first character that is no digit of the base, so "12abc" gives 12.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            break;
        }
        // Unsigned, so too large a number wraps modulo 2^32 instead of overflowing: "4294967295"
        // ends up as -1.
        value = value * base + static_cast<uint32_t>(digit);
        result.valid = true;
    }
    result.value = static_cast<int>(negative ? 0u - value : value);
    return result;
}

// Reads the hex form made by EncodeStruct. `data` is written only after length, digits and
// checksum have all passed, so the caller's defaults survive a false return.
bool CProfileFile::GetStruct(QStringView section, QStringView key, void* data,
                             std::size_t size) const {
    const Line* line = FindLine(section, key);
    if (!line) {
        return false;
    }
    const QStringView value = Trimmed(QStringView(line->text).mid(line->keyEnd + 1));
    // Two digits per byte and two for the checksum: a 4-byte struct takes exactly 10.
    if (static_cast<std::size_t>(value.size()) != 2 * size + 2) {
        return false;
    }
    std::vector<uint8_t> bytes(size + 1);
    for (std::size_t i = 0; i <= size; ++i) {
        const int hi = HexValue(value[static_cast<qsizetype>(2 * i)]);
        const int lo = HexValue(value[static_cast<qsizetype>(2 * i + 1)]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    // The checksum is the sum of the bytes modulo 256.
    if (sum != bytes[size]) {
        return false;
    }
    if (size > 0) {
        std::memcpy(data, bytes.data(), size);
    }
    return true;
}

// Counts lines with '=', repeated keys included, so it can be larger than the number of keys that
// can be looked up.
int CProfileFile::KeyCount(QStringView section) const {
    const int index = FindSectionIndex(section);
    if (index < 0 || sections_[static_cast<std::size_t>(index)].deleted) {
        return 0;
    }
    int count = 0;
    for (const Line& line : sections_[static_cast<std::size_t>(index)].lines) {
        count += line.keyEnd >= 0 ? 1 : 0;
    }
    return count;
}

// The keys of the section that are plain decimal numbers below `limit`, in ascending order.
std::vector<int> CProfileFile::NumberedKeys(QStringView section, int limit) const {
    std::vector<int> numbers;
    const int index = FindSectionIndex(section);
    if (index < 0 || sections_[static_cast<std::size_t>(index)].deleted) {
        return numbers;
    }
    const Section& s = sections_[static_cast<std::size_t>(index)];
    for (auto it = s.keys.cbegin(); it != s.keys.cend(); ++it) {
        const QString& key = it.key();
        // "07" is refused because a lookup by number asks for "7" and would not find it. Ten
        // digits at most keep the sum below well inside 64 bits.
        if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key[0] == u'0')) {
            continue;
        }
        int64_t value = 0;
        bool digits = true;
        for (QChar c : key) {
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits && value < limit) {
            numbers.push_back(static_cast<int>(value));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// ---- Writing ----

bool CProfileFile::IsStorableValue(QStringView value) {
    // A line break would end the line early and turn the rest into another line.
    for (QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            return false;
        }
    }
    // Blanks at the ends and a pair of quotes around the value are stripped by GetString, so such
    // a value would come back changed.
    if (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()))) {
        return false;
    }
    return !(value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
             value.back() == value.front());
}

// The bytes as upper-case hex, followed by their sum modulo 256: 01 02 FF add up to 0x102 and give
// "0102FF02".
QString CProfileFile::EncodeStruct(const void* data, std::size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Written in place: a list of 10,000 custom effects is a few million digits at every save.
    QString text(static_cast<qsizetype>(2 * size + 2), Qt::Uninitialized);
    QChar* out = text.data();
    uint8_t sum = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        // The extra round at i == size puts out the checksum itself.
        const uint8_t b = i < size ? bytes[i] : sum;
        sum = static_cast<uint8_t>(sum + b);
        *out++ = QLatin1Char(kDigits[b >> 4]);
        *out++ = QLatin1Char(kDigits[b & 0x0F]);
    }
    return text;
}

// Gives the last line that will be written an ending if it has none; otherwise a header appended
// after it would run on in the same line. Deleted sections are passed over because they are not
// written.
void CProfileFile::EndLastLine() {
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        if (s->deleted) {
            continue;
        }
        Line* last = !s->lines.empty() ? &s->lines.back() : s->hasHeader ? &s->header : nullptr;
        if (last) {
            if (last->ending.isEmpty()) {
                last->ending = kCrLf;
            }
            return;
        }
    }
}

// Finds the section, brings a deleted one back in its old place, or appends a new one. The
// reference is into sections_ and does not hold once another section is added or erased.
CProfileFile::Section& CProfileFile::SectionForWrite(QStringView name) {
    const int index = FindSectionIndex(name);
    if (index >= 0) {
        Section& section = sections_[static_cast<std::size_t>(index)];
        section.deleted = false;
        return section;
    }
    EndLastLine();
    Section section;
    section.hasHeader = true;
    section.name = Trimmed(name).toString();
    section.header.text = QLatin1Char('[') + section.name + QLatin1Char(']');
    section.header.ending = kCrLf;
    sectionIndex_.insert(section.name.toCaseFolded(), static_cast<int>(sections_.size()));
    sections_.push_back(std::move(section));
    return sections_.back();
}

// Changes the line in memory only; the file follows with Save. The value is checked before the
// section is looked up, so a refused value does not leave an empty section behind.
bool CProfileFile::WriteString(QStringView sectionName, QStringView key, QStringView value) {
    if (!IsStorableValue(value)) {
        VQ_LOG("%s/%s not written: its value would not read back the same",
               qUtf8Printable(sectionName.toString()), qUtf8Printable(key.toString()));
        return false;
    }
    Section& section = SectionForWrite(sectionName);
    const QString folded = Folded(key);
    const auto it = section.keys.constFind(folded);
    if (it != section.keys.cend()) {
        Line& line = section.lines[static_cast<std::size_t>(it.value())];
        // Keeps the key as the file spells it. The position of '=' and of the line stay the same,
        // so the index needs no update.
        line.text = line.text.left(line.keyEnd + 1) + value.toString();
        return true;
    }
    // A new key goes after the section's last non-blank line, so that blank lines that
    // separate it from the next section stay where they are.
    std::size_t at = section.lines.size();
    while (at > 0 && Trimmed(section.lines[at - 1].text).isEmpty()) {
        --at;
    }
    const QStringView name = Trimmed(key);
    Line line;
    line.text.reserve(name.size() + 1 + value.size());
    line.text.append(name).append(QLatin1Char('=')).append(value);
    line.keyEnd = static_cast<int>(name.size());
    line.ending = kCrLf;
    // The line before may have been the file's last one, without an ending; the new line would
    // otherwise be joined to it.
    Line* before = at > 0 ? &section.lines[at - 1] : section.hasHeader ? &section.header : nullptr;
    if (before && before->ending.isEmpty()) {
        before->ending = kCrLf;
    }
    if (at == section.lines.size()) {
        section.lines.push_back(std::move(line));
        section.keys.insert(folded, static_cast<int>(at));
    } else {
        section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at),
                             std::move(line));
        // The lines after the new one have moved down by one, so their indexed positions are no
        // longer right.
        RebuildKeyIndex(section);
    }
    return true;
}

void CProfileFile::WriteInt(QStringView section, QStringView key, int value) {
    WriteString(section, key, QString::number(value));
}

void CProfileFile::WriteStruct(QStringView section, QStringView key, const void* data,
                               std::size_t size) {
    WriteString(section, key, EncodeStruct(data, size));
}

// Removes every section of this name, not just the first, since a repeated one would otherwise
// become the one found. The lines before the first header belong to no name and are not touched.
void CProfileFile::DeleteSection(QStringView name) {
    const QString folded = Folded(name);
    bool first = true;
    bool erased = false;
    for (std::size_t i = 0; i < sections_.size();) {
        Section& section = sections_[i];
        if (!section.hasHeader || section.name.toCaseFolded() != folded) {
            ++i;
            continue;
        }
        if (first) {
            // Kept as a place holder: keys written again bring the section back here.
            section.deleted = true;
            section.lines.clear();
            section.keys.clear();
            first = false;
            ++i;
        } else {
            // `i` stays, because the next section has moved into this place.
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        }
    }
    // Needed only after an erase: the place holder keeps its position and its index entry.
    if (erased) {
        RebuildSectionIndex();
    }
}

// Has to treat repeated names as Parse does, the first one winning, or lookups would change after
// a deletion. Place holders are indexed too, so that SectionForWrite finds them.
void CProfileFile::RebuildSectionIndex() {
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].hasHeader) {
            const QString folded = sections_[i].name.toCaseFolded();
            if (!sectionIndex_.contains(folded)) {
                sectionIndex_.insert(folded, static_cast<int>(i));
            }
        }
    }
}

// Same rule as in Parse: the first line with a key is the one indexed.
void CProfileFile::RebuildKeyIndex(Section& section) {
    section.keys.clear();
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.keyEnd >= 0) {
            const QString key = Folded(QStringView(line.text).left(line.keyEnd));
            if (!section.keys.contains(key)) {
                section.keys.insert(key, static_cast<int>(i));
            }
        }
    }
}

// Always writes UTF-16LE with a byte-order mark, whatever encoding was read.
QByteArray CProfileFile::Serialize() const {
    // Starts at 1 for the byte-order mark. Deleted sections are counted as well, which only makes
    // the reserved space larger.
    qsizetype units = 1;
    for (const Section& section : sections_) {
        units += section.header.text.size() + section.header.ending.size();
        for (const Line& line : section.lines) {
            units += line.text.size() + line.ending.size();
        }
    }
    QByteArray out;
    out.reserve(units * 2);
    out.append("\xFF\xFE", 2);
    for (const Section& section : sections_) {
        if (section.deleted) {
            continue;
        }
        if (section.hasHeader) {
            AppendUnits(out, section.header.text);
            AppendUnits(out, section.header.ending);
        }
        for (const Line& line : section.lines) {
            AppendUnits(out, line.text);
            AppendUnits(out, line.ending);
        }
    }
    return out;
}

// Returns true when the file holds the settings in memory, written now or before. On failure the
// settings stay in memory, lastError_ tells the reason, and a later call tries again.
bool CProfileFile::Save() {
    QString reason;
    const QByteArray bytes = Serialize();
    if (path_.isEmpty()) {
        reason = QStringLiteral("no settings file");
    } else if (!readable_) {
        reason = QStringLiteral("the file could not be read, so it is not replaced");
    } else if (bytes == savedText_ && StatFile(path_) == disk_) {
        // Nothing changed: the file is left alone, its time stamp too.
        return true;
    } else if (QString why; !IsReplaceableFile(path_, &why)) {
        reason = why + QStringLiteral(", so it is not replaced");
    } else {
        // QSaveFile writes a temporary file beside the target, syncs it and renames it over
        // the target: a reader, or a kill at any moment, sees the old file or the new one.
        // Unbuffered, so that a failing write (a full disk) reaches QSaveFile itself; from a
        // buffered flush inside commit() it would not, and a cut file would be renamed in.
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            reason = file.errorString();
        } else if (file.write(bytes) != bytes.size()) {
            reason = file.errorString();
            // Makes the commit below discard the temporary file instead of renaming it over the
            // target.
            file.cancelWriting();
            file.commit();  // removes the temporary file
        } else if (!file.commit()) {
            reason = file.errorString();
        }
    }
    if (!reason.isEmpty()) {
        // Logged once per run of failures, as a full disk would otherwise add a line at every
        // change of a setting.
        if (!lastSaveFailed_) {
            VQ_LOG("cannot write the settings file %s (%s): the settings are kept in memory",
                   qUtf8Printable(path_), qUtf8Printable(reason));
        }
        lastSaveFailed_ = true;
        lastError_ = reason;
        return false;
    }
    if (lastSaveFailed_) {
        VQ_LOG("the settings file %s is written again", qUtf8Printable(path_));
    }
    lastSaveFailed_ = false;
    lastError_.clear();
    // Records our own write as the known state, so that the next Refresh does not take it for a
    // change by another program.
    disk_ = StatFile(path_);
    savedText_ = bytes;
    return true;
}

// Deletes by name alone and cannot tell a left-over from the temporary file of a save in progress,
// so no save of this path may be running. Returns the number of files removed.
int CProfileFile::RemoveStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    // The temporary files QSaveFile makes beside the target: NAME.XXXXXX.
    const QString prefix = target.fileName() + QLatin1Char('.');
    int removed = 0;
    // Matched by hand: a name filter would compile a regular expression, whose library and
    // compiler cost the program's start half a megabyte.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!entry.fileName().startsWith(prefix)) {
            continue;
        }
        const QString suffix = entry.fileName().mid(prefix.size());
        // Exactly six ASCII letters or digits: for a file "a.ini", "a.ini.Xy12Zq" matches but
        // "a.ini.backup1" and "a.ini.old" do not.
        bool letters = suffix.size() == 6;
        for (QChar c : suffix) {
            letters = letters && c.isLetterOrNumber() && c.unicode() < 128;
        }
        // Links are left alone even when their name matches.
        if (!letters || entry.isSymLink() || !entry.isFile()) {
            continue;
        }
        if (QFile::remove(entry.absoluteFilePath())) {
            ++removed;
            VQ_LOG("removed %s, left by a save that did not end", qUtf8Printable(entry.fileName()));
        }
    }
    return removed;
}

}  // namespace qv7
