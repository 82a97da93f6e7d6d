// Saving and loading a settings file that holds 1000 custom effects (the most that have an id),
// and one rename in a list of 10,000.
#include "LargeSettings.h"
#include "library/AppConfig.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace {

using qv7bench::LargeSettings;

void BM_SaveAll1000(benchmark::State& state) {
    LargeSettings settings(1000);
    qv7::CAppConfig config;
    config.LoadSettings(settings.Folder(), nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.SaveAll());
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(config.SettingsPath()).size());
}
BENCHMARK(BM_SaveAll1000)->Unit(benchmark::kMillisecond);

void BM_LoadSettings1000(benchmark::State& state) {
    LargeSettings settings(1000);
    for (auto _ : state) {
        qv7::CAppConfig config;
        config.LoadSettings(settings.Folder(), nullptr);
        benchmark::DoNotOptimize(config.CustomList().size());
    }
}
BENCHMARK(BM_LoadSettings1000)->Unit(benchmark::kMillisecond);

void BM_SetVolume1000(benchmark::State& state) {
    LargeSettings settings(1000);
    qv7::CAppConfig config;
    config.LoadSettings(settings.Folder(), nullptr);
    int volume = 0;
    for (auto _ : state) {
        config.SetVolume(volume++ % 101);
    }
}
BENCHMARK(BM_SetVolume1000)->Unit(benchmark::kMillisecond);

// What a rename in the custom tab costs the settings: the list rewritten, the file put on disk.
void BM_RenameOne10000(benchmark::State& state) {
    LargeSettings settings(10000);
    qv7::CAppConfig config;
    config.LoadSettings(settings.Folder(), nullptr);
    int round = 0;
    for (auto _ : state) {
        config.RenameCustomEffect(5000, QStringLiteral("Renamed %1").arg(round++));
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(config.SettingsPath()).size());
}
BENCHMARK(BM_RenameOne10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
