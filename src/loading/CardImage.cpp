#include "loading/CardImage.h"

#include "common/Log.h"
#include "common/RegularFile.h"
#include "loading/CardFormatConverter.h"
#include "loading/EffectDecoder.h"
#include "loading/Mp3Input.h"
#include "loading/Mp3Segments.h"
#include "loading/ScaleSamples.h"
#include "loading/SndfileInput.h"
#include "loading/WaveFormat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>

namespace qv7 {
namespace {

// Byte offset of the "data" chunk's size in the 44-byte header every built-in effect has.
constexpr std::size_t kDataSizeOffset = 40;

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

CardImage Failed(const QString& error) {
    CardImage result;
    result.error = error;
    return result;
}

CardImage FromDecoder(const QString& path, AudioFileKind kind, int limitSeconds,
                      double gainPercent) {
    std::optional<QCoreApplication> localApp;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "qv7";
        static char* argv[] = {name, nullptr};
        localApp.emplace(argc, argv);
    }
    CardImage result;
    QObject owner;
    QEventLoop loop;
    const std::unique_ptr<IEffectDecoder> decoder = MakeEffectDecoder(kind);
    const bool started = decoder->Start(
        &owner, path, limitSeconds, static_cast<float>(gainPercent),
        [&](const EventDecoderFinsh& event) {
            if (event.success) {
                result = DecodedCardImage(event.path, event.truncated != 0);
            } else {
                result.error = kind == AudioFileKind::Mp3
                                   ? QStringLiteral("%1 holds no MP3 audio").arg(path)
                                   : QStringLiteral("no audio could be read from %1").arg(path);
            }
            loop.quit();
        });
    if (!started) {
        return Failed(QStringLiteral("cannot make a temporary file for the decoder"));
    }
    loop.exec();
    decoder->Cleanup();
    return result;
}

// An MP3 decoded by helper threads straight into memory and converted on this thread as the
// decoded frames come in order: no worker, no temporary files, and the resampling runs beside
// the decoding instead of after it. The samples are those CLibmadDecoder writes into its WAV
// file, and the conversion gives the same bytes however its input is cut, so the image is the
// same. Nullopt when the frames do not suit a split; the worker's one run then decodes them.
std::optional<CardImage> FromMp3InMemory(const QString& path, int limitSeconds,
                                         double gainPercent) {
    CRegularFile source;
    if (!source.Open(path)) {
        return std::nullopt;  // the worker's run tells why, as for the load dialog
    }
    const std::atomic<bool> never{false};
    // The gain as the worker computes it, in float, so that the samples are the same to the bit.
    const float gain = static_cast<float>(gainPercent) / 100.0f;
    CCardFormatStream convert;
    bool started = false;
    bool convertible = true;
    const auto take = [&](const WaveFormat& format, const int16_t* samples, std::size_t count) {
        if (!started) {
            started = true;
            convertible = convert.Start(format);
        }
        if (convertible) {
            convert.Add16(samples, count);
        }
    };
    const std::optional<Mp3Decoded> decoded = DecodeMp3InSegments(
        source, Mp3AudioRange(source), limitSeconds, gain, Mp3DecodeThreads(), never, take);
    if (!decoded) {
        return std::nullopt;
    }
    if (decoded->samples == 0) {
        VQ_LOG("no MP3 frame decoded from %s", qUtf8Printable(path));
        return Failed(QStringLiteral("%1 holds no MP3 audio").arg(path));
    }
    CardImage result;
    result.image = convert.FinishImage();
    if (result.image.empty()) {
        return Failed(
            QStringLiteral("the decoded audio could not be brought to the card's format"));
    }
    result.truncated = decoded->truncated;
    return result;
}

// Whether libmad finds a run of kProbeFrames frames one right after the other, all at one sample
// rate, in the audio part of an MP3 file, fed as the decoder feeds it: so that a file that
// plainly holds no MP3 is told before anything else is asked for, as the system volume is. One
// frame header alone proves little: a picture or random bytes hold some. Reads headers only, and
// only the first kProbeBytes of the audio: a huge file of something else is not read to its end for
// this.
constexpr uint64_t kProbeBytes = 16 * 1024 * 1024;
constexpr int kProbeFrames = 3;

bool HoldsMp3FrameHeader(IByteSource& source) {
    ByteRange range = Mp3AudioRange(source);
    range.end = std::min(range.end, range.begin + kProbeBytes);
    CMadInput input(source, range);
    mad_stream stream;
    mad_stream_init(&stream);
    mad_header header;
    mad_header_init(&header);
    int run = 0;
    unsigned rate = 0;
    while (run < kProbeFrames && input.Feed(&stream)) {
        while (run < kProbeFrames) {
            if (mad_header_decode(&header, &stream) == 0) {
                run = run > 0 && header.samplerate == rate ? run + 1 : 1;
                rate = header.samplerate;
            } else if (stream.error == MAD_ERROR_BUFLEN || !MAD_RECOVERABLE(stream.error)) {
                break;  // the next piece of input; a run goes on across it
            } else {
                run = 0;  // sync was lost: what came before was no stream
            }
        }
    }
    mad_header_finish(&header);
    mad_stream_finish(&stream);
    return run >= kProbeFrames;
}

}  // namespace

double LoadingGainPercent(int volume, int masterPercent) {
    return static_cast<double>(volume) * masterPercent / 100.0;
}

CardImage BuiltInCardImage(std::span<const uint8_t> resource, double gainPercent) {
    if (resource.size() < kWavHeaderSize) {
        VQ_LOG("the WAVE resource has %zu bytes, less than its header", resource.size());
        return Failed(QStringLiteral("the effect's resource has %1 bytes, less than a WAV header")
                          .arg(resource.size()));
    }
    const std::size_t dataSize = ReadLe32(resource.data() + kDataSizeOffset);
    std::size_t size = kWavHeaderSize + dataSize;
    if (size > resource.size()) {
        // Never read past the resource, whatever its header claims.
        VQ_LOG("the WAVE resource claims %zu sample bytes but holds %zu", dataSize,
               resource.size() - kWavHeaderSize);
        size = resource.size();
    }
    CardImage result;
    result.image.resize(size);
    std::memcpy(result.image.data(), resource.data(), kWavHeaderSize);
    ScaleSamples16(resource.data() + kWavHeaderSize, result.image.data() + kWavHeaderSize,
                   size - kWavHeaderSize, gainPercent / 100.0);
    return result;
}

CardImage DecodedCardImage(const QString& wavPath, bool truncated) {
    CardImage result;
    result.image = ConvertToCardFormat(wavPath);
    result.truncated = truncated;
    if (QFile::exists(wavPath) && !QFile::remove(wavPath)) {
        VQ_LOG("cannot delete the temporary file %s", qUtf8Printable(wavPath));
    }
    if (result.image.size() <= kWavHeaderSize) {
        return Failed(
            QStringLiteral("the decoded audio could not be brought to the card's format"));
    }
    return result;
}

bool ProbeAudioFile(const QString& path, AudioFileKind* kind, QString* error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("cannot read %1: no such file").arg(path);
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("cannot read %1: it is a folder").arg(path);
        return false;
    }
    CRegularFile file;
    if (!file.Open(path)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.Error());
        return false;
    }
    if (file.Size() == 0) {
        *error = QStringLiteral("%1 is empty").arg(path);
        return false;
    }
    // An MP3 as encoders write it is told by our own code, without loading libsndfile.
    if (Mp3FrameAtStart(file) && HoldsMp3FrameHeader(file)) {
        *kind = AudioFileKind::Mp3;
        return true;
    }
    CSndfileInput input;
    QString why;
    const SndfileOpen status = input.Open(path, &why);
    switch (status) {
        case SndfileOpen::Ok:
            *kind = AudioFileKind::Sndfile;
            return true;
        case SndfileOpen::Unreadable:
        case SndfileOpen::Unusable:
            *error = why;
            return false;
        case SndfileOpen::Unknown:
        case SndfileOpen::Mpeg:
        case SndfileOpen::NoLibrary:
            break;
    }
    input.Close();
    if (HoldsMp3FrameHeader(file)) {
        *kind = AudioFileKind::Mp3;
        return true;
    }
    // Without libsndfile the file may well be audio that it reads: say what is missing.
    *error = status == SndfileOpen::NoLibrary
                 ? why
                 : QStringLiteral("%1 holds no audio that can be read").arg(path);
    return false;
}

CardImage PrepareCardImage(const QString& path, AudioFileKind kind, int limitSeconds,
                           double gainPercent) {
    if (kind == AudioFileKind::Mp3) {
        if (std::optional<CardImage> made = FromMp3InMemory(path, limitSeconds, gainPercent)) {
            return std::move(*made);
        }
    }
    return FromDecoder(path, kind, limitSeconds, gainPercent);
}

}  // namespace qv7
