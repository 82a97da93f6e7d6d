/*
 * Decodes blocks of doubles on demand, converts them to 16-bit PCM and spreads them over
 * interleaved stereo; the read position lives in the input.
 */
#include "library/audio/SndfilePcmSource.h"

#include <algorithm>
#include <limits>

namespace qv7 {

CSndfilePcmSource::CSndfilePcmSource(std::unique_ptr<CSndfileInput> input)
    : input_(std::move(input)) {}

uint32_t CSndfilePcmSource::LengthMs() const {
    return static_cast<uint32_t>(
        std::min<uint64_t>(input_->LengthMs(), std::numeric_limits<uint32_t>::max()));
}

std::size_t CSndfilePcmSource::ReadStereo(int16_t* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(input_->Channels());
    // The file may end inside the request, so only the first `got` frames of the buffers count.
    block_.resize(frames * channels);
    pcm_.resize(frames * channels);
    const std::size_t got = input_->ReadFrames(block_.data(), frames);
    DoublesToPcm16(block_.data(), pcm_.data(), got * channels, 1.0);
    for (std::size_t i = 0; i < got; ++i) {
        out[2 * i] = pcm_[i * channels];
        // Any channel count but two puts channel 0 on both sides.
        out[2 * i + 1] = channels == 2 ? pcm_[i * channels + 1] : pcm_[i * channels];
    }
    return got;
}

void CSndfilePcmSource::Rewind() {
    input_->Rewind();
}

}  // namespace qv7
