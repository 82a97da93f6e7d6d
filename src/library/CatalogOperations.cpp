// The effect catalog's operations on CAppConfig: the lookup by id and the custom list.
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"

#include "common/Log.h"

namespace qv7 {

// The built-in table is asked first. A custom id is an offset into the list: 6002 needs at least
// three entries and copies customList_[2]. Since the result is true even for an unknown id, a
// caller can tell a miss only by the record staying as it was.
bool CAppConfig::LookupEffect(int effectId, EffectRecord& record) const {
    if (const BuiltinEffect* effect = FindBuiltinEffect(effectId)) {
        record.kind = kEffectBuiltin;
        SetEffectName(record, QStringView(effect->name));
        SetEffectPath(record, QString::fromLatin1(effect->resource));
        return true;
    }
    if (effectId >= kCustomFirstId && effectId <= kCustomLastId) {
        const auto index = static_cast<std::size_t>(effectId - kCustomFirstId);
        if (index < customList_.size()) {
            record = customList_[index];
        }
    }
    return true;
}

namespace {

// An empty path is refused too, because ReadCustomList would skip such an entry at the next start.
bool StorablePath(const EffectRecord& record) {
    const QString path = EffectPath(record);
    if (path.isEmpty() || !CProfileFile::IsStorableValue(path)) {
        VQ_LOG("custom effect \"%s\" not added: its path \"%s\" cannot be kept in the settings",
               qUtf8Printable(EffectName(record)), qUtf8Printable(path));
        return false;
    }
    return true;
}

}  // namespace

bool CAppConfig::AddCustomEffect(const EffectRecord& record) {
    // True means that the record is in the list, whether or not the save reached the disk.
    return AddCustomEffects({record}) == 1;
}

// Refused records are passed over without stopping the rest. Duplicates are not looked for;
// IsCustomEffectPresent is a separate call.
int CAppConfig::AddCustomEffects(const std::vector<EffectRecord>& records) {
    int added = 0;
    for (const EffectRecord& record : records) {
        if (StorablePath(record)) {
            customList_.push_back(record);
            ++added;
        }
    }
    if (added > 0) {
        SaveAll();
    }
    return added;
}

void CAppConfig::RemoveCustomEffect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= customList_.size()) {
        return;
    }
    customList_.erase(customList_.begin() + index);
    SaveAll();
}

void CAppConfig::RenameCustomEffect(int index, QStringView name) {
    if (index < 0 || static_cast<std::size_t>(index) >= customList_.size()) {
        return;
    }
    // Path and position stay, so the effect keeps its id.
    SetEffectName(customList_[static_cast<std::size_t>(index)], name);
    // Saved at once: a rename kept only in memory would be lost at the next quit.
    SaveAll();
}

bool CAppConfig::IsCustomEffectPresent(const EffectRecord& record) const {
    const QString path = EffectPath(record);
    for (const EffectRecord& custom : customList_) {
        // Compares the path text alone: /a/Boo.wav matches /a/boo.wav, even where the file system
        // holds both.
        if (QString::compare(EffectPath(custom), path, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace qv7
