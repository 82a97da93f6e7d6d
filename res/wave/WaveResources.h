// Where the built-in effects live in the resource system.
//
// Every effect is ":/qv7/wave/<NAME>.wav" with NAME its resource name in upper case, a whole
// RIFF/WAVE file (44-byte header, 48000 Hz mono 16-bit PCM) stored uncompressed, so that
// QResource::data() is the file itself. Registered when the program starts, by linking
// qv7_wave_resources (see CMakeLists.txt); nothing needs to be called first.
#pragma once

#include <QString>

namespace qv7 {

inline constexpr char kWaveResourceFolder[] = ":/qv7/wave";

// ":/qv7/wave/ZCR_CCYX.wav" for "zcr_ccyx" (or any other letter case). Empty for a name that
// could not be a resource name (empty, or anything but letters, digits and '_'), so that a name
// taken from elsewhere cannot reach outside the folder.
QString WaveResourcePath(const QString& resourceName);

}  // namespace qv7
