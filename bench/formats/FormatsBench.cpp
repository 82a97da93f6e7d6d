// Custom effects from the user's files: how long a drop of 100 files onto the real board takes
// (probing, naming, one write of the settings, the page rebuilt), and how fast the loudness of
// an effect is measured, against ffmpeg's ebur128 filter (true peak on) on the same file.
// Offscreen; no sound server needed. See bench/README.md.
#include "library/audio/LoudnessMeter.h"
#include "loading/AudioFixtures.h"
#include "ui/PanelFixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

namespace qv7::test {
namespace {

// Borrowed from main, which sets it before the benchmarks run and owns the folder; the file
// helpers below depend on it.
QTemporaryDir* g_dir = nullptr;

// The static's initializer runs once, at the first call, and later calls reuse the folder. 50
// rounds of one WAV and one FLAC make the 100 files the benchmark expects, with numbers padded to
// two digits ("tone 07.wav").
QString DropFolder() {
    static const QString folder = [] {
        const QString path = g_dir->path() + QStringLiteral("/drop");
        QDir().mkpath(path);
        for (int i = 0; i < 50; ++i) {
            WriteBytes(path + QStringLiteral("/tone %1.wav").arg(i, 2, 10, QLatin1Char('0')),
                       ToneWav(MakePcmFormat(2, 44100, 16), 1, 300 + 10 * i));
            MakeAudioFile(QDir(path),
                          QStringLiteral("drum %1.flac").arg(i, 2, 10, QLatin1Char('0')),
                          MakePcmFormat(1, 48000, 16), 1, {}, 500 + 10 * i);
        }
        return path;
    }();
    return folder;
}

// A minute of stereo 44.1 kHz audio, the length of a long jingle.
QString MinuteFile(const char* name) {
    // The file is made at first use and found again afterwards, so both loudness benchmarks read
    // the same one.
    const QString path = g_dir->path() + u'/' + QString::fromLatin1(name);
    if (!QFileInfo::exists(path)) {
        MakeAudioFile(QDir(g_dir->path()), QString::fromLatin1(name), MakePcmFormat(2, 44100, 16),
                      60, {}, 997, 0.3);
    }
    return path;
}

// The board and its context are set up once, outside the timed loop; an iteration times only the
// AddDroppedFiles call on the whole folder.
void BM_Drop100Files(benchmark::State& state) {
    const QString folder = DropFolder();
    QTemporaryDir data;
    // Set before the context and the board are built, so the data location already points at the
    // temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    ModuleInstance module;
    auto context = std::make_unique<CAppContext>();
    context->moduleInstance = &module;
    context->settings.LoadSettings(context->dataFolder, &module);
    context->settings.player = std::make_unique<SilentPlayer>();
    RecordingHotKeys desktop;
    CHotKeys hotkeys(context->settings, desktop);
    ScriptedUi ui;
    CUIEventHandler handler(QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH"));
    handler.SetUi(&ui);
    PanelHost host(QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH"), handler, *context, hotkeys);
    host.Create();
    host.ShowWindow(sw::kShowNormal);
    for (auto _ : state) {
        const DropReport report = handler.AddDroppedFiles({folder});
        // The check and the emptying of the list stay outside the measurement. Removing entry 0
        // until none is left gives the next iteration an empty list to start from.
        state.PauseTiming();
        if (report.added != 100) {
            state.SkipWithError("not every file was added");
            break;
        }
        while (!context->settings.CustomList().empty()) {
            context->settings.RemoveCustomEffect(0);
        }
        state.ResumeTiming();
    }
    handler.Shutdown();
    host.DestroyWindow();
}
// The count is fixed because the untimed clean-up also costs time, which a count chosen by the
// library would not allow for.
BENCHMARK(BM_Drop100Files)->Unit(benchmark::kMillisecond)->Iterations(10);

// Argument 0 picks the WAV and 1 the FLAC. The file is prepared before the loop, so making it is
// not timed. The counter shows the last iteration's loudness, to be held against ffmpeg's figure
// for the same argument.
void BM_LoudnessOurs(benchmark::State& state) {
    const QString path = MinuteFile(state.range(0) ? "minute.flac" : "minute.wav");
    double lufs = 0;
    for (auto _ : state) {
        const std::optional<Loudness> loudness = MeasureLoudness(path);
        if (!loudness) {
            state.SkipWithError("no loudness");
            break;
        }
        lufs = loudness->integratedLufs;
    }
    state.counters["LUFS"] = lufs;
}
BENCHMARK(BM_LoudnessOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The time covers starting the process as well as decoding and measuring. ffmpeg's work is done in
// the child, so it shows in the wall time and not in this thread's CPU time.
void BM_LoudnessFfmpeg(benchmark::State& state) {
    const QString path = MinuteFile(state.range(0) ? "minute.flac" : "minute.wav");
    double lufs = 0;
    for (auto _ : state) {
        QProcess ffmpeg;
        // ffmpeg writes the filter's report to stderr; merging the channels lets readAll return
        // it.
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostats", "-hide_banner", "-i", path, "-af",
                                                "ebur128=peak=true", "-f", "null", "-"});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        const QString out = QString::fromUtf8(ffmpeg.readAll());
        // The summary's figure comes last, after the running ones of every frame.
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("I:\\s+(-?[0-9.]+) LUFS")).globalMatch(out);
        // Each match overwrites the one before, which leaves the summary's.
        while (it.hasNext()) {
            lufs = it.next().captured(1).toDouble();
        }
    }
    state.counters["LUFS"] = lufs;
}
BENCHMARK(BM_LoudnessFfmpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qv7::test

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so it has to be chosen before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qv7::test::g_dir = &dir;
    // Held in a variable to live through all the benchmarks; being declared after `dir`, it is
    // destroyed before the folder is removed.
    const auto toolkit = qv7::test::MakeToolkit(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
