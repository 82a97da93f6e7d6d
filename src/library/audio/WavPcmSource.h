// PCM samples of a WAV image in memory (8, 16 or 32 bits, 1 or 2 channels).
#pragma once

#include "library/audio/PcmSource.h"
#include "loading/WavParser.h"

#include <QByteArray>

namespace qv7 {

class CWavPcmSource : public IPcmSource {
public:
    // `data` stays valid for the life of the source, unless `owned` holds it (then it points into
    // `owned`, which the source keeps).
    CWavPcmSource(const uint8_t* data, const WavLayout& layout, QByteArray owned = {});

    uint32_t SampleRate() const override { return layout_.format.samplesPerSec; }
    uint32_t LengthMs() const override;
    int Channels() const override { return layout_.format.channels; }
    std::size_t ReadStereo(int16_t* out, std::size_t frames) override;
    void Rewind() override { position_ = 0; }

private:
    QByteArray owned_;
    const uint8_t* samples_;
    WavLayout layout_;
    std::size_t frameCount_;
    std::size_t position_ = 0;  // in frames
};

}  // namespace qv7
