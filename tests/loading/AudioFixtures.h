// Small audio files made by the tests themselves: tones as WAV images, encoded by Debian's
// encoders (lame, flac, oggenc, opusenc) into the formats users bring.
#pragma once

#include "loading/WaveFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// Encodes the WAV file `wav` into `out` with the encoder for `out`'s extension (.mp3 lame,
// .flac flac, .ogg oggenc, .opus opusenc), passing `options` too. False when it fails.
inline bool Encode(const QString& wav, const QString& out, const QStringList& options = {}) {
    QString program;
    QStringList args;
    if (out.endsWith(QLatin1String(".mp3"))) {
        program = QStringLiteral("lame");
        args = QStringList{QStringLiteral("--quiet")} + options + QStringList{wav, out};
    } else if (out.endsWith(QLatin1String(".flac"))) {
        program = QStringLiteral("flac");
        args = QStringList{QStringLiteral("-s"), QStringLiteral("-f")} + options +
               QStringList{QStringLiteral("-o"), out, wav};
    } else if (out.endsWith(QLatin1String(".ogg"))) {
        program = QStringLiteral("oggenc");
        args = QStringList{QStringLiteral("-Q")} + options +
               QStringList{QStringLiteral("-o"), out, wav};
    } else if (out.endsWith(QLatin1String(".opus"))) {
        program = QStringLiteral("opusenc");
        args = QStringList{QStringLiteral("--quiet")} + options + QStringList{wav, out};
    } else {
        return false;
    }
    QProcess encoder;
    encoder.start(program, args);
    return encoder.waitForFinished(120000) && encoder.exitStatus() == QProcess::NormalExit &&
           encoder.exitCode() == 0 && QFileInfo(out).size() > 0;
}

// A tone of `seconds` in `format` encoded as `name` in `dir` (the encoder by its extension; a
// .wav name is the tone as it is). Its path, or empty when the encoder failed.
inline QString MakeAudioFile(const QDir& dir, const QString& name, const WaveFormat& format,
                             double seconds, const QStringList& options = {}, double hz = 440,
                             double amplitude = 0.5) {
    const QString out = dir.filePath(name);
    if (name.endsWith(QLatin1String(".wav"))) {
        return WriteBytes(out, ToneWav(format, seconds, hz, amplitude)) ? out : QString();
    }
    const QString wav = dir.filePath(name + QStringLiteral(".src.wav"));
    if (!WriteBytes(wav, ToneWav(format, seconds, hz, amplitude))) {
        return {};
    }
    const bool ok = Encode(wav, out, options);
    QFile::remove(wav);
    return ok ? out : QString();
}

inline QString MakeMp3(const QDir& dir, const QString& name, const WaveFormat& format,
                       double seconds, const QStringList& lameOptions = {}, double hz = 440) {
    return MakeAudioFile(dir, name, format, seconds, lameOptions, hz);
}

}  // namespace qv7::test
