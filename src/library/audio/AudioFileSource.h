// A user's audio file as a stream of PCM: what the player plays and the loudness meter measures.
#pragma once

#include "library/audio/PcmSource.h"

#include <QString>

#include <memory>

namespace qv7 {

// Opens `path` by its content: WAV, FLAC, Ogg Vorbis, Opus (and the rest of what libsndfile
// reads) through CSndfileInput, MP3 through libmad; an MP3 whose audio begins with a frame
// (Mp3FrameAtStart) without loading libsndfile. Null, with the reason in `error` (may be null),
// when it is none of those, holds no audio, or needs libsndfile and it cannot be loaded. The
// file is never changed.
std::unique_ptr<IPcmSource> OpenAudioFileSource(const QString& path, QString* error = nullptr);

}  // namespace qv7
