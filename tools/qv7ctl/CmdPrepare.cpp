// qv7ctl prepare [OPTIONS] [KEY] FILE -o OUT.wav (or OUT.wav last, as before -o existed)
#include "CmdPrepare.h"

#include "HidDevice/DeviceCommands.h"
#include "LoadSources.h"
#include "common/RegularFile.h"
#include "loading/CardFormatConverter.h"
#include "loading/KeyLimits.h"
#include "loading/WaveFormat.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7ctl {
namespace {

// 1 to 4 for A to D (any case) or 1 to 4; 0 for anything else.
int ParseKey(const QString& text) {
    // Exactly one character is allowed, so "A1" or an empty word gives 0.
    if (text.size() != 1) {
        return 0;
    }
    // Either spelling leads to the same number: 'c' becomes 'C' and gives 3, as does '3'. A
    // character outside Latin-1 turns into 0 here and falls through both ranges.
    const char c = text[0].toUpper().toLatin1();
    if (c >= 'A' && c <= 'D') {
        return c - 'A' + 1;
    }
    if (c >= '1' && c <= '4') {
        return c - '0';
    }
    return 0;
}

// Six significant digits without trailing zeros: 76 gives "76 %" and 37.5 gives "37.5 %".
QString Percent(double value) {
    return QString::number(value, 'g', 6) + QStringLiteral(" %");
}

// An explicit --limit wins over the key's own limit. Key 0, the value for no key, is not passed to
// KeyTimeLimit and gets the card's limit instead.
int TimeLimit(const KeyImageRequest& request) {
    return request.limitSeconds.value_or(request.key ? qv7::KeyTimeLimit(request.key)
                                                     : qv7::kCardSecondsLimit);
}

// Writes `bytes` to `path` whole or not at all: into a new file beside it, renamed over it once
// complete, so that neither a reader nor a failure half-way ever sees part of an image, and an
// existing file keeps its permissions. There is no fsync: it guards only against a crash of the
// whole system in the seconds after the write, when the input is still there to prepare it again,
// and it costs more than the preparation itself (sox, cp and the like do not sync either).
bool WriteFileWhole(const QString& path, const std::vector<uint8_t>& bytes, QString* why) {
    if (!qv7::IsReplaceableFile(path, why)) {
        return false;
    }
    // Through a link the file it leads to is replaced, not the link.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.canonicalFilePath() : path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    QByteArray temp;
    int fd = -1;
    // O_EXCL makes open fail with EEXIST when the name is taken, so no other file is overwritten,
    // and the next attempt changes the last number of the name. Another error would only repeat
    // itself and ends the loop. The new file lies beside the target because rename works only
    // within one file system.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp =
            target + ".part-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(attempt);
        // 0666 less the umask, as for any new file of the user's.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    // Also reached when all 100 names were taken; errno then is still that of the last open.
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    // The permissions are copied before any data is written, and the mask drops the file type bits
    // from st_mode. A target that did not exist keeps the mode that open gave it.
    bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    while (ok && left > 0) {
        // write may take fewer bytes than asked for, so the loop moves on by what was taken until
        // nothing is left. An interrupted call took nothing and is repeated.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 counts as a failure too; otherwise the loop could go round for ever
        // without progress.
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // close stands first so that it runs even after a failure, where && would skip it and leak the
    // descriptor. Its own result matters as well, since some file systems report a failed write
    // only here.
    ok = ::close(fd) == 0 && ok;
    // The target changes only at this step, and only when everything before it succeeded.
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temp.constData());
    }
    return ok;
}

}  // namespace

// Options and words may be mixed in any order, and an option given twice keeps its last value. The
// request is filled along the way, so it is complete only when kExitOk comes back.
int ParseKeyImageRequest(const CommandContext& context, const Subcommand& command, bool namesOutput,
                         KeyImageRequest* request) {
    const QStringList& args = context.args;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" counts as a word, and so does everything after "--". That is how a file whose
        // name begins with a dash can be given.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg.size() == 1) {
            words << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--name=value" or "--name value".
        const qsizetype equals = arg.startsWith(QLatin1String("--")) ? arg.indexOf('=') : -1;
        // "--volume=50" splits into "--volume" and "50". Only options with two dashes are split,
        // so "-o=x" stays whole and is reported as unknown.
        const QString name = equals < 0 ? arg : arg.left(equals);
        std::optional<QString> value;
        // The second form moves `i` on, so that the main loop does not read the value again as a
        // word; it must therefore run only once for an option. The next argument is taken even
        // when it begins with a dash: "--volume -5" reads -5 and fails the range check.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (equals >= 0) {
                return arg.mid(equals + 1);
            }
            return i + 1 < args.size() ? std::optional<QString>(args[++i]) : std::nullopt;
        };
        if (name == QLatin1String("--volume")) {
            value = takeValue();
            bool ok = false;
            const double percent = value ? value->toDouble(&ok) : 0;
            // Written as a negated range so that NaN is refused too, as any comparison with it is
            // false.
            if (!ok || !(percent >= 0 && percent <= 100)) {
                return UsageError(context, command,
                                  QStringLiteral("%1 takes a percent from 0 to 100").arg(name));
            }
            request->volume = percent;
        } else if (name == QLatin1String("--limit")) {
            value = takeValue();
            bool ok = false;
            const int seconds = value ? value->toInt(&ok) : 0;
            if (!ok || seconds < 1 || seconds > 3600) {
                return UsageError(context, command,
                                  QStringLiteral("--limit takes whole seconds from 1 to 3600"));
            }
            request->limitSeconds = seconds;
        } else if (namesOutput &&
                   (name == QLatin1String("-o") || name == QLatin1String("--output"))) {
            value = takeValue();
            // "--output=" yields a value that is present but empty, so both cases have to be
            // tested.
            if (!value || value->isEmpty()) {
                return UsageError(context, command, QStringLiteral("%1 needs a file").arg(name));
            }
            request->output = *value;
        } else {
            return UsageError(context, command, QStringLiteral("unknown option %1").arg(arg));
        }
    }

    // load: KEY FILE. prepare: KEY FILE -o OUT.
    if (words.size() != 2) {
        // A third word is not taken as the output; for prepare it only earns a more helpful
        // message.
        return UsageError(context, command,
                          namesOutput && words.size() == 3
                              ? QStringLiteral("name the output with -o OUT.wav")
                              : QStringLiteral("needs a key and a file"));
    }
    if (namesOutput && request->output.isEmpty()) {
        return UsageError(context, command, QStringLiteral("name the output with -o OUT.wav"));
    }
    request->key = ParseKey(words[0]);
    if (request->key == 0) {
        return UsageError(
            context, command,
            QStringLiteral("the key is A, B, C or D (or 1 to 4), not \"%1\"").arg(words[0]));
    }
    request->source = words[1];
    // Canonical paths resolve links and "..", so the same file is recognised under two spellings.
    // The path of a file that does not exist is empty, so a built-in effect's name and a new
    // output would compare equal; the test for existence keeps that pair from being refused.
    if (namesOutput &&
        QFileInfo(request->output).canonicalFilePath() ==
            QFileInfo(request->source).canonicalFilePath() &&
        QFileInfo::exists(request->source)) {
        return UsageError(context, command, QStringLiteral("the output would replace the input"));
    }
    return kExitOk;
}

// Works in three steps: find the source, settle the gain, build the image. load and prepare both
// go through here, which keeps their images the same for the same options. `sources` may be null;
// then there are no built-in effects and no settings.
int MakeKeyImage(const CommandContext& context, const KeyImageRequest& request, KeyImage* made) {
    const LoadSources* sources = context.sources;
    // A resource name has neither a folder nor an extension; anything else is a file.
    const bool couldBeEffect =
        !request.source.contains(QLatin1Char('/')) && !request.source.contains(QLatin1Char('.'));
    std::optional<std::span<const uint8_t>> effect;
    if (sources && couldBeEffect) {
        // No value means that the name is not an effect. A value with an empty span means a known
        // effect without audio, which is an error of its own below.
        effect = sources->findEffect(request.source);
    }
    qv7::AudioFileKind kind = qv7::AudioFileKind::Mp3;
    if (effect) {
        if (effect->empty()) {
            return Fail(context,
                        QStringLiteral("the built-in effect %1 has no audio").arg(request.source));
        }
    } else if (sources && couldBeEffect && !QFileInfo::exists(request.source)) {
        // Neither lookup found the name, so the message mentions both. A built-in effect comes
        // before a file of the same name, since the effect was tested first.
        return Fail(context, QStringLiteral("cannot read %1: there is no such file or built-in "
                                            "effect")
                                 .arg(request.source));
    } else if (QString why; !qv7::ProbeAudioFile(request.source, &kind, &why)) {
        return Fail(context, why);
    }

    // The optional is tested and not its number, so "--volume 0" is a gain of 0 and does not fall
    // back to the settings.
    if (request.volume) {
        made->gainPercent = *request.volume;
        made->gainSource = QStringLiteral("--volume");
    } else if (!sources) {
        made->gainPercent = 100;
        made->gainSource = QStringLiteral("no settings");
    } else if (!sources->loadingGain(request.source, &made->gainPercent, &made->gainSource)) {
        // When loadingGain fails, gainSource holds the reason instead of the origin of the gain.
        return Fail(
            context,
            QStringLiteral("%1; give --volume PERCENT to do without it").arg(made->gainSource));
    }

    if (effect) {
        // Built-in effects are sent whole, whatever the key's time limit.
        made->card = qv7::BuiltInCardImage(*effect, made->gainPercent);
    } else {
        made->card =
            qv7::PrepareCardImage(request.source, kind, TimeLimit(request), made->gainPercent);
    }
    // Both ways of building report failure through an empty image, with the text in `error`.
    if (made->card.image.empty()) {
        return Fail(context, made->card.error);
    }
    return kExitOk;
}

// Returns the tail of a result line, hence the leading comma, such as ", at 50 % (--volume), cut
// to the first 10 s". Expects the gain and image that MakeKeyImage filled in.
QString DescribeKeyImage(const KeyImage& made, const KeyImageRequest& request) {
    QString text = QStringLiteral(", at %1 (%2)").arg(Percent(made.gainPercent), made.gainSource);
    if (made.card.truncated) {
        // The card's limit applies on top of the requested one, so the smaller of the two is
        // named: with a card limit of 15 s, "--limit 60" reads as 15.
        text += QStringLiteral(", cut to the first %1 s")
                    .arg(std::min(TimeLimit(request), qv7::kCardSecondsLimit));
    }
    if (made.card.image.size() > qv7::kMaxDownloadBytes) {
        text += QStringLiteral("; a download sends the first %1 of its %2 bytes")
                    .arg(qv7::kMaxDownloadBytes)
                    .arg(made.card.image.size());
    }
    return text;
}

namespace {

int RunPrepare(const CommandContext& context) {
    KeyImageRequest request;
    KeyImage made;
    if (const int status = ParseKeyImageRequest(context, kPrepareCommand, true, &request);
        status != kExitOk) {
        return status;
    }
    if (const int status = MakeKeyImage(context, request, &made); status != kExitOk) {
        return status;
    }
    const std::vector<uint8_t>& image = made.card.image;
    // The output is first touched here, so a failure in parsing or converting leaves an existing
    // file as it was.
    if (QString why; !WriteFileWhole(request.output, image, &why)) {
        return Fail(context, QStringLiteral("cannot write %1: %2").arg(request.output, why));
    }
    // The length comes from the sample data alone. At 48000 samples of 2 bytes a second, 960000
    // bytes after the header make 960000 / 96000 = 10 s. The subtraction is unsigned and needs an
    // image at least as long as the header.
    const double seconds =
        static_cast<double>(image.size() - qv7::kWavHeaderSize) / qv7::kCardFormat.avgBytesPerSec;
    std::fprintf(context.out, "%s: %zu bytes, %.3f s of 48000 Hz mono 16-bit%s\n",
                 qUtf8Printable(request.output), image.size(), seconds,
                 qUtf8Printable(DescribeKeyImage(made, request)));
    return kExitOk;
}

}  // namespace

const Subcommand kPrepareCommand = {
    "prepare",
    nullptr,
    "KEY FILE -o OUT.wav [--volume PERCENT] [--limit SECONDS]",
    "write the image a load of FILE into KEY would send, without a card",
    "Makes the card image exactly as \"qv7ctl load KEY FILE\" with the same options makes it,\n"
    "and writes it to OUT.wav (only once it is complete). FILE and the options are those of\n"
    "load (see qv7ctl help load). The image is a 48000 Hz mono 16-bit WAV file; of a longer\n"
    "image, a download sends the first 1,400,000 bytes. Needs no card.\n",
    RunPrepare,
    true};

}  // namespace qv7ctl

// Runs prepare without the command table. The arguments begin with the first word after the
// command's name. Only the arguments and the two streams are set; the rest of the context stays as
// CommandContext initialises it.
int RunPrepareCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    qv7ctl::CommandContext context;
    context.args = arguments;
    context.out = out;
    context.err = err;
    return qv7ctl::RunPrepare(context);
}
