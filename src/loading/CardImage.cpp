#include "loading/CardImage.h"

#include "loading/CardFormatConverter.h"
#include "loading/LibmadDecoder.h"
#include "loading/ScaleSamples.h"
#include "loading/WaveFormat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace qv7 {
namespace {

bool IsWavFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

CardImage FromMp3(const QString& path, int limitSeconds, double gainPercent) {
    std::optional<QCoreApplication> localApp;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "qv7";
        static char* argv[] = {name, nullptr};
        localApp.emplace(argc, argv);
    }
    CardImage result;
    QObject owner;
    QEventLoop loop;
    CLibmadDecoder decoder;
    const bool started = decoder.Start(
        &owner, path, limitSeconds, static_cast<float>(gainPercent),
        [&](const EventDecoderFinsh& event) {
            if (event.success) {
                result.image = ConvertToCardFormat(event.path);
                result.truncated = event.truncated != 0;
                QFile::remove(event.path);
                if (result.image.empty()) {
                    result.error = QStringLiteral("the decoded audio could not be converted");
                }
            } else {
                result.error = QStringLiteral("decoding failed: no MP3 audio in %1").arg(path);
            }
            loop.quit();
        });
    if (!started) {
        result.error = QStringLiteral("cannot make a temporary file for the decoder");
        return result;
    }
    loop.exec();
    decoder.Cleanup();
    return result;
}

CardImage FromWav(const QString& path, int limitSeconds, double gainPercent) {
    CardImage result;
    result.image = ConvertToCardFormat(path);
    if (result.image.empty()) {
        result.error = QStringLiteral("not a usable PCM WAV file: %1").arg(path);
        return result;
    }
    const std::size_t limitBytes =
        static_cast<std::size_t>(limitSeconds) * kCardFormat.avgBytesPerSec;
    if (result.image.size() - kWavHeaderSize > limitBytes) {
        result.truncated = true;
        result.image = BuildWavImage(kCardFormat, result.image.data() + kWavHeaderSize, limitBytes);
    }
    uint8_t* samples = result.image.data() + kWavHeaderSize;
    ScaleSamples16(samples, samples, result.image.size() - kWavHeaderSize, gainPercent / 100.0);
    return result;
}

}  // namespace

CardImage PrepareCardImage(const QString& path, int limitSeconds, double gainPercent) {
    if (!QFileInfo::exists(path)) {
        CardImage missing;
        missing.error = QStringLiteral("no such file: %1").arg(path);
        return missing;
    }
    return IsWavFile(path) ? FromWav(path, limitSeconds, gainPercent)
                           : FromMp3(path, limitSeconds, gainPercent);
}

}  // namespace qv7
