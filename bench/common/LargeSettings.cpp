/*
 * Writes a settings file in UTF-16 with one numbered entry per effect in both [DIY] and [DIYPath],
 * inside a temporary folder that goes away with the object. The constructor does all the work, and
 * valid_ turns true only when the last write took every byte, so each early return leaves the
 * object invalid.
 */
#include "LargeSettings.h"

#include "library/EffectRecord.h"
#include "library/ProfileFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace qv7bench {

LargeSettings::LargeSettings(int count, bool hotkeys) {
    const QString music = dir_.path() + QStringLiteral("/Music");
    if (!dir_.isValid() || !QDir().mkpath(Folder()) || !QDir().mkpath(music)) {
        return;
    }
    QString diy = QStringLiteral("[DIY]\r\ncount=%1\r\n").arg(count);
    QString paths = QStringLiteral("[DIYPath]\r\n");
    for (int i = 0; i < count; ++i) {
        const QString media = music + QStringLiteral("/effect number %1.mp3").arg(i);
        // Opening for writing creates the empty file; the temporary QFile closes it again at once.
        if (!QFile(media).open(QIODevice::WriteOnly)) {
            return;
        }
        const qv7::EffectRecord record = qv7::MakeEffectRecord(
            qv7::kEffectCustom, QStringLiteral("Effect %1").arg(i), media);
        // Byte 0 is 1 and the rest start as zero. Name units follow from offset 4, low byte first:
        // 'E' (0x0045) as the first unit puts 45 at offset 4 and 00 at offset 5.
        uint8_t bytes[4 + 2 * qv7::kEffectNameUnits] = {1};
        for (int u = 0; u < qv7::kEffectNameUnits; ++u) {
            bytes[4 + 2 * u] = static_cast<uint8_t>(record.name[u] & 0xFF);
            bytes[5 + 2 * u] = static_cast<uint8_t>(record.name[u] >> 8);
        }
        diy += QString::number(i) + QLatin1Char('=') +
               qv7::CProfileFile::EncodeStruct(bytes, sizeof bytes) + QStringLiteral("\r\n");
        paths += QString::number(i) + QLatin1Char('=') + media + QStringLiteral("\r\n");
    }
    const QString config = QStringLiteral("[Config]\r\nVolume=76\r\nEnableHotKey=%1\r\n")
                               .arg(hotkeys ? 1 : 0);
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    // The byte order mark announces little-endian UTF-16. utf16() yields host order, so the two
    // agree on a little-endian machine.
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = diy + paths + config;
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    valid_ = file.write(bytes) == bytes.size();
}

QString LargeSettings::Folder() const {
    return dir_.path() + QStringLiteral("/BriveloQv7");
}

QString LargeSettings::FilePath() const {
    return Folder() + QStringLiteral("/qv2enconfig.ini");
}

}  // namespace qv7bench
