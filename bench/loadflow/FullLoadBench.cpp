// A full-size load into a key (1,400,000 bytes: the start and 43,750 blocks) through the load
// flow, the download worker and the device manager, against a virtual card that answers each
// report 1 ms after it came. The floor is 43,750 x 1 ms: what the download costs above it is the
// program's own (hand-overs between threads, the wait granularity, the progress messages on the
// event loop).
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/Transfer.h"
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "loadflow/LoadFlowSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int kLatencyMs = 1;
constexpr double kFloorSeconds = 43750 * kLatencyMs / 1000.0;

// One image just over the download's ceiling, so that exactly 1,400,000 bytes go out.
std::vector<uint8_t> FullSizeEffect() {
    const std::vector<int16_t> samples((qv7::kMaxDownloadBytes - 44) / 2 + 16, 1234);
    return qv7::test::CardWav(samples);
}

// A virtual card in memory (no traffic log on disk) answering 1 ms after each report.
struct SlowCard {
    SlowCard() {
        qv7::VirtualCardFaults faults;
        faults.latencyMs = kLatencyMs;
        card.SetFaults(faults);
        connected = manager.Connect(&card, &protocol);
    }
    ~SlowCard() { manager.Disconnect(); }

    qv7::CVirtualCard card;
    qv7::CParameterController protocol;
    qv7::CDeviceManager manager;
    bool connected = false;
};

void SetRatio(benchmark::State& state) {
    state.counters["floor_s"] = kFloorSeconds;
    // Elapsed time over the floor of every iteration.
    state.counters["ratio"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFloorSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole load: the flow scales the effect, starts the worker and follows its progress.
void BM_FullSizeLoad(benchmark::State& state) {
    const std::vector<uint8_t> effect = FullSizeEffect();
    SlowCard link;
    if (!link.connected) {
        state.SkipWithError("the virtual card did not connect");
        return;
    }
    qv7::LoadRequest request;
    request.key = 2;
    request.builtIn = true;
    request.resource = effect;
    request.volume = 76;
    for (auto _ : state) {
        const qv7::test::LoadOutcome outcome =
            qv7::test::RunLoad(link.manager, request, qv7::test::FixedMaster(51));
        if (outcome.message != qv7::LoadMessage::None || outcome.total != 1400000 ||
            outcome.progress.size() != 43750) {
            state.SkipWithError("the load did not go through whole");
            break;
        }
    }
    SetRatio(state);
}

// The download alone on this thread, with nobody to tell: what the flow adds is the difference.
void BM_DownloadOnly(benchmark::State& state) {
    const std::vector<uint8_t> effect = FullSizeEffect();
    SlowCard link;
    if (!link.connected) {
        state.SkipWithError("the virtual card did not connect");
        return;
    }
    qv7::TransferTask task;
    task.key = 2;
    task.data = effect.data();
    task.length = static_cast<uint32_t>(effect.size());
    for (auto _ : state) {
        if (qv7::RunTransfer(link.manager, task) != 0) {
            state.SkipWithError("the download failed");
            break;
        }
    }
    SetRatio(state);
}

BENCHMARK(BM_FullSizeLoad)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DownloadOnly)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the flow's signals cross threads through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
