// MP3 audio decoded with libmad while it plays, a frame at a time.
#pragma once

#include "library/audio/Mp3Scan.h"
#include "library/audio/PcmSource.h"
#include "common/ByteSource.h"
#include "loading/Mp3Input.h"

#include <mad.h>

#include <memory>
#include <optional>

namespace qv7 {

class CMp3PcmSource : public IPcmSource {
public:
    // Decodes `bytes` (read a chunk at a time while it plays: a file that shrinks meanwhile ends
    // the stream early). `info` is what ScanMp3 found in it. Frames of another sample rate than
    // the first are skipped.
    CMp3PcmSource(std::unique_ptr<IByteSource> bytes, const Mp3StreamInfo& info);
    ~CMp3PcmSource() override;

    uint32_t SampleRate() const override { return info_.sampleRate; }
    uint32_t LengthMs() const override;
    int Channels() const override { return info_.channels == 2 ? 2 : 1; }
    std::size_t ReadStereo(int16_t* out, std::size_t frames) override;
    void Rewind() override;

private:
    bool DecodeNextFrame();

    std::unique_ptr<IByteSource> bytes_;
    ByteRange range_;
    Mp3StreamInfo info_;
    std::optional<CMadInput> input_;
    mad_stream stream_;
    mad_frame frame_;
    mad_synth synth_;
    bool ended_ = false;
    unsigned pending_ = 0;  // samples of the last synthesized frame not yet handed out
};

}  // namespace qv7
