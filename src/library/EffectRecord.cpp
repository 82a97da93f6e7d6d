/*
 * Moves text between Qt strings and the fixed UTF-16 fields of an EffectRecord. The setters zero
 * the whole field and copy at most its size less one unit, so a terminator remains; the getters
 * stop at it, or at the field's end if there is none.
 */
#include "library/EffectRecord.h"

#include <algorithm>
#include <cstring>

namespace qv7 {
namespace {

QString UnitsToString(const char16_t* units, int capacity) {
    int length = 0;
    while (length < capacity && units[length] != 0) {
        ++length;
    }
    return QString::fromUtf16(units, length);
}

}  // namespace

QString EffectName(const EffectRecord& record) {
    return UnitsToString(record.name, kEffectNameUnits);
}

QString EffectPath(const EffectRecord& record) {
    return UnitsToString(record.path, kEffectPathUnits);
}

void SetEffectName(EffectRecord& record, QStringView name) {
    qsizetype length = std::min<qsizetype>(name.size(), kEffectNameUnits - 1);
    // Cutting between the halves of a surrogate pair would leave a broken character behind.
    if (length > 0 && length < name.size() && name[length - 1].isHighSurrogate()) {
        --length;
    }
    std::memset(record.name, 0, sizeof record.name);
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), length, record.name);
}

bool SetEffectPath(EffectRecord& record, QStringView path) {
    std::memset(record.path, 0, sizeof record.path);
    if (path.size() > kEffectPathUnits - 1) {
        return false;
    }
    std::copy_n(reinterpret_cast<const char16_t*>(path.utf16()), path.size(), record.path);
    return true;
}

EffectRecord MakeEffectRecord(EffectKind kind, QStringView name, QStringView path) {
    EffectRecord record{};
    record.kind = kind;
    SetEffectName(record, name);
    // A path of 260 units or more leaves the record with an empty path.
    SetEffectPath(record, path);
    return record;
}

}  // namespace qv7
