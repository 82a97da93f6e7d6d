// qv7ctl prepare KEY FILE -o OUT.wav: the image a load into a key would send, written to a file
// without a card; and the making of that image, which load shares so that both send the same.
#pragma once

#include "Subcommand.h"
#include "loading/CardImage.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace qv7ctl {

// What load or prepare is asked for.
struct KeyImageRequest {
    int key = 0;                      // 1..4; 0 when prepare names none (made as for keys B to D)
    QString source;                   // a file, or the resource name of a built-in effect
    QString output;                   // prepare: the file to write
    std::optional<double> volume;     // --volume: the gain percent, instead of settings x system
    std::optional<int> limitSeconds;  // --limit: instead of the key's time limit
};

// Reads the words after `command`: KEY FILE for load; [KEY] FILE with -o OUT (or OUT as the last
// word) for prepare, which `namesOutput`. kExitOk, or kExitUsage with the one-line usage error
// printed to context.err.
int ParseKeyImageRequest(const CommandContext& context, const Subcommand& command, bool namesOutput,
                         KeyImageRequest* request);

struct KeyImage {
    qv7::CardImage card;  // the image handed to the download, which keeps its first 1,400,000 bytes
    double gainPercent = 100;
    QString gainSource;  // what the gain is made of, for the user
};

// Makes the image as the program's load dialog does: a built-in effect (a resource name, when
// context.sources has one by that name) is scaled with its header kept; an MP3, WAV, FLAC, Ogg
// Vorbis or Opus file is decoded up to the time limit at the gain and converted. The gain is
// --volume, else the program's (LoadSources::loadingGain; 100 without sources). kExitOk, or
// kExitFailed with the one-line reason printed to context.err.
int MakeKeyImage(const CommandContext& context, const KeyImageRequest& request, KeyImage* made);

// ", at 38.76 % (volume 76 x system 51 %)" and what the audio lost on its way into the key: the
// time limit, the download's 1,400,000 bytes.
QString DescribeKeyImage(const KeyImage& made, const KeyImageRequest& request);

}  // namespace qv7ctl

// The prepare command in process: `arguments` are the words after "prepare". Without the sources
// of the installed program: FILE is a file, not an effect name, and the gain is --volume, else
// 100. Writes OUT only when the image is complete. Returns the exit status: 0 done,
// 1 failed (one line to `err` says why), 2 bad usage (one line).
int RunPrepareCommand(const QStringList& arguments, std::FILE* out = stdout,
                      std::FILE* err = stderr);
