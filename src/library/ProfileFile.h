// CProfileFile: an INI file in the layout of the Windows private-profile functions, read and
// rewritten byte-compatibly with files the Windows program wrote.
//
// Layout: UTF-16LE with a byte-order mark; "[Section]" lines open sections, "key=value" lines hold
// settings, each line ends in CR LF. Section and key names match without regard to case; the first
// section and the first key of a name win, as on Windows. Numbers are signed decimal text. Struct
// values are the bytes of the structure as upper-case hex pairs followed by one more pair holding
// the sum of the bytes modulo 256.
//
// The file is held as a document in memory. Writes change the document only; Save() puts the
// whole document on disk in one atomic step (temporary file in the same folder, then rename), so
// a batch of writes costs one file write and a kill at any moment leaves the old or the new file,
// whole. Every line that no write touched is written back as it was read, with its own line end.
//
// Reading is forgiving: a file in UTF-8 or the Windows ANSI code page, without byte-order mark, of
// odd length, with junk or overlong lines still yields every line that can be read; Save() then
// writes the canonical UTF-16LE form.
//
// Thread: one thread at a time; no state is shared between instances.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <QHash>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv7 {

class CProfileFile {
public:
    // Files above this size are not read (and so never rewritten): no settings file comes close.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // Sets the file to work on and reads it. A missing file is an empty document (true). A file
    // that exists but cannot be read (no permission, not a regular file after its links are
    // followed: a folder, a FIFO, a device; too large) gives false and a log line; the document is
    // then empty and Save() refuses to replace that file. A FIFO or a device is never waited on.
    bool Load(const QString& path);
    // Replaces the document with one parsed from `bytes` (the file's whole content).
    void Parse(QByteArrayView bytes);

    const QString& Path() const { return path_; }

    // The value of section/key, trimmed of blanks, with one pair of enclosing quotes removed as
    // GetPrivateProfileString does; nullopt when the key is missing.
    std::optional<QString> GetString(QStringView section, QStringView key) const;
    // The value read as an integer the way GetPrivateProfileInt reads it: blanks, a sign, an
    // optional 0x/0o/0b prefix, digits up to the first non-digit, wrapping at 32 bits.
    struct IntResult {
        int value = 0;
        bool present = false;  // the key exists with a non-empty value
        bool valid = false;    // the value is a number (a non-number reads as 0 on Windows)
    };
    IntResult GetInt(QStringView section, QStringView key) const;
    // Fills `size` bytes from a struct value; false (and `data` untouched) when the key is missing
    // or the value has the wrong length, a non-hex digit or a wrong checksum.
    bool GetStruct(QStringView section, QStringView key, void* data, std::size_t size) const;
    // Number of "key=value" lines in the first section of that name (0 when there is none).
    int KeyCount(QStringView section) const;
    // The keys of the first section of that name that are numbers as QString::number writes them
    // ("0", "17"; not "017" or "+1", which a lookup of the number would not find) and below
    // `limit`, in ascending order, each once. Costs one pass over the section, whatever `limit`.
    std::vector<int> NumberedKeys(QStringView section, int limit) const;

    // Sets section/key to `value` in place, or appends the key to the section, or appends the
    // section (at the end of the file) when it is missing. A value that IsStorableValue refuses
    // is not written (it could change the file's layout): false and a log line.
    bool WriteString(QStringView section, QStringView key, QStringView value);
    void WriteInt(QStringView section, QStringView key, int value);
    void WriteStruct(QStringView section, QStringView key, const void* data, std::size_t size);
    // Removes the whole section (every section of that name), with every line in it. Keys written
    // to it afterwards bring it back where its first occurrence stood; a section left without keys
    // does not appear in the file.
    void DeleteSection(QStringView section);

    // Whether a string survives a write and a read unchanged as a value: no CR, LF or NUL, no blank
    // at either end, not enclosed in a pair of quotes.
    static bool IsStorableValue(QStringView value);
    // The struct encoding: upper-case hex of the bytes, then the checksum byte.
    static QString EncodeStruct(const void* data, std::size_t size);

    // The document as the bytes of the file (byte-order mark, UTF-16LE).
    QByteArray Serialize() const;
    // Writes the document to Path() atomically. A document that is what was last read or written,
    // while the file has not changed on disk, is not written at all (true). False when it cannot
    // be written, also when the path is no longer a regular file (it never replaces a FIFO, a
    // device or a folder); the file on disk is then left as it was. A failure is logged once
    // (with the file and the reason) until a write succeeds again, so a setting changed many
    // times on a full disk does not flood the log.
    bool Save();
    // Whether the last Save() failed, and why.
    bool LastSaveFailed() const { return lastSaveFailed_; }
    const QString& LastSaveError() const { return lastError_; }
    // Deletes the temporary files ("NAME.XXXXXX" beside `path`) that saves killed half way left
    // behind; call before the file is written by this process. Returns how many went.
    static int RemoveStaleTemporaries(const QString& path);
    // Reads the file again if it changed on disk since it was last read or written (another
    // program edited it), so that a following Save() keeps that program's lines. True when the
    // document is usable for a Save().
    bool Refresh();

    // What Load()/Parse() found unusual about the encoding ("is UTF-8", ...), empty for the
    // canonical UTF-16LE form.
    const QString& ReadNote() const { return readNote_; }

private:
    struct Line {
        QString text;     // as read, without the line end
        QString ending;   // "\r\n", "\n", "\r", or "" for a last line without one
        int keyEnd = -1;  // index of the '=' of a "key=value" line, -1 for any other line
    };
    struct Section {
        bool hasHeader = false;
        Line header;
        QString name;  // as written between the brackets, trimmed
        std::vector<Line> lines;
        bool deleted = false;
        QHash<QString, int> keys;  // case-folded key -> index of its first line
    };
    struct DiskState {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const DiskState&) const = default;
    };

    int FindSectionIndex(QStringView name) const;
    const Line* FindLine(QStringView section, QStringView key) const;
    Section& SectionForWrite(QStringView name);
    void EndLastLine();
    void RebuildSectionIndex();
    static void RebuildKeyIndex(Section& section);
    static DiskState StatFile(const QString& path);
    bool ReadFile();

    QString path_;
    bool readable_ = true;
    bool lastSaveFailed_ = false;
    QString lastError_;
    // The document as last read or written (Serialize()), to tell whether a Save() changes it.
    QByteArray savedText_;
    DiskState disk_;
    QString readNote_;
    std::vector<Section> sections_;     // sections_[0] holds the lines before the first header
    QHash<QString, int> sectionIndex_;  // case-folded name -> index of its first section
};

}  // namespace qv7
