// The system's output volume, which scales what is loaded into a key.
#pragma once

#include <string>

namespace qv7 {

// Percent 0..100 from a volume level (1.0 is 100 %): 1 + the whole part of level × 100, where
// 100 and above give 100 and 1 gives 0 (0.5 -> 51, 0.005 -> 0, 1.0 -> 100).
int MasterVolumePercent(double level);

struct MasterVolumeReading {
    bool ok = false;
    int percent = 0;    // valid when ok
    bool muted = false;  // valid when ok: the output is muted, whatever its volume
    std::string error;  // when not ok: the step that failed and why
};

// Reads the volume of the sound server's default output (PulseAudio or PipeWire) on a private
// connection. Blocks for at most `timeoutMs`; a server that does not answer in time is given up.
// Callable from any thread.
MasterVolumeReading ReadMasterVolume(int timeoutMs = 2000);

}  // namespace qv7
