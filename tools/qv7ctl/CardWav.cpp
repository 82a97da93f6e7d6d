/*
 * Walks the chunks of a RIFF file from offset 12 and compares the format fields with the one
 * format the card takes. The walk ends at the first data chunk, so the format chunk has to come
 * before it. Samples are not looked at.
 */
#include "CardWav.h"

#include <cstdint>

namespace qv7ctl {
namespace {

// Little-endian; the caller ensures that four bytes exist at `at`. Bytes 80 BB 00 00 give 0xBB80,
// or 48000. The casts keep bytes above 127 from being sign-extended.
uint32_t U32(const QByteArray& b, qsizetype at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

}  // namespace

bool IsCardFormatWav(const QByteArray& file, QString* reason) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        *reason = QStringLiteral("it is not a WAV file");
        return false;
    }
    bool haveFormat = false, haveData = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const uint32_t size = U32(file, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            // The fields read below end at body + 16; a longer chunk is accepted and its extra
            // bytes are skipped.
            if (size < 16 || body + 16 > file.size()) {
                *reason = QStringLiteral("its format chunk is cut short");
                return false;
            }
            const uint16_t tag = U16(file, body), channels = U16(file, body + 2),
                           bits = U16(file, body + 14);
            const uint32_t rate = U32(file, body + 4);
            if (tag != 1 || channels != 1 || rate != 48000 || bits != 16) {
                *reason = QStringLiteral(
                              "it holds format %1, %2 channel(s), %3 Hz, %4 bits, not "
                              "PCM mono 48000 Hz 16-bit")
                              .arg(tag)
                              .arg(channels)
                              .arg(rate)
                              .arg(bits);
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            haveData = true;
            break;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: size 17 advances
        // 18 bytes past `body`.
        at = body + static_cast<qsizetype>(size) + (size & 1);
    }
    if (!haveFormat || !haveData) {
        *reason = QStringLiteral("it has no %1 chunk").arg(haveFormat ? "data" : "format");
        return false;
    }
    return true;
}

}  // namespace qv7ctl
