// The named-id table: a control whose name is in the table gets the table's id, whatever its
// layout says. UI thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qv7 {

// One entry as the program hands it over: the name in 52 UTF-16 units (zero-terminated,
// zero-filled) and the id.
struct SNamedIdRecord {
    char16_t name[52];
    int32_t id;
};

// A record from a name (cut to 51 units) and an id.
SNamedIdRecord MakeNamedIdRecord(const QString& name, int id);

class SNamedIdTable {
public:
    // Takes `count` records, which should be sorted by name (ordinal). An unsorted table is
    // sorted (and logged); an unterminated name or a name given twice is logged and left out.
    void Init(const SNamedIdRecord* records, int count);
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Find(const QString& name, int* id) const;

private:
    std::vector<std::pair<QString, int>> m_entries;  // sorted by name
};

}  // namespace qv7
