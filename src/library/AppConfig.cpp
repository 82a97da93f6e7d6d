/*
 * Moves settings between the members and profile_, the settings file's content held in memory.
 * LoadSettings fills the members at start, from the file through the Read functions or with
 * first-run values. After that a change goes to its member first and then to the file: SaveAll
 * rewrites the lists, while WriteConfigValue and StoreOwnValue change a single key. These three
 * call Refresh before they edit profile_ and save afterwards. An empty settingsPath_ marks
 * memory-only running and makes them return before they touch profile_.
 */
#include "library/AppConfig.h"

#include "common/Log.h"
#include "library/EffectCatalog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace qv7 {
namespace {

const QString kConfig = QStringLiteral("Config");
const QString kHotKey = QStringLiteral("HotKey");
const QString kStopHotKeyKey = QStringLiteral("StopHotKey");
const QString kDiy = QStringLiteral("DIY");
// Objects at namespace scope are built in the order of their definitions, so this line has to stay
// below kDiy.
const QString kDiyPath = kDiy + QStringLiteral("Path");
const QString kCount = QStringLiteral("count");
// The section of the values only this program reads.
const QString kOwnSection = QStringLiteral("Qv7Linux");

// The stored forms: the first two fields of an EffectRecord (kind, name) and a hotkey entry,
// both in little-endian byte order whatever the machine.
constexpr std::size_t kDiyStructBytes = 4 + 2 * kEffectNameUnits;
// Bytes 0..3 hold the effect id, bytes 4..7 the hotkey code.
constexpr std::size_t kHotKeyStructBytes = 8;

// Low byte first: 0x00030061 is stored as 61 00 03 00.
void PutInt32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetInt32(const uint8_t* in) {
    // Each byte is widened to unsigned before its shift; as a signed int, a top byte of 0x80 or
    // more would not fit after moving up 24 bits.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// The numbered entries to read: the keys "0" .. "count-1" that the section holds, in order. A
// missing key skips its entry and the rest still load; a damaged or huge count costs no more
// than the keys there are.
std::vector<int> EntryKeys(const CProfileFile& profile, const QString& section) {
    const CProfileFile::IntResult count = profile.GetInt(section, kCount);
    // An absent count passes this test. A count that is there but unreadable or negative gives up
    // the whole section.
    if (count.present && (!count.valid || count.value < 0)) {
        VQ_LOG("%s/count is not a count of entries; no entries are read", qUtf8Printable(section));
        return {};
    }
    return profile.NumberedKeys(section, count.value);
}

}  // namespace

HotKeyMap DefaultHotKeys() {
    HotKeyMap map;
    for (int i = 0; i < 8; ++i) {
        // The codes run from 97 to 104, so the upper 16 bits are 0 and no modifier is needed.
        map[3600 + i] = static_cast<uint32_t>(97 + i);  // VK_NUMPAD1 .. VK_NUMPAD8
    }
    return map;
}

CAppConfig::CAppConfig() = default;

CAppConfig::~CAppConfig() {
    // Has no effect when shutdown has already released the player.
    ReleasePlayer();
}

void CAppConfig::SetFirstRunValues() {
    hotkeyMap = DefaultHotKeys();
    topMost_ = 0;
    volume_ = kDefaultVolume;
    hotkeysEnabled_ = 1;
}

int CAppConfig::LoadSettings(const QString& dataFolder, const ModuleInstance* module) {
    // ReadCustomList appends and ReadHotKeys inserts, so both containers must start empty.
    customList_.clear();
    hotkeyMap.clear();
    effectSettings_.clear();
    evenLoudness_ = false;
    if (dataFolder.isEmpty()) {
        settingsPath_.clear();
        VQ_LOG("there is no data folder: the settings are kept in memory only");
        SetFirstRunValues();
    } else {
        settingsPath_ = dataFolder + QLatin1Char('/') + QLatin1String(kSettingsFileName);
        // QFileInfo::exists() follows links and is false for one whose target is missing. The
        // second test makes such a link count as an existing file, so it is read and not
        // overwritten with first-run values.
        const bool exists =
            QFileInfo(settingsPath_).exists() || QFileInfo(settingsPath_).isSymLink();
        // Only this process writes the file, so what a killed save left is no one's.
        CProfileFile::RemoveStaleTemporaries(settingsPath_);
        profile_.Load(settingsPath_);
        if (!exists) {
            SetFirstRunValues();
            SaveAll();
        } else {
            ReadCustomList();
            ReadHotKeys();
            ReadConfigValues();
            ReadEffectSettings();
        }
    }
    moduleInstance_ = module;
    return 1;
}

// An entry is kept when its struct is readable, its path fits the record and its file is on disk.
// A skipped entry leaves no gap: without DIY/1, the entry DIY/2 lands at index 1, and the next
// SaveAll stores the list in that shorter form.
void CAppConfig::ReadCustomList() {
    for (const int i : EntryKeys(profile_, kDiy)) {
        const QString key = QString::number(i);
        std::array<uint8_t, kDiyStructBytes> bytes{};
        if (!profile_.GetStruct(kDiy, key, bytes.data(), bytes.size())) {
            VQ_LOG("custom effect %d skipped: DIY/%d is missing or damaged", i, i);
            continue;
        }
        const std::optional<QString> path = profile_.GetString(kDiyPath, key);
        if (!path || path->isEmpty()) {
            VQ_LOG("custom effect %d skipped: it has no file path", i);
            continue;
        }
        EffectRecord record{};
        if (!SetEffectPath(record, *path)) {
            VQ_LOG("custom effect %d skipped: its path is longer than %d characters", i,
                   kEffectPathUnits - 1);
            continue;
        }
        if (!QFileInfo(*path).isFile()) {
            VQ_LOG("custom effect %d skipped: its file %s no longer exists", i,
                   qUtf8Printable(*path));
            continue;
        }
        // Every entry of the list is a custom effect, whatever kind the file claims.
        record.kind = kEffectCustom;
        char16_t name[kEffectNameUnits];
        for (int u = 0; u < kEffectNameUnits; ++u) {
            // Name units follow the 4-byte kind, low byte first: unit 3 comes from bytes 10 and
            // 11, and 41 00 gives "A".
            name[u] = static_cast<char16_t>(bytes[4 + 2 * u] | bytes[5 + 2 * u] << 8);
        }
        // A name without terminator is cut at the record's 24 characters, never read past it.
        int length = 0;
        while (length < kEffectNameUnits - 1 && name[length] != 0) {
            ++length;
        }
        SetEffectName(record, QStringView(name, length));
        customList_.push_back(record);
    }
}

void CAppConfig::ReadHotKeys() {
    for (const int i : EntryKeys(profile_, kHotKey)) {
        std::array<uint8_t, kHotKeyStructBytes> bytes{};
        if (!profile_.GetStruct(kHotKey, QString::number(i), bytes.data(), bytes.size())) {
            VQ_LOG("hotkey entry %d skipped: HotKey/%d is missing or damaged", i, i);
            continue;
        }
        const auto id = static_cast<int32_t>(GetInt32(bytes.data()));
        const uint32_t code = GetInt32(bytes.data() + 4);
        // Entries with no key or with an id below kHostFirstId are dropped without a log line.
        if (code != 0 && id >= kHostFirstId) {
            hotkeyMap[id] = code;  // a later entry for the same effect wins
        }
    }
    // The defaults come back whether the section was absent, counted 0 entries or held only
    // rejected ones.
    if (hotkeyMap.empty()) {
        hotkeyMap = DefaultHotKeys();
    }
}

void CAppConfig::ReadConfigValues() {
    const CProfileFile::IntResult volume = profile_.GetInt(kConfig, QStringLiteral("Volume"));
    volume_ = kDefaultVolume;
    if (volume.present && !volume.valid) {
        VQ_LOG("Config/Volume is not a number: the volume is %d", kDefaultVolume);
    } else if (volume.present) {
        // A stored 150 gives 100 here; reading does not correct the file.
        volume_ = std::clamp(volume.value, 0, 100);
        if (volume_ != volume.value) {
            VQ_LOG("Config/Volume %d is outside 0..100: the volume is %d", volume.value, volume_);
        }
    }
    const CProfileFile::IntResult topMost = profile_.GetInt(kConfig, QStringLiteral("TopMost"));
    topMost_ = topMost.valid ? topMost.value : 0;
    const CProfileFile::IntResult enabled =
        profile_.GetInt(kConfig, QStringLiteral("EnableHotKey"));
    // Any valid nonzero number is held as 1; a value that is not valid means off, although a first
    // run starts with the switch on.
    hotkeysEnabled_ = enabled.valid && enabled.value != 0 ? 1 : 0;
    const CProfileFile::IntResult stop = profile_.GetInt(kConfig, kStopHotKeyKey);
    // Reverses the cast in SetStopHotKey: a code with its top bit set is stored as a negative
    // number and returns unchanged.
    stopHotKey_ = stop.valid ? static_cast<uint32_t>(stop.value) : 0;
    if (stop.present && !stop.valid) {
        VQ_LOG("Config/StopHotKey is not a number: the stop button has no hotkey");
    }
}

bool CAppConfig::SaveAll() {
    if (settingsPath_.isEmpty()) {
        return false;
    }
    profile_.Refresh();

    const std::vector<EffectRecord> list = customList_;
    // Both sections are emptied first, or a list that shrank from 3 entries to 2 would leave DIY/2
    // and DIYPath/2 behind.
    profile_.DeleteSection(kDiy);
    profile_.DeleteSection(kDiyPath);
    profile_.WriteInt(kDiy, kCount, static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString key = QString::number(i);
        std::array<uint8_t, kDiyStructBytes> bytes{};
        PutInt32(bytes.data(), static_cast<uint32_t>(list[i].kind));
        for (int u = 0; u < kEffectNameUnits; ++u) {
            bytes[4 + 2 * u] = static_cast<uint8_t>(list[i].name[u] & 0xFF);
            bytes[5 + 2 * u] = static_cast<uint8_t>(list[i].name[u] >> 8);
        }
        profile_.WriteStruct(kDiy, key, bytes.data(), bytes.size());
        // The path lies outside the fixed-size struct, in a parallel section; the shared number is
        // what pairs the two on reading.
        profile_.WriteString(kDiyPath, key, EffectPath(list[i]));
    }

    profile_.DeleteSection(kHotKey);
    profile_.WriteInt(kHotKey, kCount, static_cast<int>(hotkeyMap.size()));
    int index = 0;
    // The key is a running number, not the effect id, which is inside the struct. Entries are
    // therefore renumbered from 0 in ascending id order.
    for (const auto& [id, code] : hotkeyMap) {
        std::array<uint8_t, kHotKeyStructBytes> bytes{};
        PutInt32(bytes.data(), static_cast<uint32_t>(id));
        PutInt32(bytes.data() + 4, code);
        profile_.WriteStruct(kHotKey, QString::number(index++), bytes.data(), bytes.size());
    }

    // The Config section is not deleted, so StopHotKey, which is not written here, stays in the
    // file.
    profile_.WriteInt(kConfig, QStringLiteral("Volume"), volume_);
    profile_.WriteInt(kConfig, QStringLiteral("TopMost"), topMost_);
    profile_.WriteInt(kConfig, QStringLiteral("EnableHotKey"), hotkeysEnabled_);
    WriteEffectSettings();
    return SaveProfile();
}

bool CAppConfig::SaveProfile() {
    if (profile_.Save()) {
        saveFailureTold_ = false;
        return true;
    }
    if (!saveFailureTold_) {
        // Set before the handler runs, so that a failing save made from inside the handler is not
        // reported again.
        saveFailureTold_ = true;
        if (saveFailed_) {
            saveFailed_(profile_.LastSaveError());
        } else {
            untoldFailure_ = profile_.LastSaveError();
        }
    }
    return false;
}

void CAppConfig::SetSaveFailureHandler(SaveFailureHandler handler) {
    saveFailed_ = std::move(handler);
    if (saveFailed_ && !untoldFailure_.isEmpty()) {
        // Emptied before the call, so the reason is delivered at most once.
        const QString reason = std::exchange(untoldFailure_, QString());
        // A save that succeeded in the meantime has cleared the flag, and the old reason is then
        // dropped.
        if (saveFailureTold_) {
            saveFailed_(reason);
        }
    }
}

void CAppConfig::WriteConfigValue(const char* key, int value) {
    if (settingsPath_.isEmpty()) {
        return;
    }
    profile_.Refresh();
    profile_.WriteInt(kConfig, QString::fromLatin1(key), value);
    SaveProfile();
}

QString CAppConfig::OwnValue(QStringView key) const {
    // A key that was never stored and one stored empty look the same to the caller.
    return profile_.GetString(kOwnSection, key).value_or(QString());
}

void CAppConfig::StoreOwnValue(QStringView key, QStringView value) {
    if (settingsPath_.isEmpty()) {
        return;
    }
    profile_.Refresh();
    if (profile_.WriteString(kOwnSection, key, value)) {
        // Bypasses SaveProfile, so a failure here neither calls the handler nor changes
        // saveFailureTold_.
        profile_.Save();
    }
}

void CAppConfig::SetVolume(int volume) {
    const int clamped = std::clamp(volume, 0, 100);
    // Compared after clamping: at 100, a request for 130 writes nothing, though the player is
    // still given the volume.
    const bool changed = clamped != volume_;
    volume_ = clamped;
    if (player) {
        player->SetVolume(volume_, volume_);
    }
    if (changed) {
        WriteConfigValue("Volume", volume_);
    }
}

void CAppConfig::SetStopHotKey(uint32_t code) {
    if (code == stopHotKey_) {
        return;
    }
    stopHotKey_ = code;
    // The same decimal form as the hotkey codes' other home, the hotkey map.
    WriteConfigValue("StopHotKey", static_cast<int>(code));
}

void CAppConfig::StoreHotKeysEnabled(int enabled) {
    // Reduced to 0 or 1 before the comparison, so passing 5 while 1 is held writes nothing.
    const int value = enabled != 0 ? 1 : 0;
    if (value == hotkeysEnabled_) {
        return;
    }
    hotkeysEnabled_ = value;
    WriteConfigValue("EnableHotKey", hotkeysEnabled_);
}

}  // namespace qv7
