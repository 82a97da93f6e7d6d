// Shared by the load-flow tests and the benchmark: a built-in effect image, and one load run to
// its end on a connected card.
#pragma once

#include "loading/LoadFlow.h"

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace qv7::test {

// A WAV image in the card's format whose samples are `samples`.
std::vector<uint8_t> CardWav(const std::vector<int16_t>& samples);
// The 16-bit samples after the 44-byte header of a WAV image.
std::vector<int16_t> SamplesOf(const QByteArray& wav);

struct LoadOutcome {
    bool started = false;
    bool finished = false;
    LoadMessage message = LoadMessage::None;
    std::vector<std::pair<LoadMessage, int>> notices;
    int total = -1;             // from progressRange
    std::vector<int> progress;  // every progressValue
};

// Runs one load with the event loop until `finished` (or, against a hang, two minutes).
// `onProgress` runs in the progress slot with the bytes sent so far.
LoadOutcome RunLoad(ICommDeviceMgmt& manager, const LoadRequest& request,
                    CLoadFlow::MasterVolumeReader readMaster,
                    const std::function<void(int sent)>& onProgress = {});

// The load of a built-in effect's image into key 1..4 at the settings' volume.
LoadRequest BuiltInRequest(const std::vector<uint8_t>& image, int key, int volume = 76);

// A reader that reports `percent` without asking the sound server.
CLoadFlow::MasterVolumeReader FixedMaster(int percent);

}  // namespace qv7::test
