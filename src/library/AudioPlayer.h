// The audio kit's player as the settings store holds it. The playback code (library/playback)
// derives the real player from this and adds the kit's operations; the store itself only sets the
// volume of a player that exists and releases it at the end.
#pragma once

namespace qv7 {

class IAudioPlayer {
public:
    // Releases the player; a playing stream is cut off.
    virtual ~IAudioPlayer() = default;
    // Sets the volume of both channels in percent (0..100); it stays in force for later streams
    // and applies to a stream that is playing.
    virtual void SetVolume(int leftPercent, int rightPercent) = 0;
};

}  // namespace qv7
