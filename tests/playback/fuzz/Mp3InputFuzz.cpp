// Any bytes as an MP3 file: tag trimming, the frame scan and decoding stay inside them.
#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "loading/Mp3Input.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const qv7::ByteRange range = qv7::Mp3AudioRange(bytes.data(), bytes.size());
    if (range.begin > range.end || range.end > size) {
        std::abort();
    }
    qv7::Mp3StreamInfo info;
    if (!qv7::ScanMp3(bytes.data(), bytes.size(), &info)) {
        return 0;
    }
    qv7::CMp3PcmSource source(bytes.data(), bytes.size(), info);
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
