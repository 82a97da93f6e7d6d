#include "library/audio/AudioFileSource.h"

#include "common/RegularFile.h"

#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/audio/SndfilePcmSource.h"
#include "loading/SndfileInput.h"

namespace qv7 {

std::unique_ptr<IPcmSource> OpenAudioFileSource(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) -> std::unique_ptr<IPcmSource> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    auto input = std::make_unique<CSndfileInput>();
    QString why;
    switch (input->Open(path, &why)) {
        case SndfileOpen::Ok:
            return std::make_unique<CSndfilePcmSource>(std::move(input));
        case SndfileOpen::Unreadable:
        case SndfileOpen::Unusable:
            return fail(why);
        case SndfileOpen::Unknown:
        case SndfileOpen::Mpeg:
            break;
    }
    // Read through a descriptor a chunk at a time while it plays, never mapped: a file cut short
    // meanwhile ends the stream early instead of raising SIGBUS.
    auto file = std::make_unique<CRegularFile>();
    if (!file->Open(path)) {
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file->Error()));
    }
    Mp3StreamInfo info;
    if (!ScanMp3(*file, &info)) {
        return fail(QStringLiteral("%1 holds no audio that can be read").arg(path));
    }
    return std::make_unique<CMp3PcmSource>(std::move(file), info);
}

}  // namespace qv7
