/*
 * Walks a read position over PCM frames held in memory, turning each into a 16-bit stereo pair; a
 * short count from ReadStereo means the end was reached.
 */
#include "library/audio/WavPcmSource.h"

namespace qv7 {
namespace {

int16_t SampleAt(const uint8_t* p, uint16_t bits) {
    switch (bits) {
        case 8:
            // Samples of 8 bits are unsigned around 128: 0 gives -32768, 128 gives 0, 255 gives
            // 32512.
            return static_cast<int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8));
        default:
            return static_cast<int16_t>(p[2] | (p[3] << 8));  // the upper 16 of 32 bits
    }
}

}  // namespace

// Moving the QByteArray keeps its buffer, so `data` may point into it. The frame count rounds
// down, which drops a partial last frame; blockAlign must not be 0.
CWavPcmSource::CWavPcmSource(const uint8_t* data, const WavLayout& layout, QByteArray owned)
    : owned_(std::move(owned)),
      samples_(data + layout.dataOffset),
      layout_(layout),
      frameCount_(layout.dataSize / layout.format.blockAlign) {}

uint32_t CWavPcmSource::LengthMs() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(frameCount_) * 1000 /
                                 layout_.format.samplesPerSec);
}

std::size_t CWavPcmSource::ReadStereo(int16_t* out, std::size_t frames) {
    const WaveFormat& f = layout_.format;
    const std::size_t width = f.bitsPerSample / 8;
    std::size_t n = 0;
    for (; n < frames && position_ < frameCount_; ++n, ++position_) {
        const uint8_t* frame = samples_ + position_ * f.blockAlign;
        const int16_t left = SampleAt(frame, f.bitsPerSample);
        out[2 * n] = left;
        out[2 * n + 1] = f.channels == 2 ? SampleAt(frame + width, f.bitsPerSample) : left;
    }
    return n;
}

}  // namespace qv7
