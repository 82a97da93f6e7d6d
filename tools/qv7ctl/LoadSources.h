// Where load and prepare find what the program's load dialog uses besides the file: the built-in
// effects, the settings' volume and the system's output volume.
//
// They come from the rest of the program (the effect resources, the settings store, the sound
// server), so main hands them to the commands through CommandContext::sources, and the prepare
// command can also run in process without them (files only; see CmdPrepare.h).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace qv7ctl {

struct LoadSources {
    // The WAVE resource of the built-in effect called `name` (any letter case), valid for the
    // whole run; nullopt when no built-in effect has that name.
    std::optional<std::span<const uint8_t>> (*findEffect)(const QString& name);
    // The loading gain in percent of `source` (a file or a built-in effect's name), as the load
    // dialog forms it: the volume of the user's settings file (never created or changed; the
    // first-run volume when there is none) times the system's output volume / 100, times the
    // effect's own factor when the settings know it (its volume; with "Even loudness", a custom
    // effect's loudness correction). `how` says what it was made of ("volume 76 x system 51 %"),
    // or on failure (false) why it cannot be had. Blocks for at most 2 s on the sound server.
    bool (*loadingGain)(const QString& source, double* percent, QString* how);
};

// The sources of the installed program.
extern const LoadSources kProgramSources;

}  // namespace qv7ctl
