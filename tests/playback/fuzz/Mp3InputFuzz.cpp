// Any bytes as an MP3 file: tag trimming, the frame scan and decoding stay inside them, also when
// the input is cut into small chunks anywhere (the first byte chooses the chunk size).
#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "loading/Mp3Input.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Decodes through small chunks; every frame libmad finds lies within the audio range.
void DecodeInChunks(const std::vector<uint8_t>& bytes, std::size_t chunk) {
    qv7::CMemoryBytes source(bytes.data(), bytes.size());
    const qv7::ByteRange range = qv7::Mp3AudioRange(source);
    qv7::CMadInput input(source, range, chunk);
    mad_stream stream;
    mad_frame frame;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    std::size_t feeds = 0;
    while (input.Feed(&stream)) {
        // Every feed but the last hands over at least one new byte.
        if (++feeds > bytes.size() + 2) {
            std::abort();
        }
        for (;;) {
            if (mad_frame_decode(&frame, &stream) == 0) {
                if (input.OffsetOf(stream.this_frame) >= range.end + MAD_BUFFER_GUARD) {
                    std::abort();
                }
                continue;
            }
            if (stream.error == MAD_ERROR_BUFLEN || !MAD_RECOVERABLE(stream.error)) {
                break;
            }
        }
    }
    input.MoreFramesFollow(&stream);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const qv7::ByteRange range = qv7::Mp3AudioRange(bytes.data(), bytes.size());
    if (range.begin > range.end || range.end > size) {
        std::abort();
    }
    if (size > 0) {
        DecodeInChunks(bytes, 1 + data[0] % 512);
    }
    qv7::Mp3StreamInfo info;
    if (!qv7::ScanMp3(bytes.data(), bytes.size(), &info)) {
        return 0;
    }
    qv7::CMp3PcmSource source(std::make_unique<qv7::CMemoryBytes>(bytes.data(), bytes.size()),
                              info);
    int16_t frames[2 * 4096];
    std::size_t total = 0;
    // A frame holds at most 1152 samples and takes at least a few bytes: the total is bounded.
    while (std::size_t n = source.ReadStereo(frames, 4096)) {
        total += n;
        if (total > 1152 * (size + 1)) {
            std::abort();
        }
    }
    return 0;
}
