// The card image of an effect: the bytes a load into a key sends, made by the same functions for
// the load dialog's flow (CLoadFlow) and for qv7ctl, which needs no card to make one.
#pragma once

#include "loading/EffectDecoder.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace qv7 {

struct CardImage {
    std::vector<uint8_t> image;  // a complete card-format WAV image; empty on failure
    bool truncated = false;      // the audio was cut at the time limit
    QString error;               // on failure: why, for the user
};

// The loading gain in percent: the settings' volume (percent) times the system's output volume
// (percent) / 100, in double precision. Volume 76 at a system volume of 51 gives 38.76.
double LoadingGainPercent(int volume, int masterPercent);

// A built-in effect as a key receives it: the first 44 bytes of its WAVE resource (the header)
// unchanged, then as many sample bytes as the header's "data" size names, each sample scaled by
// gainPercent / 100. A size beyond the resource takes what the resource holds (logged). Empty,
// with the reason, when the resource is shorter than its header.
CardImage BuiltInCardImage(std::span<const uint8_t> resource, double gainPercent);

// The result of a finished MP3 decode: the decoder's WAV file at `wavPath` brought to the card's
// format, then deleted. `truncated` is the decoder's flag, passed on. Empty, with the reason,
// when no card-format samples come out.
CardImage DecodedCardImage(const QString& wavPath, bool truncated);

// Whether `path` is a file that can be read, and how its content is decoded: audio libsndfile
// reads (WAV, FLAC, Ogg Vorbis, Opus; at least a millisecond of it at 1 kHz to 768 kHz), or MP3
// frames (found by their headers; whether they decode, only decoding tells). False with the
// reason for the user: no such file, a folder or another file that is not a regular one (never
// waited on), no permission, an empty file, no audio, or libsndfile that cannot be loaded for a
// file that is not MP3. An MP3 whose audio begins with a frame is told without libsndfile (see
// Mp3FrameAtStart). Reads headers only.
bool ProbeAudioFile(const QString& path, AudioFileKind* kind, QString* error);

// An audio file as a key receives it: decoded by the decoder of its kind (MakeEffectDecoder: an
// MP3 cut after the frame that reaches `limitSeconds`, anything else exactly there, both scaled
// by `gainPercent` / 100 and clipped), then converted as DecodedCardImage does. The conversion
// keeps at most 15 seconds; `truncated` says that the audio was longer than what was kept.
// Blocking. An MP3 whose frames can be shared out is decoded on the calling thread and a few
// helpers, in memory; anything else waits for the decoder in a local event loop, so a
// QCoreApplication must exist (one is made for the call when none does). Any thread; the caller
// owns nothing afterwards.
CardImage PrepareCardImage(const QString& path, AudioFileKind kind, int limitSeconds,
                           double gainPercent);

}  // namespace qv7
