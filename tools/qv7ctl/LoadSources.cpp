#include "LoadSources.h"

#include "common/Log.h"
#include "common/RegularFile.h"
#include "common/UserFolders.h"
#include "library/AppConfig.h"
#include "library/playback/WaveResources.h"
#include "loading/CardImage.h"
#include "loading/MasterVolume.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qv7ctl {
namespace {

std::optional<std::span<const uint8_t>> FindEffect(const QString& name) {
    return qv7::LookupWaveResource(name);
}

// The volume the program reads at start-up. LoadSettings writes a first-run file where there is
// none, and qv7ctl must leave the user's folder as it is even if the file goes away meanwhile:
// so the settings are read from a private copy. Empty, with the reason, when no copy can be made.
std::optional<int> SettingsVolume(QString* why) {
    const QString folder = qv7::DataFolderPath();
    const QString path = folder + QLatin1Char('/') + QLatin1String(qv7::kSettingsFileName);
    if (folder.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())) {
        return qv7::kDefaultVolume;
    }
    // As the program reads it: a regular file only (never a FIFO or a device), of bounded size.
    QByteArray settings;
    if (QString reason;
        !qv7::ReadRegularFile(path, qv7::CProfileFile::kMaxFileBytes, &settings, &reason)) {
        // The program reads nothing from such a file either and keeps the first-run volume.
        VQ_LOG("cannot read %s (%s): the volume is %d", qUtf8Printable(path),
               qUtf8Printable(reason), qv7::kDefaultVolume);
        return qv7::kDefaultVolume;
    }
    QTemporaryDir copyFolder;
    QFile copy(copyFolder.filePath(QLatin1String(qv7::kSettingsFileName)));
    if (!copyFolder.isValid() || !copy.open(QIODevice::WriteOnly) ||
        copy.write(settings) != settings.size() || !copy.flush()) {
        *why = QStringLiteral("cannot make a private copy of the settings to read: %1")
                   .arg(copyFolder.isValid() ? copy.errorString() : copyFolder.errorString());
        return std::nullopt;
    }
    copy.close();
    qv7::CAppConfig config;
    config.LoadSettings(copyFolder.path(), nullptr);
    return config.Volume();
}

bool LoadingGain(double* percent, QString* how) {
    const std::optional<int> volume = SettingsVolume(how);
    if (!volume) {
        return false;
    }
    const qv7::MasterVolumeReading master = qv7::ReadMasterVolume();
    if (!master.ok) {
        *how = QStringLiteral("the system volume cannot be read (%1)")
                   .arg(QString::fromStdString(master.error));
        return false;
    }
    *percent = qv7::LoadingGainPercent(*volume, master.percent);
    *how = QStringLiteral("volume %1 x system %2 %").arg(*volume).arg(master.percent);
    return true;
}

}  // namespace

const LoadSources kProgramSources = {FindEffect, LoadingGain};

}  // namespace qv7ctl
