#include "sfx/MasteringFigures.h"

#include <fstream>
#include <sstream>

namespace sfxtest {

std::map<std::string, MasteringRow> ReadMasteringFigures(const std::string& path,
                                                         std::string& error) {
    std::map<std::string, MasteringRow> rows;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        MasteringRow r;
        int rings = 0;
        int voice = 0;
        fields >> name >> r.kind >> r.target >> r.budget >> r.gain >> r.reduction >> r.loudest400 >>
            r.integrated >> r.truePeak >> r.above200 >> r.band500 >> r.band4000 >> r.last100 >>
            rings >> voice;
        std::string rest;
        if (!fields || (fields >> rest)) {
            error = path + ":" + std::to_string(number) + ": not a row of 15 fields";
            return {};
        }
        r.ringsOut = rings != 0;
        r.voice = voice != 0;
        rows[name] = r;
    }
    return rows;
}

}  // namespace sfxtest
