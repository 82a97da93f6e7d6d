// The generator's record of how it mastered each effect (res/wave/FIGURES.tsv): kind, target,
// limiting budget and the largest reduction it applied, with the figures it measured.
#pragma once

#include <map>
#include <string>

namespace sfxtest {

struct MasteringRow {
    std::string kind;  // "held", "hit" or "peak"
    double target = 0.0;
    double budget = 0.0;
    double gain = 0.0;
    double reduction = 0.0;
    double loudest400 = 0.0;
    double integrated = 0.0;
    double truePeak = 0.0;
    double above200 = 0.0;
    double band500 = 0.0;
    double band4000 = 0.0;
    double last100 = 0.0;
    bool ringsOut = false;
    bool voice = false;
};

// By lower-case resource name; empty, with `error` set, when the file cannot be read or a line
// is not a row of the table.
std::map<std::string, MasteringRow> ReadMasteringFigures(const std::string& path,
                                                         std::string& error);

}  // namespace sfxtest
