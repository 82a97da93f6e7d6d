// A stream of PCM audio that the player pulls as it plays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7 {

class IPcmSource {
public:
    virtual ~IPcmSource() = default;

    virtual uint32_t SampleRate() const = 0;
    // Total length, known when the source is made.
    virtual uint32_t LengthMs() const = 0;
    // 1 or 2: the channels behind the stereo frames (a mono source gives both the same).
    virtual int Channels() const = 0;
    // Fills `out` with up to `frames` interleaved stereo 16-bit frames (mono is doubled) and
    // returns how many; fewer only at the end of the stream.
    virtual std::size_t ReadStereo(int16_t* out, std::size_t frames) = 0;
    // Back to the first sample.
    virtual void Rewind() = 0;
};

}  // namespace qv7
