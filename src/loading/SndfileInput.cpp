#include "loading/SndfileInput.h"

#include "common/Log.h"
#include "loading/WavParser.h"

#include <QFile>

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

QString FormatNameOf(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    const int sub = format & SF_FORMAT_SUBMASK;
    switch (major) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
            return QStringLiteral("WAV");
        case SF_FORMAT_FLAC:
            return QStringLiteral("FLAC");
        case SF_FORMAT_OGG:
            return sub == SF_FORMAT_OPUS ? QStringLiteral("Ogg Opus")
                                         : QStringLiteral("Ogg Vorbis");
        default:
            break;
    }
    SF_FORMAT_INFO info{};
    info.format = major;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) {
        return QString::fromUtf8(info.name);
    }
    return QStringLiteral("format 0x%1").arg(major, 0, 16);
}

}  // namespace

CSndfileInput::~CSndfileInput() {
    Close();
}

void CSndfileInput::Close() {
    if (file_) {
        sf_close(file_);
        file_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    sourceChannels_ = outChannels_ = 0;
    rate_ = 0;
    frames_ = 0;
}

SndfileOpen CSndfileInput::Open(const QString& path, QString* error) {
    Close();
    SndfileOpen status = SndfileOpen::Unreadable;
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        Close();
        return status;
    };
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking so that a FIFO in the file's place cannot hold the open; only regular files
    // are read at all.
    fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return fail(QStringLiteral("cannot read %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        return fail(QStringLiteral("cannot read %1: it is not a regular file").arg(path));
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    SF_INFO info{};
    status = SndfileOpen::Unknown;
    file_ = sf_open_fd(fd_, SFM_READ, &info, SF_FALSE);
    if (!file_) {
        return fail(QStringLiteral("%1 holds no audio that can be read (%2)")
                        .arg(path, QString::fromUtf8(sf_strerror(nullptr))));
    }
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        status = SndfileOpen::Mpeg;
        return fail(QStringLiteral("%1 is MPEG audio").arg(path));
    }
    status = SndfileOpen::Unusable;
    if (info.samplerate < static_cast<int>(kMinSampleRate) ||
        info.samplerate > static_cast<int>(kMaxSampleRate)) {
        return fail(QStringLiteral("%1 has a sample rate of %2 Hz; 1000 to 768000 Hz can be played")
                        .arg(path)
                        .arg(info.samplerate));
    }
    if (info.channels < 1) {
        return fail(QStringLiteral("%1 has no channels").arg(path));
    }
    // Values beyond full scale in float files come back as they are; DoublesToPcm16 clips them.
    sf_command(file_, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    sourceChannels_ = info.channels;
    outChannels_ = info.channels <= 2 ? info.channels : 1;
    rate_ = static_cast<uint32_t>(info.samplerate);
    frames_ = info.frames;
    formatName_ = FormatNameOf(info.format);
    if (LengthMs() == 0) {
        return fail(QStringLiteral("%1 holds less than a millisecond of audio").arg(path));
    }
    return SndfileOpen::Ok;
}

uint64_t CSndfileInput::LengthMs() const {
    if (rate_ == 0 || frames_ <= 0) {
        return 0;
    }
    return static_cast<uint64_t>(frames_) * 1000 / rate_;
}

std::size_t CSndfileInput::ReadFrames(double* out, std::size_t frames) {
    if (!file_ || frames == 0) {
        return 0;
    }
    if (sourceChannels_ == outChannels_) {
        const sf_count_t got = sf_readf_double(file_, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    const auto channels = static_cast<std::size_t>(sourceChannels_);
    mixBuffer_.resize(frames * channels);
    const sf_count_t got =
        sf_readf_double(file_, mixBuffer_.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        return 0;
    }
    const auto n = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += mixBuffer_[i * channels + c];
        }
        out[i] = sum / static_cast<double>(channels);
    }
    return n;
}

bool CSndfileInput::Rewind() {
    return file_ && sf_seek(file_, 0, SEEK_SET) == 0;
}

void DoublesToPcm16(const double* in, int16_t* out, std::size_t count, double gain) {
    for (std::size_t i = 0; i < count; ++i) {
        double v = std::trunc(in[i] * 32768.0 * gain);
        if (std::isnan(v)) {
            v = 0;
        } else if (v < -32768.0) {
            v = -32768.0;
        } else if (v > 32767.0) {
            v = 32767.0;
        }
        out[i] = static_cast<int16_t>(v);
    }
}

}  // namespace qv7
