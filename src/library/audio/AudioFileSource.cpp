#include "library/audio/AudioFileSource.h"

#include "library/audio/Mp3PcmSource.h"
#include "library/audio/Mp3Scan.h"
#include "library/audio/SndfilePcmSource.h"
#include "loading/MappedFile.h"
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
    auto mapping = std::make_unique<CMappedFile>();
    if (!mapping->OpenRead(path)) {
        return fail(QStringLiteral("cannot open %1: %2")
                        .arg(path, QString::fromLocal8Bit(mapping->Error().c_str())));
    }
    const uint8_t* data = mapping->Data();
    const std::size_t size = mapping->Size();
    Mp3StreamInfo info;
    if (!ScanMp3(data, size, &info)) {
        return fail(QStringLiteral("%1 holds no audio that can be read").arg(path));
    }
    return std::make_unique<CMp3PcmSource>(data, size, info, std::move(mapping));
}

}  // namespace qv7
