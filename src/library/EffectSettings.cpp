// The per-effect settings and the "Even loudness" switch: their place in CAppConfig and in the
// settings file, and the gains made of them.
#include "library/EffectSettings.h"

#include "common/Log.h"
#include "library/AppConfig.h"
#include "library/EffectRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv7 {
namespace {

// [Qv7] EvenLoudness=0|1, and [Qv7Effects] count=N with entries "i=volume,lufs,peak,key" (lufs
// and peak empty until measured; the key last, since a path may hold commas).
const QString kOwnSection = QStringLiteral("Qv7");
const QString kEvenLoudnessKey = QStringLiteral("EvenLoudness");
const QString kEffectsSection = QStringLiteral("Qv7Effects");
const QString kCount = QStringLiteral("count");

// Two decimals with a point in any locale, as a decimal comma would split the entry in the wrong
// place. A value that is not finite is written as "-inf".
QString FormatDb(double value) {
    return std::isfinite(value) ? QString::number(value, 'f', 2) : QStringLiteral("-inf");
}

std::optional<double> ParseDb(const QString& text) {
    if (text == QLatin1String("-inf")) {
        return -std::numeric_limits<double>::infinity();
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Tells the two kinds of key apart by the slash: a custom effect's key is a full path, a resource
// name has none.
bool IsBuiltInKey(const QString& key) {
    return !key.isEmpty() && !key.contains(QLatin1Char('/'));
}

}  // namespace

// Resource names are looked up without regard to case, so they are folded to one key. A file path
// keeps its case, since two files may differ in nothing else.
QString EffectKey(const EffectRecord& record) {
    const QString path = EffectPath(record);
    return record.kind == kEffectCustom ? path : path.toLower();
}

double EvenLoudnessGain(const Loudness& loudness) {
    // Without this test silence would get the full 24 dB boost, as the distance to the target is
    // infinite.
    if (!std::isfinite(loudness.integratedLufs)) {
        return 1.0;
    }
    double db = std::min(kEvenLoudnessTarget - loudness.integratedLufs, kEvenLoudnessMaxBoost);
    if (std::isfinite(loudness.truePeakDb)) {
        // The peak can only lower the gain. At -30 LUFS with a peak of -10 dB the target asks for
        // 14 dB, the peak allows -1 + 10 = 9 dB, and the factor is 10^(9/20), about 2.82.
        db = std::min(db, kEvenLoudnessPeakLimit - loudness.truePeakDb);
    }
    return std::pow(10.0, db / 20.0);
}

double EffectGain(const CAppConfig& config, const EffectRecord& record) {
    return EffectGainAt(config, record, config.SettingsOf(EffectKey(record)).volume);
}

double EffectGainAt(const CAppConfig& config, const EffectRecord& record, int volume) {
    const EffectSettings settings = config.SettingsOf(EffectKey(record));
    // The volume is multiplied with the correction, whose peak limit does not take it into
    // account: 150 percent and a correction of 2.82 give 4.23.
    double gain = std::clamp(volume, 0, kMaxEffectVolume) / 100.0;
    if (config.EvenLoudness() && record.kind == kEffectCustom && settings.loudness) {
        gain *= EvenLoudnessGain(*settings.loudness);
    }
    return gain;
}

// Returns a copy, or the defaults for an unknown key, without adding an entry.
EffectSettings CAppConfig::SettingsOf(const QString& key) const {
    const auto it = effectSettings_.find(key);
    return it == effectSettings_.end() ? EffectSettings{} : it->second;
}

void CAppConfig::SetEffectVolume(const QString& key, int percent) {
    if (key.isEmpty()) {
        return;
    }
    // Creates the entry if needed and leaves a loudness already measured as it is.
    effectSettings_[key].volume = std::clamp(percent, 0, kMaxEffectVolume);
    SaveEffectSettings();
}

void CAppConfig::SetEffectLoudness(const QString& key, const Loudness& loudness) {
    if (key.isEmpty()) {
        return;
    }
    effectSettings_[key].loudness = loudness;
    SaveEffectSettings();
}

void CAppConfig::SetEvenLoudness(bool on) {
    evenLoudness_ = on;
    SaveEffectSettings();
}

// Entries are put over those already in effectSettings_, which is not cleared first; of two
// entries with the same key the later one wins.
void CAppConfig::ReadEffectSettings() {
    const CProfileFile::IntResult even = profile_.GetInt(kOwnSection, kEvenLoudnessKey);
    evenLoudness_ = even.valid && even.value != 0;
    const CProfileFile::IntResult count = profile_.GetInt(kEffectsSection, kCount);
    // Bounded by the keys really there, so a damaged count cannot make the loop run through
    // millions of missing entries. A negative count reads none.
    const int n = count.valid ? std::min(count.value, profile_.KeyCount(kEffectsSection)) : 0;
    for (int i = 0; i < n; ++i) {
        const std::optional<QString> value =
            profile_.GetString(kEffectsSection, QString::number(i));
        const QStringList fields = value ? value->split(QLatin1Char(',')) : QStringList();
        if (fields.size() < 4) {
            VQ_LOG("%s/%d is not an effect's settings; skipped", qUtf8Printable(kEffectsSection),
                   i);
            continue;
        }
        bool ok = false;
        const int volume = fields[0].toInt(&ok);
        // The split also cut the commas inside the path, so the rest is joined again:
        // "150,,,/a,b.mp3" has five fields and the key "/a,b.mp3".
        const QString key = fields.mid(3).join(QLatin1Char(','));
        if (!ok || key.isEmpty()) {
            VQ_LOG("%s/%d has no volume or no effect; skipped", qUtf8Printable(kEffectsSection), i);
            continue;
        }
        EffectSettings settings;
        settings.volume = std::clamp(volume, 0, kMaxEffectVolume);
        const std::optional<double> lufs = ParseDb(fields[1]);
        const std::optional<double> peak = ParseDb(fields[2]);
        // Both figures or none: with one of them missing the effect counts as not measured.
        if (lufs && peak) {
            settings.loudness = Loudness{*lufs, *peak};
        }
        effectSettings_[key] = settings;
    }
}

void CAppConfig::WriteEffectSettings() {
    profile_.DeleteSection(kOwnSection);
    profile_.DeleteSection(kEffectsSection);
    // Only "on" is written, because a missing key reads as off.
    if (evenLoudness_) {
        profile_.WriteInt(kOwnSection, kEvenLoudnessKey, 1);
    }
    QStringList entries;
    for (const auto& entry : effectSettings_) {
        // Named, not a structured binding: clang does not let a lambda capture those.
        const QString& key = entry.first;
        const EffectSettings& settings = entry.second;
        // Settings of a custom effect no longer in the list are left out of the file but stay in
        // memory.
        const bool known = IsBuiltInKey(key) ||
                           std::any_of(customList_.begin(), customList_.end(),
                                       [&](const EffectRecord& r) { return EffectPath(r) == key; });
        // Unstorable keys are dropped here, before numbering: WriteString would refuse such an
        // entry later and leave a gap in the numbers.
        if (!known || settings == EffectSettings{} || !CProfileFile::IsStorableValue(key)) {
            continue;
        }
        QString value = QString::number(settings.volume) + QLatin1Char(',');
        if (settings.loudness) {
            value += FormatDb(settings.loudness->integratedLufs) + QLatin1Char(',') +
                     FormatDb(settings.loudness->truePeakDb);
        } else {
            // Keeps the field count at four, as in "150,,,key".
            value += QLatin1Char(',');
        }
        entries << value + QLatin1Char(',') + key;
    }
    if (entries.isEmpty()) {
        return;
    }
    profile_.WriteInt(kEffectsSection, kCount, static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        profile_.WriteString(kEffectsSection, QString::number(i), entries[i]);
    }
}

void CAppConfig::SaveEffectSettings() {
    if (settingsPath_.isEmpty()) {
        return;
    }
    // Takes in what another program has written to the file since, so that saving replaces just
    // the two sections of our own. Their contents come from memory, not from the file read again.
    profile_.Refresh();
    WriteEffectSettings();
    SaveProfile();
}

}  // namespace qv7
