// Running the built qv7ctl as a user runs it, with a private data folder and virtual card.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace qv7::test {

struct ToolRun {
    int exitCode = -1;  // -1: did not finish in time, -2: crashed
    QByteArray out;
    QByteArray err;
};

inline ToolRun RunQv7ctl(const QStringList& args, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("QV7_BINARY_DIR") + QStringLiteral("/bin/qv7ctl"), args);
    ToolRun run;
    if (!process.waitForFinished(100000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The WAVE resource of a built-in effect, as committed in res/wave.
inline QByteArray EffectResource(const QString& name) {
    return FileBytes(qEnvironmentVariable("QV7_SOURCE_DIR") + QStringLiteral("/res/wave/") +
                     name.toUpper() + QStringLiteral(".wav"));
}

// A built-in effect as a key should receive it at `factor`: the 44-byte header as it is, then the
// samples the header's data size names, each times `factor`, truncated toward zero and clipped.
inline QByteArray ScaledEffect(const QByteArray& resource, double factor) {
    const auto* p = reinterpret_cast<const uint8_t*>(resource.constData());
    const qsizetype dataSize =
        p[40] | p[41] << 8 | p[42] << 16 | static_cast<qsizetype>(p[43]) << 24;
    QByteArray out = resource.left(44 + dataSize);
    for (qsizetype i = 44; i + 1 < out.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(out[i]) |
                                                 static_cast<uint8_t>(out[i + 1]) << 8);
        double scaled = sample * factor;
        scaled = scaled > 32767 ? 32767 : scaled < -32768 ? -32768 : scaled;
        const auto value = static_cast<uint16_t>(static_cast<int16_t>(scaled));
        out[i] = static_cast<char>(value & 0xFF);
        out[i + 1] = static_cast<char>(value >> 8);
    }
    return out;
}

}  // namespace qv7::test
