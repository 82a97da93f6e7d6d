/*
 * Answers the information switches straight from the raw argument array, with no Qt type involved.
 * The scan runs left to right and stops at the first match, so one call prints either the help or
 * the version, never both.
 */
#include "app/CommandLine.h"

#include <cstring>

namespace qv7 {
namespace {

const char kHelp[] =
    "Usage: qv7 [-hide] [--virtual-card DIR]\n"
    "The board of sound effects for the BRIVELO QV7 sound card: effects play on the card's\n"
    "playback device, on global hotkeys, and load into the card's keys A to D.\n"
    "\n"
    "  -hide                start with the window hidden; the tray icon shows it\n"
    "  --virtual-card DIR   use a card simulated in the folder DIR instead of the USB card\n"
    "  -h, --help           print this help and exit\n"
    "  -v, --version        print the version and exit\n"
    "\n"
    "A second start shows the window of the program that runs. The settings are kept in\n"
    "$XDG_DATA_HOME/BriveloQv7 (~/.local/share/BriveloQv7). qv7ctl drives the card and the\n"
    "running program from a terminal.\n";

}  // namespace

const char* ProgramVersion() {
    return QV7_VERSION;
}

bool AnswerInfoSwitch(int argc, char** argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(kHelp, out);
            return true;
        }
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0) {
            std::fprintf(out, "qv7 %s\n", ProgramVersion());
            return true;
        }
        // The folder is stepped over so that it is not read as a switch: with "--virtual-card -v"
        // the -v counts as the folder and the result is false. When the switch comes last, the
        // extra step only ends the loop.
        if (std::strcmp(a, "--virtual-card") == 0) {
            ++i;  // its folder may be called anything
        }
    }
    return false;
}

}  // namespace qv7
