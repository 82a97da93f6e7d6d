#include "toolkit/NamedId.h"

#include "common/Log.h"

#include <algorithm>

namespace qv7 {

SNamedIdRecord MakeNamedIdRecord(const QString& name, int id) {
    SNamedIdRecord r{};
    const qsizetype n = std::min<qsizetype>(name.size(), 51);
    for (qsizetype i = 0; i < n; ++i) {
        r.name[i] = name[i].unicode();
    }
    r.id = id;
    return r;
}

void SNamedIdTable::Init(const SNamedIdRecord* records, int count) {
    m_entries.clear();
    for (int i = 0; records && i < count; ++i) {
        const char16_t* name = records[i].name;
        const char16_t* end = std::find(name, name + 52, u'\0');
        if (end == name + 52) {
            VQ_LOG("named id %d left out: name not terminated", records[i].id);
            continue;
        }
        m_entries.emplace_back(QString::fromUtf16(name, end - name), records[i].id);
    }
    const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), byName)) {
        VQ_LOG("named-id table is not sorted by name; sorting it");
        std::stable_sort(m_entries.begin(), m_entries.end(), byName);
    }
    const auto sameName = [](const auto& a, const auto& b) { return a.first == b.first; };
    for (auto dup = std::adjacent_find(m_entries.begin(), m_entries.end(), sameName);
         dup != m_entries.end(); dup = std::adjacent_find(dup, m_entries.end(), sameName)) {
        VQ_LOG("named id %s given twice; %d is kept", qPrintable(dup->first), dup->second);
        m_entries.erase(dup + 1);
    }
}

bool SNamedIdTable::Find(const QString& name, int* id) const {
    const auto it = std::lower_bound(
        m_entries.begin(), m_entries.end(), name,
        [](const std::pair<QString, int>& e, const QString& n) { return e.first < n; });
    if (it == m_entries.end() || it->first != name) {
        return false;
    }
    *id = it->second;
    return true;
}

}  // namespace qv7
