#include "CmdPrepare.h"

#include "loading/CardFormatConverter.h"
#include "loading/LibmadDecoder.h"
#include "loading/ScaleSamples.h"
#include "loading/WaveFormat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr const char* kUsage =
    "usage: qv7ctl prepare [--limit SECONDS] [--gain PERCENT] IN.mp3|IN.wav OUT.wav\n";

struct PrepareOptions {
    int limitSeconds = qv7::kCardSecondsLimit;
    double gainPercent = 100.0;
    QString input;
    QString output;
};

std::optional<PrepareOptions> ParseOptions(const QStringList& arguments) {
    PrepareOptions options;
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == QLatin1String("--limit") || a == QLatin1String("--gain")) &&
            i + 1 < arguments.size()) {
            bool ok = false;
            const double value = arguments[++i].toDouble(&ok);
            if (!ok || value < 0 || (a == QLatin1String("--limit") && value > 3600) ||
                (a == QLatin1String("--gain") && value > 100)) {
                std::fprintf(stderr, "qv7ctl prepare: bad value for %s: %s\n", qUtf8Printable(a),
                             qUtf8Printable(arguments[i]));
                return std::nullopt;
            }
            if (a == QLatin1String("--limit")) {
                options.limitSeconds = static_cast<int>(value);
            } else {
                options.gainPercent = value;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "qv7ctl prepare: unknown option %s\n", qUtf8Printable(a));
            return std::nullopt;
        } else {
            files << a;
        }
    }
    if (files.size() != 2) {
        return std::nullopt;
    }
    options.input = files[0];
    options.output = files[1];
    return options;
}

bool IsWavFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// Decodes the MP3 into a temporary WAV file and converts that, as a load does.
std::vector<uint8_t> PrepareMp3(const PrepareOptions& options, bool* truncated) {
    std::optional<QCoreApplication> localApp;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "qv7ctl";
        static char* argv[] = {name, nullptr};
        localApp.emplace(argc, argv);
    }
    QObject owner;
    QEventLoop loop;
    std::vector<uint8_t> image;
    qv7::CLibmadDecoder decoder;
    const bool started = decoder.Start(
        &owner, options.input, options.limitSeconds, static_cast<float>(options.gainPercent),
        [&](const qv7::EventDecoderFinsh& event) {
            if (event.success) {
                image = qv7::ConvertToCardFormat(event.path);
                *truncated = event.truncated != 0;
                QFile::remove(event.path);
            } else {
                std::fprintf(stderr, "qv7ctl prepare: decoding failed: %s\n",
                             qUtf8Printable(options.input));
            }
            loop.quit();
        });
    if (!started) {
        std::fprintf(stderr, "qv7ctl prepare: cannot start the decoder\n");
        return {};
    }
    loop.exec();
    decoder.Cleanup();
    return image;
}

std::vector<uint8_t> PrepareWav(const PrepareOptions& options, bool* truncated) {
    std::vector<uint8_t> image = qv7::ConvertToCardFormat(options.input);
    if (image.empty()) {
        std::fprintf(stderr, "qv7ctl prepare: not a usable PCM WAV file: %s\n",
                     qUtf8Printable(options.input));
        return {};
    }
    const std::size_t limitBytes =
        static_cast<std::size_t>(options.limitSeconds) * qv7::kCardFormat.avgBytesPerSec;
    const std::size_t samples = image.size() - qv7::kWavHeaderSize;
    if (samples > limitBytes) {
        *truncated = true;
        image =
            qv7::BuildWavImage(qv7::kCardFormat, image.data() + qv7::kWavHeaderSize, limitBytes);
    }
    uint8_t* data = image.data() + qv7::kWavHeaderSize;
    qv7::ScaleSamples16(data, data, image.size() - qv7::kWavHeaderSize,
                        options.gainPercent / 100.0);
    return image;
}

}  // namespace

int RunPrepareCommand(const QStringList& arguments) {
    const std::optional<PrepareOptions> options = ParseOptions(arguments);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!QFile::exists(options->input)) {
        std::fprintf(stderr, "qv7ctl prepare: no such file: %s\n", qUtf8Printable(options->input));
        return 1;
    }
    bool truncated = false;
    const std::vector<uint8_t> image = IsWavFile(options->input) ? PrepareWav(*options, &truncated)
                                                                 : PrepareMp3(*options, &truncated);
    if (image.size() <= qv7::kWavHeaderSize) {
        return 1;
    }
    QSaveFile out(options->output);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size())) !=
            static_cast<qint64>(image.size()) ||
        !out.commit()) {
        std::fprintf(stderr, "qv7ctl prepare: cannot write %s: %s\n",
                     qUtf8Printable(options->output), qUtf8Printable(out.errorString()));
        return 1;
    }
    const double seconds =
        static_cast<double>(image.size() - qv7::kWavHeaderSize) / qv7::kCardFormat.avgBytesPerSec;
    std::printf("%s: %zu bytes, %.3f s of 48000 Hz mono 16-bit%s\n",
                qUtf8Printable(options->output), image.size(), seconds,
                truncated ? " (cut at the time limit)" : "");
    return 0;
}
