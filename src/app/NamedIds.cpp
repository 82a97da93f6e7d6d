/*
 * Turns a constant table of control names and ids into the record list behind ProgramNamedIds().
 * The list is built on the first call, in the order of the table, and later calls return the same
 * object.
 */
#include "app/NamedIds.h"

#include <utility>

namespace qv7 {
namespace {

// Sorted by name in UTF-16 order ('_' sorts between the capitals and the small letters).
constexpr std::pair<const char*, int> kNamedIds[] = {
    {"_name_start", 65535},       {"btnCancel", 65548},        {"btnOK", 1},
    {"btnSwitch", 65553},         {"btn_close", 65537},        {"btn_mood_stop", 7101},
    {"button1st", 65554},         {"button2nd", 65555},        {"button3rd", 65556},
    {"chk_enable_hotkey", 7102},  {"main_wnd", 65536},         {"mood_animal", 65544},
    {"mood_custom", 65545},       {"mood_effect", 65559},      {"mood_favorite", 65541},
    {"mood_hotkey", 65540},       {"mood_human", 65543},       {"mood_zonghe", 65542},
    {"moodwnd", 65538},           {"moodwndtab", 65539},       {"msgicon", 65551},
    {"msgtext", 65552},           {"msgtitle", 65550},         {"progress_mood_play", 65546},
    {"slider_mood_volume", 3325}, {"txt_hotkey_input", 65558}, {"txt_input", 65549},
    {"txt_tip", 65557},           {"txt_title", 65547},
};

}  // namespace

const std::vector<SNamedIdRecord>& ProgramNamedIds() {
    static const std::vector<SNamedIdRecord> table = [] {
        std::vector<SNamedIdRecord> records;
        for (const auto& [name, id] : kNamedIds) {
            // Nothing sorts the records after this, so a new name has to enter kNamedIds at its
            // sorted place: btnSwitch stands before btn_close because 'S' (0x53) is below '_'
            // (0x5F).
            records.push_back(MakeNamedIdRecord(QString::fromLatin1(name), id));
        }
        return records;
    }();
    return table;
}

}  // namespace qv7
