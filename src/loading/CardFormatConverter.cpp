/*
 * Turns PCM of various rates, widths and channel counts into 16-bit mono at the card's rate. Start
 * checks the format and sizes the buffers; Add and Add16 take whole frames, mix them down block by
 * block into mono_, and pass them through the resampler, or through plain rounding when the rate
 * already matches. Results collect in image_ behind room kept for the header, which FinishImage
 * fills in after draining the resampler. Input already in card format goes to image_ directly. The
 * free functions at the end run the same stream in one go.
 */
#include "loading/CardFormatConverter.h"

#include "common/Log.h"
#include "loading/WavParser.h"
#include "loading/WaveFile.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace qv7 {
namespace {

// Source frames mixed down and resampled at a time: libsoxr runs faster on pieces that stay in
// the cache than on the whole audio at once, and gives the same samples.
constexpr std::size_t kBlockFrames = 4096;

// Reads one little-endian sample as a float. 8-bit samples are unsigned with silence at 128, so 0
// gives -1.0 and 255 gives about 0.992. The default case is 32 bits, as Start lets no other width
// through.
float SampleAt(const uint8_t* p, uint16_t bits) {
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            // The cast restores the sign: bytes 00 80 make 0x8000, that is -32768, or -1.0.
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        default: {
            const auto v = static_cast<int32_t>(
                static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
    }
}

// Offsets are in bytes: in 16-bit stereo, frame 3 of channel 1 starts at 3 * 4 + 1 * 2 = 14.
struct BytesIn {
    const uint8_t* samples;
    const WaveFormat& format;
    float At(std::size_t frame, std::size_t channel) const {
        return SampleAt(samples + frame * format.blockAlign + channel * (format.bitsPerSample / 8),
                        format.bitsPerSample);
    }
};

// Same At interface as BytesIn, so MixDownToMono serves both, but indexed by value: stereo frame
// 3, channel 1 is samples[7].
struct Pcm16In {
    const int16_t* samples;
    std::size_t channels;
    float At(std::size_t frame, std::size_t channel) const {
        return samples[frame * channels + channel] / 32768.0f;
    }
};

// One mono value per frame, -1.0 .. 1.0: the mean of the channels.
template <typename In>
void MixDownToMono(const In& in, int channels, std::size_t first, std::size_t count, float* mono) {
    for (std::size_t i = 0; i < count; ++i) {
        float sum = in.At(first + i, 0);
        if (channels == 2) {
            // Halving keeps two full-scale channels in range: 1.0 and 0.5 give 0.75.
            sum = (sum + in.At(first + i, 1)) * 0.5f;
        }
        mono[i] = sum;
    }
}

bool Resamples(const WaveFormat& format) {
    return format.samplesPerSec != kCardFormat.samplesPerSec;
}

// Room for every output sample of `frames` source frames, as the one run of old had it.
uint64_t OutputCapacity(const WaveFormat& format, uint64_t frames) {
    if (!Resamples(format)) {
        return frames;
    }
    // For 4096 frames at 44100 Hz and a 48000 Hz card rate: 4458.2 rounds up to 4459, plus 16
    // makes 4475.
    const double ratio = static_cast<double>(kCardFormat.samplesPerSec) / format.samplesPerSec;
    return static_cast<uint64_t>(std::ceil(static_cast<double>(frames) * ratio)) + 16;
}

}  // namespace

// Covers a stream dropped before FinishImage, which otherwise frees the resampler.
CCardFormatStream::~CCardFormatStream() {
    if (resampler_) {
        soxr_delete(resampler_);
    }
}

bool CCardFormatStream::Start(const WaveFormat& format) {
    if (resampler_) {
        soxr_delete(resampler_);
        resampler_ = nullptr;
    }
    started_ = failed_ = false;
    frames_ = 0;
    partial_.clear();
    image_.clear();
    // The blockAlign test rules out padded frames, which BytesIn could not address, and a zero
    // that Add would divide by.
    const bool supported =
        format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
        (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 32) &&
        format.samplesPerSec >= kMinSampleRate && format.samplesPerSec <= kMaxSampleRate &&
        format.blockAlign == format.channels * format.bitsPerSample / 8;
    if (!supported) {
        VQ_LOG("unsupported source format: tag %u, %u channels, %u bits, %u Hz", format.formatTag,
               format.channels, format.bitsPerSample, format.samplesPerSec);
        return false;
    }
    format_ = format;
    // At 44100 Hz this is 15 * 44100 = 661500 frames.
    limitFrames_ = static_cast<uint64_t>(kCardSecondsLimit) * format.samplesPerSec;
    if (Resamples(format)) {
        // No dither: the same source always gives the same image.
        soxr_io_spec_t ioSpec = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
        ioSpec.flags |= SOXR_NO_DITHER;
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        resampler_ = soxr_create(format.samplesPerSec, kCardFormat.samplesPerSec, 1, &error,
                                 &ioSpec, &quality, nullptr);
        // Returning here leaves started_ false, so Add and FinishImage do nothing.
        if (error || !resampler_) {
            VQ_LOG("cannot make a resampler from %u Hz: %s", format.samplesPerSec,
                   error ? error : "no reason given");
            return false;
        }
        // A matter of speed, not correctness: if the output does not fit, TakeMono goes round
        // again.
        block_.resize(OutputCapacity(format, kBlockFrames) + 64);
    } else {
        block_.resize(kBlockFrames);
    }
    mono_.resize(kBlockFrames);
    // Only what is written is touched: the reserve costs no memory beyond it.
    image_.reserve(kWavHeaderSize + 2 * OutputCapacity(format, limitFrames_));
    // The header needs the final data size, so its place is only held for now.
    image_.resize(kWavHeaderSize);
    started_ = true;
    return true;
}

void CCardFormatStream::Add(const uint8_t* samples, std::size_t size) {
    if (!started_ || failed_ || Full()) {
        return;
    }
    const std::size_t align = format_.blockAlign;
    // Completes the frame cut by the previous call before taking more. With 4-byte frames, a
    // 10-byte piece gives two frames and leaves 2 bytes; the next call's first 2 bytes finish the
    // third.
    if (!partial_.empty()) {
        const std::size_t take = std::min(align - partial_.size(), size);
        partial_.insert(partial_.end(), samples, samples + take);
        samples += take;
        size -= take;
        // The piece was too short to complete the frame; wait for the next one.
        if (partial_.size() < align) {
            return;
        }
        TakeFrames(partial_.data(), 1);
        partial_.clear();
    }
    const std::size_t frames = size / align;
    TakeFrames(samples, frames);
    partial_.assign(samples + frames * align, samples + size);
}

void CCardFormatStream::Add16(const int16_t* samples, std::size_t count) {
    // partial_ is not looked at here, so change over from Add only at a frame boundary.
    if (!started_ || failed_ || Full() || format_.bitsPerSample != 16) {
        return;
    }
    const std::size_t channels = format_.channels;
    const auto frames =
        static_cast<std::size_t>(std::min<uint64_t>(count / channels, limitFrames_ - frames_));
    frames_ += frames;
    if (format_ == kCardFormat) {
        // Append rather than a byte copy, because these values are in host order and the image is
        // little-endian.
        Append(samples, frames);
        return;
    }
    const Pcm16In in{samples, channels};
    for (std::size_t done = 0; done < frames && !failed_;) {
        const std::size_t n = std::min(kBlockFrames, frames - done);
        MixDownToMono(in, format_.channels, done, n, mono_.data());
        TakeMono(n);
        done += n;
    }
}

void CCardFormatStream::TakeFrames(const uint8_t* samples, std::size_t count) {
    // frames_ never passes limitFrames_, so the subtraction cannot wrap. With 1500 frames to go, a
    // piece of 4096 gives 1500 and the rest is dropped.
    const auto frames = static_cast<std::size_t>(std::min<uint64_t>(count, limitFrames_ - frames_));
    frames_ += frames;
    if (format_ == kCardFormat) {
        image_.insert(image_.end(), samples, samples + frames * 2);
        return;
    }
    const BytesIn in{samples, format_};
    // mono_ holds kBlockFrames values, so longer input goes through in slices.
    for (std::size_t done = 0; done < frames && !failed_;) {
        const std::size_t n = std::min(kBlockFrames, frames - done);
        MixDownToMono(in, format_.channels, done, n, mono_.data());
        TakeMono(n);
        done += n;
    }
}

void CCardFormatStream::TakeMono(std::size_t count) {
    if (!resampler_) {
        for (std::size_t i = 0; i < count; ++i) {
            // 16-bit values survive the trip through float exactly. The clamp is for full scale:
            // 1.0 becomes 32768, which int16_t cannot hold, and is stored as 32767.
            block_[i] = static_cast<int16_t>(
                std::clamp(static_cast<int>(std::lrint(mono_[i] * 32768.0f)), -32768, 32767));
        }
        Append(block_.data(), count);
        return;
    }
    const float* in = mono_.data();
    std::size_t left = count;
    // The resampler may take part of the input, or fill block_ before it has given everything, so
    // both counts steer the loop.
    for (;;) {
        std::size_t used = 0, made = 0;
        const soxr_error_t error =
            soxr_process(resampler_, in, left, &used, block_.data(), block_.size(), &made);
        // Input left but nothing taken or made would loop forever, so it counts as a failure.
        if (error || (used == 0 && made == 0 && left > 0)) {
            VQ_LOG("resampling from %u Hz failed: %s", format_.samplesPerSec,
                   error ? error : "the resampler took nothing");
            failed_ = true;
            return;
        }
        Append(block_.data(), made);
        in += used;
        left -= used;
        // A full block_ may mean more output is waiting, so stop only after a call that left room.
        if (left == 0 && made < block_.size()) {
            return;
        }
    }
}

// Writes the low byte first, as WAV needs, whatever the host's order: -2 becomes FE FF.
void CCardFormatStream::Append(const int16_t* samples, std::size_t count) {
    const std::size_t at = image_.size();
    image_.resize(at + 2 * count);
    uint8_t* p = image_.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint16_t>(samples[i]);
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    }
}

std::vector<uint8_t> CCardFormatStream::FinishImage() {
    if (!started_) {
        return {};
    }
    // A second finish returns empty and Add takes nothing until the next Start.
    started_ = false;
    if (resampler_ && !failed_ && frames_ > 0) {
        for (;;) {
            std::size_t made = 0;
            // Null input tells libsoxr the source has ended. It then hands out the tail its filter
            // held back, over as many calls as needed, until one makes nothing.
            const soxr_error_t error =
                soxr_process(resampler_, nullptr, 0, nullptr, block_.data(), block_.size(), &made);
            if (error) {
                VQ_LOG("resampling from %u Hz failed: %s", format_.samplesPerSec, error);
                failed_ = true;
                break;
            }
            if (made == 0) {
                break;
            }
            Append(block_.data(), made);
        }
    }
    if (resampler_) {
        soxr_delete(resampler_);
        resampler_ = nullptr;
    }
    // After a failure the samples made so far are withheld, not returned as a shortened sound.
    if (failed_ || frames_ == 0) {
        return {};
    }
    // No more than the one run of old had room for.
    const std::size_t most = kWavHeaderSize + 2 * OutputCapacity(format_, frames_);
    if (image_.size() > most) {
        image_.resize(most);
    }
    const std::size_t bytes = image_.size() - kWavHeaderSize;
    // The RIFF size field holds the data size plus 36 and has 32 bits.
    if (bytes > UINT32_MAX - 36) {
        return {};
    }
    WriteWavHeader(image_.data(), kCardFormat, static_cast<uint32_t>(bytes));
    // Moves the buffer out instead of copying it; Start clears image_ before it is used again.
    return std::move(image_);
}

std::vector<uint8_t> CCardFormatStream::FinishSamples() {
    std::vector<uint8_t> image = FinishImage();
    if (image.empty()) {
        return {};
    }
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kWavHeaderSize));
    return image;
}

std::vector<uint8_t> ConvertSamplesToCardFormat(const WaveFormat& format, const uint8_t* samples,
                                                std::size_t size) {
    CCardFormatStream stream;
    if (!stream.Start(format)) {
        return {};
    }
    stream.Add(samples, size);
    return stream.FinishSamples();
}

std::vector<uint8_t> ConvertToCardFormat(const QString& path) {
    CWaveFile file;
    if (!file.Open(path)) {
        return {};
    }
    CCardFormatStream stream;
    if (!stream.Start(file.Format())) {
        return {};
    }
    stream.Add(file.Samples(), file.DataSize());
    // Add has copied or converted what it needs, so the file may close before the tail is drained.
    file.Close();
    return stream.FinishImage();
}

}  // namespace qv7
