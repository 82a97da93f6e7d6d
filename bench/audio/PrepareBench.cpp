// qv7ctl prepare against sox on the same job: a 20-second 44.1 kHz stereo MP3 decoded,
// mixed down to mono and resampled to 48 kHz 16-bit. Both run as processes, both keep the first
// 15 seconds (what a key holds), both resample with libsoxr at high quality.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_mp3;
double g_seconds[2] = {0, 0};  // mean wall time per run: prepare, sox

bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void Time(benchmark::State& state, int which, const QString& program,
          const QStringList& arguments) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run(program, arguments)) {
            state.SkipWithError("the program failed");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_seconds[which] = total / static_cast<double>(state.iterations());
}

void BM_Qv7Prepare(benchmark::State& state) {
    // Key B keeps 15 seconds; --volume 100 leaves the level as sox leaves it, and reads neither
    // the settings nor the sound server, which sox does not ask either.
    Time(state, 0, QStringLiteral(QV7_PREPARE_TOOL),
         {QStringLiteral("prepare"), QStringLiteral("B"), g_mp3, QStringLiteral("-o"),
          QDir(g_dir->path()).filePath(QStringLiteral("qv7.wav")), QStringLiteral("--volume"),
          QStringLiteral("100")});
}

void BM_Sox(benchmark::State& state) {
    Time(state, 1, QStringLiteral("sox"),
         {g_mp3, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
          QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
          QDir(g_dir->path()).filePath(QStringLiteral("sox.wav")), QStringLiteral("trim"),
          QStringLiteral("0"), QStringLiteral("15")});
}

BENCHMARK(BM_Qv7Prepare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Sox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    g_dir = &dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    g_mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    if (!Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                     "20", "sine", "440", "sine", "660"}) ||
        !Run(QStringLiteral("lame"), {"--quiet", "-b", "192", wav, g_mp3})) {
        std::fprintf(stderr, "cannot make the MP3 (sox, lame)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_seconds[0] > 0 && g_seconds[1] > 0) {
        std::printf("qv7ctl prepare %.1f ms, sox %.1f ms: prepare takes %.2f of sox's time\n",
                    g_seconds[0] * 1000, g_seconds[1] * 1000, g_seconds[0] / g_seconds[1]);
    }
    return 0;
}
