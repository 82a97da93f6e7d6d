// Saving and loading a settings file that holds 1000 custom effects (the most that have an id).
#include "library/AppConfig.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A data folder whose settings file lists `count` custom effects, each with an existing file.
class LargeSettings {
public:
    explicit LargeSettings(int count) {
        QString diy = QString("[DIY]\r\ncount=%1\r\n").arg(count);
        QString paths = "[DIYPath]\r\n";
        for (int i = 0; i < count; ++i) {
            const QString media = dir_.path() + QString("/Music/effect number %1.mp3").arg(i);
            if (i == 0) {
                QDir().mkpath(dir_.path() + "/Music");
            }
            QFile(media).open(QIODevice::WriteOnly);
            qv7::EffectRecord record =
                qv7::MakeEffectRecord(qv7::kEffectCustom, QString("Effect %1").arg(i), media);
            uint8_t bytes[54] = {1};
            for (int u = 0; u < qv7::kEffectNameUnits; ++u) {
                bytes[4 + 2 * u] = static_cast<uint8_t>(record.name[u] & 0xFF);
                bytes[5 + 2 * u] = static_cast<uint8_t>(record.name[u] >> 8);
            }
            diy += QString::number(i) + "=" + qv7::CProfileFile::EncodeStruct(bytes, 54) + "\r\n";
            paths += QString::number(i) + "=" + media + "\r\n";
        }
        QFile file(dir_.path() + "/qv2enconfig.ini");
        file.open(QIODevice::WriteOnly);
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = diy + paths + "[Config]\r\nVolume=76\r\n";
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        file.write(bytes);
    }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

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

}  // namespace

BENCHMARK_MAIN();
