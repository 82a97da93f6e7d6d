// Any bytes as a WAV image: the parser stays inside them, and whatever it accepts converts.
#include "loading/CardFormatConverter.h"
#include "loading/WavParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv7::WavLayout layout;
    if (qv7::ParseWavImage(data, size, &layout) != qv7::WavError::None) {
        return 0;
    }
    if (layout.dataOffset > size || layout.dataSize > size - layout.dataOffset) {
        std::abort();
    }
    const std::vector<uint8_t> card =
        qv7::ConvertSamplesToCardFormat(layout.format, data + layout.dataOffset, layout.dataSize);
    // At most 15 s of card audio, whatever the header claims.
    if (card.size() > 15u * 96000 + 64) {
        std::abort();
    }
    return 0;
}
