// One effect as the catalog describes it: a plain fixed-size record, zero-filled before use.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace qv7 {

enum EffectKind : int32_t {
    kEffectBuiltin = 0,  // audio is a WAVE resource of the program; path holds its name
    kEffectCustom = 1,   // audio is an MP3 file of the user; path holds its full path
};

inline constexpr int kEffectNameUnits = 25;   // 24 units and the terminator
inline constexpr int kEffectPathUnits = 260;  // 259 units and the terminator

struct EffectRecord {
    int32_t kind;                     // EffectKind
    char16_t name[kEffectNameUnits];  // UTF-16, zero-terminated
    char16_t path[kEffectPathUnits];  // UTF-16, zero-terminated
};

// The name and path as strings (up to the terminator, never past the field).
QString EffectName(const EffectRecord& record);
QString EffectPath(const EffectRecord& record);

// Copies at most 24 units of `name` into the record; a surrogate pair is never split, so a cut
// name stays valid text. The rest of the field is zeroed.
void SetEffectName(EffectRecord& record, QStringView name);
// Copies `path` into the record when it fits in 259 units and returns true; otherwise leaves the
// path empty and returns false (a cut path would name another file).
bool SetEffectPath(EffectRecord& record, QStringView path);

// A zero-filled record of the given kind, name and path (the path as SetEffectPath takes it).
EffectRecord MakeEffectRecord(EffectKind kind, QStringView name, QStringView path);

}  // namespace qv7
