// The program's own cost of one request and reply through SendAndReceive: a card in memory that
// answers at once, so that what is measured is the manager (checksum, write, hand-over to the
// receive thread, reply check), not USB.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/VirtualCard/VirtualCard.h"

namespace {

void BM_SendAndReceive(benchmark::State& state) {
    qv7::CVirtualCard card;  // no state folder: no files, answers at once
    qv7::CParameterController protocol;
    qv7::CDeviceManager manager;
    if (!manager.Connect(&card, &protocol)) {
        state.SkipWithError("the virtual card did not connect");
        return;
    }
    // A download block, as 43,750 of them make the largest download.
    qv7::DeviceReport start = qv7::BuildDownloadStart(1, 32u * 65535u);
    qv7::DeviceReport reply;
    if (!manager.SendAndReceive(start, reply, 1, 1000)) {
        state.SkipWithError("the start was refused");
        return;
    }
    qv7::DeviceReport block;
    block[0] = qv7::CMD_DOWNLOAD_DATA;
    uint16_t counter = 0;
    for (auto _ : state) {
        block.PutU16(1, counter++);
        if (!manager.SendAndReceive(block, reply, qv7::kBlockTries, qv7::kBlockTimeoutMs)) {
            state.SkipWithError("a block was refused");
            break;
        }
        if (counter == 65535) {
            state.PauseTiming();
            start = qv7::BuildDownloadStart(1, 32u * 65535u);
            manager.SendAndReceive(start, reply, 1, 1000);
            counter = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    manager.Disconnect();
}
BENCHMARK(BM_SendAndReceive)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
