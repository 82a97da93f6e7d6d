/*
 * Runs one decode at a time on a thread of its own: samples collect in a raw temporary file, which
 * is then copied behind a WAV header into a second file, and the outcome is queued to the owner's
 * thread. The header holds the sample byte count, which is known only once decoding has ended.
 * Start and Cleanup join an earlier worker before they touch the descriptor and paths it uses.
 */
#include "loading/DecoderWorker.h"

#include "common/Log.h"
#include "loading/TempFile.h"

#include <QFile>
#include <QObject>

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace qv7 {

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too: retrying a write that makes no progress could loop forever.
        if (n <= 0) {
            return false;
        }
        // A write may take only part: if 4096 of 4608 bytes went out, the next turn sends the
        // other 512.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

CDecoderWorker::~CDecoderWorker() {
    Cleanup();
    if (!wavPath_.isEmpty()) {
        QFile::remove(wavPath_);
    }
}

bool CDecoderWorker::Start(QObject* owner, const QString& sourcePath, int timeLimitSeconds,
                           float gainPercent, FinishHandler onFinish) {
    if (!owner) {
        return false;
    }
    // Must come before the assignments below, since an earlier worker may still be reading those
    // fields.
    Cleanup();
    owner_ = owner;
    onFinish_ = std::move(onFinish);
    timeLimit_ = timeLimitSeconds;
    gainPercent_ = gainPercent;
    Reset();
    if (!wavPath_.isEmpty()) {
        QFile::remove(wavPath_);
        wavPath_.clear();
    }
    rawPath_ = CreateTempFile(&rawFd_);
    if (rawPath_.isEmpty()) {
        return false;
    }
    sourcePath_ = sourcePath;
    // Cleanup may have raised the flag; left set, it would stop the new worker too.
    abort_ = false;
    worker_ = std::thread([this] { Run(); });
    return true;
}

void CDecoderWorker::Cleanup() {
    if (worker_.joinable()) {
        // Raised before the join, which would otherwise wait for the decode to run its course.
        abort_ = true;
        worker_.join();
    }
    if (rawFd_ >= 0) {
        ::close(rawFd_);
        rawFd_ = -1;
    }
    if (!rawPath_.isEmpty()) {
        QFile::remove(rawPath_);
        rawPath_.clear();
    }
}

bool CDecoderWorker::BuildWavFile(const WaveFormat& format) {
    const off_t rawSize = ::lseek(rawFd_, 0, SEEK_END);
    int wavFd = -1;
    wavPath_ = CreateTempFile(&wavFd);
    if (wavPath_.isEmpty()) {
        return false;
    }
    // The RIFF size field has 32 bits and counts 36 header bytes besides the samples, so at most
    // 4294967259 sample bytes fit.
    bool ok = rawSize >= 0 && static_cast<uint64_t>(rawSize) <= UINT32_MAX - 36 &&
              ::lseek(rawFd_, 0, SEEK_SET) == 0;
    if (ok) {
        uint8_t header[kWavHeaderSize];
        WriteWavHeader(header, format, static_cast<uint32_t>(rawSize));
        ok = WriteAll(wavFd, header, sizeof header);
    }
    std::vector<uint8_t> chunk(64 * 1024);
    while (ok) {
        const ssize_t n = ::read(rawFd_, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero is the end of the raw file and the only good way out of the loop.
            ok = n == 0;
            break;
        }
        ok = WriteAll(wavFd, chunk.data(), static_cast<std::size_t>(n));
    }
    // A write error may be reported only at close, so it counts as well.
    if (::close(wavFd) != 0) {
        ok = false;
    }
    if (!ok) {
        VQ_LOG("cannot write the WAV file %s: %s", qUtf8Printable(wavPath_), std::strerror(errno));
        QFile::remove(wavPath_);
        wavPath_.clear();
        return false;
    }
    ::close(rawFd_);
    // Keeps Cleanup from closing this number again, when it may belong to another file.
    rawFd_ = -1;
    QFile::remove(rawPath_);
    rawPath_.clear();
    return true;
}

void CDecoderWorker::Finish(int success, int truncated) {
    EventDecoderFinsh event;
    event.sender = owner_;
    event.success = success;
    event.truncated = truncated;
    if (success) {
        event.path = wavPath_;
    }
    // Queued on the owner: runs on its thread, and is dropped if the owner is gone by then.
    QMetaObject::invokeMethod(
        owner_, [handler = onFinish_, event] { handler(event); }, Qt::QueuedConnection);
}

}  // namespace qv7
