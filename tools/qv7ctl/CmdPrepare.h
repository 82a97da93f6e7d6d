// qv7ctl prepare: the card image of an audio file, as a load into a key would send it.
#pragma once

#include <QStringList>

#include <cstdio>

// `arguments` are those after "prepare":
//   [--limit SECONDS] [--gain PERCENT] [KEY] IN.mp3|IN.wav OUT.wav
// KEY (A to D) takes that key's time limit, as a load into it does.
// Writes the image to OUT (replacing it only when the image is complete). Needs no card. Returns
// the exit status: 0 done, 1 failed (one line to `err` says why), 2 bad usage.
int RunPrepareCommand(const QStringList& arguments, std::FILE* out = stdout,
                      std::FILE* err = stderr);
