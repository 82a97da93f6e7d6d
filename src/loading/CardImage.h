// The card image of an audio file, made as a load into a key makes it, without a card.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qv7 {

struct CardImage {
    std::vector<uint8_t> image;  // a complete card-format WAV image; empty on failure
    bool truncated = false;      // the audio was cut at the time limit
    QString error;               // on failure: why, for the user
};

// An MP3 file is decoded by CLibmadDecoder (cut after the frame that reaches `limitSeconds`,
// scaled by `gainPercent`); a WAV file is read as it is, cut at `limitSeconds` and scaled. Both
// are then converted to the card's format (at most 15 seconds). The kind is told by the content.
// Blocking: waits for the decoder in a local event loop, so a QCoreApplication must exist (one is
// made for the call when none does). Any thread; the caller owns nothing afterwards.
CardImage PrepareCardImage(const QString& path, int limitSeconds, double gainPercent);

}  // namespace qv7
