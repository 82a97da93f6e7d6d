// A WAV, FLAC, Ogg Vorbis or Opus file (anything CSndfileInput opens) decoded while it plays.
#pragma once

#include "library/audio/PcmSource.h"
#include "loading/SndfileInput.h"

#include <memory>
#include <vector>

namespace qv7 {

class CSndfilePcmSource : public IPcmSource {
public:
    // `input` is open; the source reads it from here on.
    explicit CSndfilePcmSource(std::unique_ptr<CSndfileInput> input);

    uint32_t SampleRate() const override { return input_->SampleRate(); }
    uint32_t LengthMs() const override;
    int Channels() const override { return input_->Channels(); }
    std::size_t ReadStereo(int16_t* out, std::size_t frames) override;
    void Rewind() override;

private:
    std::unique_ptr<CSndfileInput> input_;
    std::vector<double> block_;
    std::vector<int16_t> pcm_;
};

}  // namespace qv7
