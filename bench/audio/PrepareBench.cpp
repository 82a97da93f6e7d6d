// qv7ctl prepare against sox on the same job: a 20-second 44.1 kHz stereo MP3 decoded,
// mixed down to mono and resampled to 48 kHz 16-bit. Both run as processes, in turn, from this
// one process; both keep the first 15 seconds (what key B holds) and resample with libsoxr at
// high quality. Then the split of prepare's time: its process start and library loading (the
// same binary started with --help), in this process the image made as prepare makes it (the
// decoding on the helper threads with the conversion beside it), the rest being the image's write
// and the exit; and for reference each step alone: the decoding into memory, the conversion of
// its samples (mix-down and resampling).
//
//   bench_audio_prepare [TRIALS]   (default 21)
#include "BenchStats.h"

#include "common/RegularFile.h"
#include "loading/CardFormatConverter.h"
#include "loading/CardImage.h"
#include "loading/Mp3Input.h"
#include "loading/Mp3Segments.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using qv7bench::Median;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Wall time of one run, or a negative value when the program failed.
double Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const Clock::time_point start = Clock::now();
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? Ms(Clock::now() - start) : -1;
}

// The decoding as prepare runs it (key B's 15 s, level kept, the frames shared out over the
// threads, into memory): its time; then the conversion of those samples, timed into
// `*convertMs`.
double DecodeOnce(const QString& mp3, double* convertMs) {
    const std::atomic<bool> never{false};
    const Clock::time_point start = Clock::now();
    qv7::CRegularFile source;
    if (!source.Open(mp3)) {
        return -1;
    }
    const std::optional<qv7::Mp3Pcm> pcm = qv7::DecodeMp3InSegments(
        source, qv7::Mp3AudioRange(source), 15, 1.0f, qv7::Mp3DecodeThreads(), never);
    const Clock::time_point end = Clock::now();
    if (!pcm || pcm->samples == 0) {
        return -1;
    }
    const Clock::time_point c0 = Clock::now();
    const bool ok =
        !qv7::ConvertSamplesToCardFormat(pcm->format, pcm->bytes.data(), pcm->bytes.size()).empty();
    *convertMs = Ms(Clock::now() - c0);
    return ok ? Ms(end - start) : -1;
}

// The image as prepare makes it, decoding and conversion overlapped: its time.
double PrepareOnce(const QString& mp3) {
    const Clock::time_point start = Clock::now();
    const qv7::CardImage card = qv7::PrepareCardImage(mp3, qv7::AudioFileKind::Mp3, 15, 100);
    const Clock::time_point end = Clock::now();
    return card.image.empty() ? -1 : Ms(end - start);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int trials = argc > 1 ? std::atoi(argv[1]) : 21;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    if (Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "20",
                                    "sine", "440", "sine", "660"}) < 0 ||
        Run(QStringLiteral("lame"), {"--quiet", "-b", "192", wav, mp3}) < 0) {
        std::fprintf(stderr, "cannot make the MP3 (sox, lame)\n");
        return 1;
    }
    const QString tool = QStringLiteral(QV7_PREPARE_TOOL);
    // Key B keeps 15 seconds; --volume 100 leaves the level as sox leaves it, and reads neither
    // the settings nor the sound server, which sox does not ask either.
    const QStringList prepare = {QStringLiteral("prepare"),
                                 QStringLiteral("B"),
                                 mp3,
                                 QStringLiteral("-o"),
                                 dir.filePath(QStringLiteral("qv7.wav")),
                                 QStringLiteral("--volume"),
                                 QStringLiteral("100")};
    const QStringList sox = {mp3,    "-r", "48000", "-c",
                             "1",    "-b", "16",    dir.filePath(QStringLiteral("sox.wav")),
                             "trim", "0",  "15"};
    std::vector<double> qv7, soxTimes, ratios, start, made, decode, convert;
    for (int t = 0; t < trials; ++t) {
        const double q = Run(tool, prepare);
        const double s = Run(QStringLiteral("sox"), sox);
        const double h = Run(tool, {QStringLiteral("--help")});
        const double m = PrepareOnce(mp3);
        double c = 0;
        const double d = DecodeOnce(mp3, &c);
        if (q < 0 || s < 0 || h < 0 || m < 0 || d < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        qv7.push_back(q);
        soxTimes.push_back(s);
        ratios.push_back(q / s);
        start.push_back(h);
        made.push_back(m);
        decode.push_back(d);
        convert.push_back(c);
    }
    const double q = Median(qv7);
    std::printf("%d trials, alternating; medians\n", trials);
    std::printf(
        "qv7ctl prepare %.1f ms, sox %.1f ms: prepare / sox %.2f (median of the trials' "
        "ratios; min %.2f, max %.2f)\n",
        q, Median(soxTimes), Median(ratios), qv7bench::Min(ratios), qv7bench::Max(ratios));
    const double rest = q - Median(start) - Median(made);
    std::printf(
        "split of prepare: process start and libraries %.1f ms, decode with mix-down + resample "
        "beside it %.1f ms, write and exit %.1f ms\n",
        Median(start), Median(made), rest);
    std::printf("each step alone: decode %.1f ms, mix-down + resample %.1f ms\n", Median(decode),
                Median(convert));
    return 0;
}
