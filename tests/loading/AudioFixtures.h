// Small audio files made by the tests themselves: tones as WAV images, MP3 encoded by lame.
#pragma once

#include "loading/WaveFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace qv7::test {

// `seconds` of a sine of `hz` at `amplitude` (of full scale) in `format` (8, 16 or 32 bits; both
// channels carry the tone, the right one at half the amplitude).
inline std::vector<uint8_t> ToneSamples(const WaveFormat& format, double seconds, double hz,
                                        double amplitude = 0.5) {
    const auto frames = static_cast<std::size_t>(seconds * format.samplesPerSec);
    std::vector<uint8_t> out(frames * format.blockAlign);
    uint8_t* p = out.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = std::sin(2 * std::numbers::pi * hz * i / format.samplesPerSec);
        for (int c = 0; c < format.channels; ++c) {
            const double v = s * amplitude * (c == 0 ? 1.0 : 0.5);
            if (format.bitsPerSample == 8) {
                *p++ = static_cast<uint8_t>(std::lrint(128 + v * 127));
            } else if (format.bitsPerSample == 16) {
                const auto x = static_cast<int16_t>(std::lrint(v * 32767));
                *p++ = static_cast<uint8_t>(x);
                *p++ = static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8);
            } else {
                const auto x =
                    static_cast<uint32_t>(static_cast<int32_t>(std::lrint(v * 2147483647.0)));
                for (int b = 0; b < 4; ++b) {
                    *p++ = static_cast<uint8_t>(x >> (8 * b));
                }
            }
        }
    }
    return out;
}

inline std::vector<uint8_t> ToneWav(const WaveFormat& format, double seconds, double hz,
                                    double amplitude = 0.5) {
    const std::vector<uint8_t> samples = ToneSamples(format, seconds, hz, amplitude);
    return BuildWavImage(format, samples.data(), samples.size());
}

inline bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes a tone with lame; `lameOptions` chooses rate, mode, tags. Empty path on failure.
inline QString MakeMp3(const QDir& dir, const QString& name, const WaveFormat& format,
                       double seconds, const QStringList& lameOptions = {}, double hz = 440) {
    const QString wav = dir.filePath(name + QStringLiteral(".src.wav"));
    const QString mp3 = dir.filePath(name);
    if (!WriteBytes(wav, ToneWav(format, seconds, hz))) {
        return {};
    }
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               QStringList{QStringLiteral("--quiet")} + lameOptions + QStringList{wav, mp3});
    if (!lame.waitForFinished(120000) || lame.exitCode() != 0) {
        return {};
    }
    QFile::remove(wav);
    return mp3;
}

}  // namespace qv7::test
