// Decoding a custom effect's MP3 file for a key, on a worker thread.
//
// Start hands the source to a worker thread below normal priority, which reads it a chunk at a
// time (never mapped, never more than a chunk in memory), decodes it with libmad, scales it by
// the gain, stops after the frame that reaches the time limit (so a long file costs no more than
// a short one) and writes a WAV file ("VqW..." in the program's temporary folder). A file of
// enough frames is decoded on up to eight threads at once (Mp3Segments.h), to the same samples;
// the split holds the samples up to the limit in memory before they go to the raw file. The
// contract of Start, Cleanup and the finish event is IEffectDecoder's.
#pragma once

#include "loading/DecoderWorker.h"
#include "loading/WaveFormat.h"

#include <mad.h>

#include <cstdint>
#include <vector>

namespace qv7 {

class CMadInput;
class IByteSource;
struct ByteRange;

class CLibmadDecoder : public CDecoderWorker {
public:
    CLibmadDecoder() = default;
    ~CLibmadDecoder() override;
    CLibmadDecoder(const CLibmadDecoder&) = delete;
    CLibmadDecoder& operator=(const CLibmadDecoder&) = delete;

private:
    void Reset() override;
    void Run() override;
    // The frames shared out among threads (Mp3Segments.h), with the result of one run; false,
    // with nothing done, when the file does not suit a split.
    bool DecodeInSegments(IByteSource& source, const ByteRange& range);

    static mad_flow OnInput(void* data, mad_stream* stream);
    static mad_flow OnFilter(void* data, const mad_stream* stream, mad_frame* frame);
    static mad_flow OnOutput(void* data, const mad_header* header, mad_pcm* pcm);
    static mad_flow OnError(void* data, mad_stream* stream, mad_frame* frame);

    mad_decoder decoder_{};
    std::vector<uint8_t> output_;  // one frame of 16-bit samples
    CMadInput* input_ = nullptr;   // while the worker runs
    WaveFormat outputFormat_;
    uint32_t totalSamples_ = 0;  // per channel
    float gain_ = 1.0f;
    bool truncated_ = false;
    bool writeFailed_ = false;
};

}  // namespace qv7
