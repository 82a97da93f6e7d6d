// The switches that answer without starting the program: --help and --version (also -h, -v).
#pragma once

#include <cstdio>

namespace qv7 {

// The program's version, as the build names it.
const char* ProgramVersion();

// When the arguments (program name first) ask for help or the version, writes it to `out` and
// returns true: the caller ends with exit code 0 before any window, lock or folder is made. The
// first such switch wins. Anything else (the program's own switches among them) gives false.
bool AnswerInfoSwitch(int argc, char** argv, std::FILE* out);

}  // namespace qv7
