// Decoding a custom effect's WAV, FLAC, Ogg Vorbis or Opus file for a key, on a worker thread
// below normal priority: read through libsndfile (CSndfileInput), mixed down to mono when it has
// more than two channels, scaled by the gain (clipped), cut exactly at the time limit and
// written as a 16-bit WAV file at the file's own rate. The contract is IEffectDecoder's.
#pragma once

#include "loading/DecoderWorker.h"

namespace qv7 {

class CSndfileDecoder : public CDecoderWorker {
public:
    CSndfileDecoder() = default;
    ~CSndfileDecoder() override;
    CSndfileDecoder(const CSndfileDecoder&) = delete;
    CSndfileDecoder& operator=(const CSndfileDecoder&) = delete;

private:
    void Run() override;
};

}  // namespace qv7
