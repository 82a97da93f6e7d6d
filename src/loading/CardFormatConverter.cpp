#include "loading/CardFormatConverter.h"

#include "common/Log.h"
#include "loading/WavParser.h"
#include "loading/WaveFile.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace qv7 {
namespace {

float SampleAt(const uint8_t* p, uint16_t bits) {
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        default: {
            const auto v = static_cast<int32_t>(
                static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
    }
}

// One mono value per frame, -1.0 .. 1.0: the mean of the channels.
std::vector<float> MixDownToMono(const WaveFormat& format, const uint8_t* samples,
                                 std::size_t frames) {
    std::vector<float> mono(frames);
    const std::size_t width = format.bitsPerSample / 8;
    for (std::size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = samples + i * format.blockAlign;
        float sum = SampleAt(frame, format.bitsPerSample);
        if (format.channels == 2) {
            sum = (sum + SampleAt(frame + width, format.bitsPerSample)) * 0.5f;
        }
        mono[i] = sum;
    }
    return mono;
}

void StoreInt16(std::vector<uint8_t>& out, std::size_t index, int value) {
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(value, -32768, 32767)));
    out[2 * index] = static_cast<uint8_t>(v);
    out[2 * index + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::vector<uint8_t> ConvertSamplesToCardFormat(const WaveFormat& format, const uint8_t* samples,
                                                std::size_t size) {
    const bool supported =
        format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
        (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 32) &&
        format.samplesPerSec >= kMinSampleRate && format.samplesPerSec <= kMaxSampleRate &&
        format.blockAlign == format.channels * format.bitsPerSample / 8;
    if (!supported) {
        VQ_LOG("unsupported source format: tag %u, %u channels, %u bits, %u Hz", format.formatTag,
               format.channels, format.bitsPerSample, format.samplesPerSec);
        return {};
    }
    const uint64_t limit =
        static_cast<uint64_t>(kCardSecondsLimit) * format.samplesPerSec * format.blockAlign;
    const std::size_t used = static_cast<std::size_t>(std::min<uint64_t>(size, limit));
    const std::size_t frames = used / format.blockAlign;
    if (frames == 0) {
        return {};
    }
    if (format == kCardFormat) {
        return std::vector<uint8_t>(samples, samples + frames * 2);
    }
    const std::vector<float> mono = MixDownToMono(format, samples, frames);
    if (format.samplesPerSec == kCardFormat.samplesPerSec) {
        std::vector<uint8_t> out(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            StoreInt16(out, i, static_cast<int>(std::lrint(mono[i] * 32768.0f)));
        }
        return out;
    }
    const double ratio = static_cast<double>(kCardFormat.samplesPerSec) / format.samplesPerSec;
    const std::size_t capacity = static_cast<std::size_t>(std::ceil(frames * ratio)) + 16;
    std::vector<uint8_t> out(capacity * 2);
    // No dither: the same source always gives the same image.
    soxr_io_spec_t ioSpec = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    ioSpec.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(format.samplesPerSec, kCardFormat.samplesPerSec, 1, mono.data(), frames,
                     nullptr, out.data(), capacity, &done, &ioSpec, &quality, nullptr);
    if (error) {
        VQ_LOG("resampling from %u Hz failed: %s", format.samplesPerSec, error);
        return {};
    }
    out.resize(done * 2);
    return out;
}

std::vector<uint8_t> ConvertToCardFormat(const QString& path) {
    CWaveFile file;
    if (!file.Open(path)) {
        return {};
    }
    const std::vector<uint8_t> samples =
        ConvertSamplesToCardFormat(file.Format(), file.Samples(), file.DataSize());
    file.Close();
    if (samples.empty()) {
        return {};
    }
    return BuildWavImage(kCardFormat, samples.data(), samples.size());
}

}  // namespace qv7
