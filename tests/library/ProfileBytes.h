// Helpers of the settings tests: files in the Windows program's byte layout, temporary folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qv7test {

// The bytes of a settings file as the Windows program writes it: the byte-order mark FF FE, then
// every character as a little-endian UTF-16 unit. `text` carries its own CR LF line ends.
inline QByteArray Utf16File(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The settings file of a first run: no custom effects, the eight default hotkeys (effects 3600 to
// 3607 on the numeric-keypad keys 1 to 8), volume 76, not on top, hotkeys on.
inline QString FirstRunSettingsText() {
    return "[DIY]\r\n"
           "count=0\r\n"
           "[HotKey]\r\n"
           "count=8\r\n"
           "0=100E0000610000007F\r\n"
           "1=110E00006200000081\r\n"
           "2=120E00006300000083\r\n"
           "3=130E00006400000085\r\n"
           "4=140E00006500000087\r\n"
           "5=150E00006600000089\r\n"
           "6=160E0000670000008B\r\n"
           "7=170E0000680000008D\r\n"
           "[Config]\r\n"
           "Volume=76\r\n"
           "TopMost=0\r\n"
           "EnableHotKey=1\r\n";
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

}  // namespace qv7test
