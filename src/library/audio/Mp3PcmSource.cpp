/*
 * Pulls MP3 frames through libmad on demand and hands them out as 16-bit stereo. ReadStereo
 * empties the last synthesized frame, then has DecodeNextFrame make another, which refills the
 * input when libmad runs dry; pending_ carries the unread rest of a frame from one call to the
 * next.
 */
#include "library/audio/Mp3PcmSource.h"

#include "loading/MadSample.h"

#include <algorithm>
#include <limits>

namespace qv7 {

// range_ is computed from bytes_, so bytes_ must stay declared before it.
CMp3PcmSource::CMp3PcmSource(std::unique_ptr<IByteSource> bytes, const Mp3StreamInfo& info)
    : bytes_(std::move(bytes)), range_(Mp3AudioRange(*bytes_)), info_(info) {
    // Rewind finishes the stream before starting it anew, so these init calls must come first.
    mad_stream_init(&stream_);
    mad_frame_init(&frame_);
    mad_synth_init(&synth_);
    Rewind();
}

CMp3PcmSource::~CMp3PcmSource() {
    mad_synth_finish(&synth_);
    mad_frame_finish(&frame_);
    mad_stream_finish(&stream_);
}

uint32_t CMp3PcmSource::LengthMs() const {
    return static_cast<uint32_t>(
        std::min<uint64_t>(info_.lengthMs, std::numeric_limits<uint32_t>::max()));
}

void CMp3PcmSource::Rewind() {
    // A fresh stream: no bit reservoir of the old position may leak into the first frame.
    mad_stream_finish(&stream_);
    mad_stream_init(&stream_);
    mad_synth_mute(&synth_);
    mad_frame_mute(&frame_);
    input_.emplace(*bytes_, range_);
    ended_ = !input_->Feed(&stream_);
    pending_ = 0;
}

bool CMp3PcmSource::DecodeNextFrame() {
    while (!ended_) {
        if (mad_frame_decode(&frame_, &stream_) != 0) {
            // Running out of input counts as unrecoverable in libmad, so it is tested first;
            // otherwise the first refill would end the stream.
            if (stream_.error == MAD_ERROR_BUFLEN) {
                ended_ = !input_->Feed(&stream_);
            } else if (!MAD_RECOVERABLE(stream_.error)) {
                ended_ = true;
            }
            continue;  // a damaged frame is skipped
        }
        if (frame_.header.samplerate != info_.sampleRate) {
            continue;
        }
        mad_synth_frame(&synth_, &frame_);
        pending_ = synth_.pcm.length;
        return true;
    }
    return false;
}

std::size_t CMp3PcmSource::ReadStereo(int16_t* out, std::size_t frames) {
    std::size_t n = 0;
    while (n < frames) {
        if (pending_ == 0 && !DecodeNextFrame()) {
            break;
        }
        const mad_pcm& pcm = synth_.pcm;
        // With 1152 samples a frame, a request for 4096 takes three whole frames and 640 of a
        // fourth; 512 stay pending and the next call starts at 1152 - 512 = 640.
        const unsigned start = pcm.length - pending_;
        const auto take = static_cast<unsigned>(std::min<std::size_t>(pending_, frames - n));
        const bool stereo = pcm.channels == 2;
        for (unsigned i = start; i < start + take; ++i, ++n) {
            out[2 * n] = MadSampleToPcm16(pcm.samples[0][i], 1.0f);
            out[2 * n + 1] = stereo ? MadSampleToPcm16(pcm.samples[1][i], 1.0f) : out[2 * n];
        }
        pending_ -= take;
    }
    return n;
}

}  // namespace qv7
