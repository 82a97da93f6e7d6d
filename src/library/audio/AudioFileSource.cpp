#include "library/audio/AudioFileSource.h"

#include "common/RegularFile.h"

#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/audio/SndfilePcmSource.h"
#include "loading/Mp3Input.h"
#include "loading/SndfileInput.h"

namespace qv7 {

std::unique_ptr<IPcmSource> OpenAudioFileSource(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) -> std::unique_ptr<IPcmSource> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    // Read through a descriptor a chunk at a time while it plays, never mapped: a file cut short
    // meanwhile ends the stream early instead of raising SIGBUS.
    auto file = std::make_unique<CRegularFile>();
    if (!file->Open(path)) {
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file->Error()));
    }
    Mp3StreamInfo info;
    // An MP3 as encoders write it plays without loading libsndfile.
    if (Mp3FrameAtStart(*file) && ScanMp3(*file, &info)) {
        return std::make_unique<CMp3PcmSource>(std::move(file), info);
    }
    auto input = std::make_unique<CSndfileInput>();
    QString why;
    const SndfileOpen status = input->Open(path, &why);
    switch (status) {
        case SndfileOpen::Ok:
            return std::make_unique<CSndfilePcmSource>(std::move(input));
        case SndfileOpen::Unreadable:
        case SndfileOpen::Unusable:
            return fail(why);
        case SndfileOpen::Unknown:
        case SndfileOpen::Mpeg:
        case SndfileOpen::NoLibrary:
            break;
    }
    if (!ScanMp3(*file, &info)) {
        // Without libsndfile the file may well be audio that it reads: say what is missing.
        return fail(status == SndfileOpen::NoLibrary
                        ? why
                        : QStringLiteral("%1 holds no audio that can be read").arg(path));
    }
    return std::make_unique<CMp3PcmSource>(std::move(file), info);
}

}  // namespace qv7
