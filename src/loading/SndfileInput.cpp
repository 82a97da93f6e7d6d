/*
 * Opens a sound file through the libsndfile function table, refuses what cannot be used and hands
 * out its frames as doubles in one or two channels. Open sets up the handle, rate and channel
 * counts that ReadFrames, Rewind and LengthMs rely on; a failed Open closes everything again,
 * after which ReadFrames gives 0 and Rewind false. DoublesToPcm16 is the separate last step from
 * those doubles to clipped 16-bit values.
 */
#include "loading/SndfileInput.h"

#include "common/Log.h"
#include "loading/SndfileLibrary.h"
#include "loading/WavParser.h"

#include <cmath>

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
            // Any Ogg stream that is not Opus is named Vorbis.
            return sub == SF_FORMAT_OPUS ? QStringLiteral("Ogg Opus")
                                         : QStringLiteral("Ogg Vorbis");
        default:
            break;
    }
    SF_FORMAT_INFO info{};
    info.format = major;
    // Other containers are looked up in libsndfile's own table, which needs no open file; the
    // hexadecimal number is the last resort.
    if (Sndfile().command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) {
        return QString::fromUtf8(info.name);
    }
    return QStringLiteral("format 0x%1").arg(major, 0, 16);
}

}  // namespace

CSndfileInput::~CSndfileInput() {
    Close();
}

// The libsndfile handle goes first, since it works on the descriptor that file_ owns. Calling this
// again, or with nothing open, does no harm.
void CSndfileInput::Close() {
    if (sndfile_) {
        Sndfile().close(sndfile_);
        sndfile_ = nullptr;
    }
    file_.Close();
    sourceChannels_ = outChannels_ = 0;
    rate_ = 0;
    frames_ = 0;
}

SndfileOpen CSndfileInput::Open(const QString& path, QString* error) {
    Close();
    SndfileOpen status = SndfileOpen::Unreadable;
    // Returns whatever `status` holds at the time of the call, so each stage below must set it
    // before its checks. The message is built before Close runs.
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        Close();
        return status;
    };
    // Only a regular file is opened, never a FIFO or a device that could hold the open.
    if (!file_.Open(path)) {
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file_.Error()));
    }
    const SndfileFunctions& sf = Sndfile();
    if (!sf.ok) {
        status = SndfileOpen::NoLibrary;
        return fail(
            QStringLiteral("cannot read %1: %2").arg(path, QString::fromStdString(sf.error)));
    }
    SF_INFO info{};
    status = SndfileOpen::Unknown;
    // SF_FALSE leaves the descriptor with file_: sf_close does not close it, so it is closed only
    // once.
    sndfile_ = sf.open_fd(file_.Fd(), SFM_READ, &info, SF_FALSE);
    // Without a handle, the reason for the failed open is asked for with a null one.
    if (!sndfile_) {
        return fail(QStringLiteral("%1 holds no audio that can be read (%2)")
                        .arg(path, QString::fromUtf8(sf.strerror(nullptr))));
    }
    // Tested ahead of the rate and channel checks, so that MPEG audio is reported as Mpeg whatever
    // its other properties.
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
    sf.command(sndfile_, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    sourceChannels_ = info.channels;
    // Mono and stereo pass through; six channels, say, become one.
    outChannels_ = info.channels <= 2 ? info.channels : 1;
    rate_ = static_cast<uint32_t>(info.samplerate);
    frames_ = info.frames;
    formatName_ = FormatNameOf(info.format);
    // Needs rate_ and frames_ set above. At 44100 Hz, 44 frames round down to 0 ms and are
    // refused, 45 give 1 ms. A frame count of 0 or less is refused here too.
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

// `out` must have room for `frames` times the output channels. Returns the frames read, which may
// be fewer than asked for; an error gives 0.
std::size_t CSndfileInput::ReadFrames(double* out, std::size_t frames) {
    if (!sndfile_ || frames == 0) {
        return 0;
    }
    if (sourceChannels_ == outChannels_) {
        const sf_count_t got =
            Sndfile().readf_double(sndfile_, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    const auto channels = static_cast<std::size_t>(sourceChannels_);
    // Sized for the source's channels, not the output's: 4096 frames of six channels take 24576
    // doubles.
    mixBuffer_.resize(frames * channels);
    const sf_count_t got =
        Sndfile().readf_double(sndfile_, mixBuffer_.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        return 0;
    }
    const auto n = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += mixBuffer_[i * channels + c];
        }
        // The average, not the sum, keeps the mix within full scale: six channels at 0.5 add up to
        // 3.0 and give 0.5.
        out[i] = sum / static_cast<double>(channels);
    }
    return n;
}

// sf_seek returns the new position, or -1 on failure, so 0 means success here.
bool CSndfileInput::Rewind() {
    return sndfile_ && Sndfile().seek(sndfile_, 0, SEEK_SET) == 0;
}

void DoublesToPcm16(const double* in, int16_t* out, std::size_t count, double gain) {
    for (std::size_t i = 0; i < count; ++i) {
        // Full scale is 32768: at gain 1, -1.0 gives exactly -32768, while 1.0 gives 32768 and is
        // clipped to 32767. Fractions are cut toward zero, so 1.6 becomes 1 and -1.6 becomes -1.
        double v = std::trunc(in[i] * 32768.0 * gain);
        // NaN fails both range comparisons, so without this test it would reach the cast, whose
        // result is then undefined.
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
