#include "LoadSources.h"

#include "common/Log.h"
#include "common/RegularFile.h"
#include "common/UserFolders.h"
#include "library/AppConfig.h"
#include "library/EffectSettings.h"
#include "library/playback/WaveResources.h"
#include "loading/CardImage.h"
#include "loading/MasterVolume.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace qv7ctl {
namespace {

std::optional<std::span<const uint8_t>> FindEffect(const QString& name) {
    return qv7::LookupWaveResource(name);
}

// The settings the program reads at start-up. LoadSettings writes a first-run file where there
// is none, and qv7ctl must leave the user's folder as it is even if the file goes away meanwhile:
// so the settings are read from a private copy. Null, with the reason, when no copy can be made.
std::unique_ptr<qv7::CAppConfig> Settings(QString* why) {
    auto config = std::make_unique<qv7::CAppConfig>();
    const QString folder = qv7::DataFolderPath();
    const QString path = folder + QLatin1Char('/') + QLatin1String(qv7::kSettingsFileName);
    if (folder.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())) {
        config->LoadSettings(QString(), nullptr);
        return config;
    }
    // As the program reads it: a regular file only (never a FIFO or a device), of bounded size.
    QByteArray settings;
    if (QString reason;
        !qv7::ReadRegularFile(path, qv7::CProfileFile::kMaxFileBytes, &settings, &reason)) {
        // The program reads nothing from such a file either and keeps the first-run values.
        VQ_LOG("cannot read %s (%s): the volume is %d", qUtf8Printable(path),
               qUtf8Printable(reason), qv7::kDefaultVolume);
        config->LoadSettings(QString(), nullptr);
        return config;
    }
    QTemporaryDir copyFolder;
    QFile copy(copyFolder.filePath(QLatin1String(qv7::kSettingsFileName)));
    if (!copyFolder.isValid() || !copy.open(QIODevice::WriteOnly) ||
        copy.write(settings) != settings.size() || !copy.flush()) {
        *why = QStringLiteral("cannot make a private copy of the settings to read: %1")
                   .arg(copyFolder.isValid() ? copy.errorString() : copyFolder.errorString());
        return nullptr;
    }
    copy.close();
    config->LoadSettings(copyFolder.path(), nullptr);
    return config;
}

// The effect `source` names in the settings: a built-in effect by its resource name, a custom
// effect by its file; an empty record for a file that is no custom effect.
qv7::EffectRecord EffectOf(const qv7::CAppConfig& config, const QString& source) {
    if (FindEffect(source)) {
        return qv7::MakeEffectRecord(qv7::kEffectBuiltin, u"", source);
    }
    const QString path = QFileInfo(source).absoluteFilePath();
    for (const qv7::EffectRecord& record : config.CustomList()) {
        if (qv7::EffectPath(record) == path) {
            return record;
        }
    }
    return qv7::EffectRecord{};
}

bool LoadingGain(const QString& source, double* percent, QString* how) {
    const std::unique_ptr<qv7::CAppConfig> settings = Settings(how);
    if (!settings) {
        return false;
    }
    const int volume = settings->Volume();
    const qv7::MasterVolumeReading master = qv7::ReadMasterVolume();
    if (!master.ok) {
        *how = QStringLiteral("the system volume cannot be read (%1)")
                   .arg(QString::fromStdString(master.error));
        return false;
    }
    *percent = qv7::LoadingGainPercent(volume, master.percent);
    *how = QStringLiteral("volume %1 x system %2 %").arg(volume).arg(master.percent);
    const qv7::EffectRecord effect = EffectOf(*settings, source);
    const double factor = qv7::EffectGain(*settings, effect);
    if (factor != 1.0) {
        *percent *= factor;
        *how += QStringLiteral(" x effect %1").arg(factor, 0, 'g', 4);
    }
    return true;
}

}  // namespace

const LoadSources kProgramSources = {FindEffect, LoadingGain};

}  // namespace qv7ctl
