// qv7ctl prepare: the card image of an audio file, as a load into a key would send it.
#pragma once

#include <QStringList>

// `arguments` are those after "prepare":
//   [--limit SECONDS] [--gain PERCENT] IN.mp3|IN.wav OUT.wav
// Decodes MP3 (cut after the frame reaching the limit, default 15 s) or reads WAV, mixes down to
// mono, resamples to 48 kHz 16-bit (at most 15 s) at the gain (default 100) and writes the WAV
// image to OUT. Needs no card. Returns the exit status: 0 done, 1 failed, 2 bad usage.
int RunPrepareCommand(const QStringList& arguments);
