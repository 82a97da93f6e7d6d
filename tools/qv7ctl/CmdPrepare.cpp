// qv7ctl prepare [--limit SECONDS] [--gain PERCENT] IN.mp3|IN.wav OUT.wav
#include "CmdPrepare.h"

#include "loading/CardFormatConverter.h"
#include "loading/CardImage.h"
#include "loading/KeyLimits.h"
#include "loading/WaveFormat.h"

#include <QSaveFile>

#include <optional>

#if __has_include("Subcommand.h")
#include "Subcommand.h"
#define QV7CTL_HAS_SUBCOMMANDS 1
#endif

namespace {

constexpr const char* kSynopsis = "[--limit SECONDS] [--gain PERCENT] [KEY] IN.mp3|IN.wav OUT.wav";

struct PrepareOptions {
    int limitSeconds = qv7::kCardSecondsLimit;
    double gainPercent = 100.0;
    QString input;
    QString output;
};

// Empty, with the reason in `why`, on bad usage.
std::optional<PrepareOptions> ParseOptions(const QStringList& arguments, QString* why) {
    PrepareOptions options;
    QStringList files;
    bool limitGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool limit = a == QLatin1String("--limit");
        if (limit || a == QLatin1String("--gain")) {
            bool ok = false;
            const double value = i + 1 < arguments.size() ? arguments[++i].toDouble(&ok) : 0;
            if (!ok || value < 0 || value > (limit ? 3600 : 100)) {
                *why = limit ? QStringLiteral("--limit takes 0 to 3600 seconds")
                             : QStringLiteral("--gain takes 0 to 100 percent");
                return std::nullopt;
            }
            if (limit) {
                options.limitSeconds = static_cast<int>(value);
                limitGiven = true;
            } else {
                options.gainPercent = value;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            *why = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        } else {
            files << a;
        }
    }
    // A key (A to D) first: its time limit, unless --limit names one.
    if (files.size() == 3) {
        const QString key = files.takeFirst().toUpper();
        const int number = key.size() == 1 ? key[0].unicode() - 'A' + 1 : 0;
        if (!qv7::KeyTimeLimit(number)) {
            *why = QStringLiteral("the key is A, B, C or D");
            return std::nullopt;
        }
        if (!limitGiven) {
            options.limitSeconds = qv7::KeyTimeLimit(number);
        }
    }
    if (files.size() != 2) {
        *why = QStringLiteral("name one input file and one output file");
        return std::nullopt;
    }
    options.input = files[0];
    options.output = files[1];
    return options;
}

}  // namespace

int RunPrepareCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QString why;
    const std::optional<PrepareOptions> options = ParseOptions(arguments, &why);
    if (!options) {
        std::fprintf(err, "qv7ctl: %s\nUsage: qv7ctl prepare %s\n", qUtf8Printable(why), kSynopsis);
        return 2;
    }
    const qv7::CardImage prepared =
        qv7::PrepareCardImage(options->input, options->limitSeconds, options->gainPercent);
    if (prepared.image.empty()) {
        std::fprintf(err, "qv7ctl: %s\n", qUtf8Printable(prepared.error));
        return 1;
    }
    QSaveFile file(options->output);
    const auto size = static_cast<qint64>(prepared.image.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(prepared.image.data()), size) != size ||
        !file.commit()) {
        std::fprintf(err, "qv7ctl: cannot write %s: %s\n", qUtf8Printable(options->output),
                     qUtf8Printable(file.errorString()));
        return 1;
    }
    const double seconds = static_cast<double>(prepared.image.size() - qv7::kWavHeaderSize) /
                           qv7::kCardFormat.avgBytesPerSec;
    std::fprintf(out, "%s: %zu bytes, %.3f s of 48000 Hz mono 16-bit%s\n",
                 qUtf8Printable(options->output), prepared.image.size(), seconds,
                 prepared.truncated ? " (cut at the time limit)" : "");
    return 0;
}

#ifdef QV7CTL_HAS_SUBCOMMANDS
namespace qv7ctl {
namespace {

int RunPrepare(const CommandContext& context) {
    return RunPrepareCommand(context.args, context.out, context.err);
}

}  // namespace

const Subcommand kPrepareCommand = {
    "prepare",
    nullptr,
    kSynopsis,
    "write the card image of an MP3 or WAV file, as a load would send it",
    "Decodes MP3, cut after the frame that reaches the time limit (the KEY's: 10 s for A, 15 s\n"
    "for B to D; else 15 s; --limit overrides), or reads PCM WAV; mixes it down to mono,\n"
    "resamples it to 48000 Hz 16-bit (at most 15 s), scales it by the gain (100 unless --gain\n"
    "says) and writes the WAV image to OUT. Needs no card. Through qv7ctl, put \"--\" before\n"
    "the options of the subcommand.\n",
    RunPrepare};

}  // namespace qv7ctl
#endif
