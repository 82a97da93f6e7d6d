/*
 * Talks to a card through its hidraw node, with one descriptor for writing, another for reading
 * and an eventfd that can end a wait. OpenDevice must succeed first: it learns the report lengths
 * from the report descriptor, and Write and Read size their transfers by them. Those lengths count
 * the report id byte, which callers never see, since both buffers keep it at index 0 and the
 * payload starts at index 1. CloseAll undoes a complete or a half-finished open.
 */
#include "HidDevice/Device/HidBase.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "HidDevice/Device/ReportDescriptor.h"
#include "common/Log.h"

namespace qv7 {
namespace {

// Retries when a signal interrupts the open. On failure the result is negative and errno still
// holds the reason, which callers log.
int OpenNode(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Resets the caller's variable to -1, so closing twice is harmless and a reused descriptor number
// is never closed by mistake.
void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

bool ReadHidrawDescriptor(int fd, std::vector<uint8_t>* descriptor) {
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return false;
    }
    // HIDIOCGRDESC takes the number of bytes to fetch from raw.size, so the size has to be asked
    // for first.
    hidraw_report_descriptor raw{};
    raw.size = static_cast<uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &raw) < 0) {
        return false;
    }
    descriptor->assign(raw.value, raw.value + size);
    return true;
}

CHidBase::CHidBase(QString path, ReportDescriptorSource descriptorSource)
    : m_path(std::move(path)), m_descriptorSource(std::move(descriptorSource)) {}

bool CHidBase::OpenDevice() {
    if (m_writeFd >= 0 || m_readFd >= 0) {
        VQ_LOG("One device is already opened.");
        return false;
    }
    const QByteArray pathText = QFile::encodeName(m_path);
    int probe = OpenNode(m_path, O_RDWR);
    if (probe < 0) {
        VQ_LOG("cannot open %s: %s", pathText.constData(), std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> descriptor;
    if (!m_descriptorSource || !m_descriptorSource(probe, &descriptor)) {
        VQ_LOG("the report descriptor of %s cannot be read: %s", pathText.constData(),
               std::strerror(errno));
        CloseFd(probe);
        return false;
    }
    // The descriptor bytes are already copied, so the probe can go before parsing, and the early
    // returns below have nothing to close.
    CloseFd(probe);
    ReportLengths lengths;
    std::string problem;
    if (!ParseReportDescriptor(descriptor.data(), descriptor.size(), &lengths, &problem)) {
        VQ_LOG("the report descriptor of %s is malformed: %s", pathText.constData(),
               problem.c_str());
        return false;
    }
    // A length of 1 is the id byte alone; such a device opens, but Write then refuses every
    // payload.
    if (lengths.input < 1 || lengths.input > kMaxHidReport || lengths.output < 1 ||
        lengths.output > kMaxHidReport) {
        VQ_LOG("invalide device report byte length.");
        return false;
    }
    m_abortFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_abortFd < 0) {
        VQ_LOG("CreateEvent failed.");
        return false;
    }
    // From here on a failure must go through CloseAll, because the eventfd is already open.
    m_writeFd = OpenNode(m_path, O_WRONLY);
    if (m_writeFd < 0) {
        VQ_LOG("CreateFile for write error.");
        CloseAll();
        return false;
    }
    // Non-blocking: Read waits in poll(), where AbortRead can reach it.
    m_readFd = OpenNode(m_path, O_RDONLY | O_NONBLOCK);
    if (m_readFd < 0) {
        VQ_LOG("CreateFile for read error: %s", std::strerror(errno));
        CloseAll();
        return false;
    }
    m_inputLength = lengths.input;
    m_outputLength = lengths.output;
    m_numbered = lengths.numbered;
    return true;
}

void CHidBase::CloseAll() {
    CloseFd(m_writeFd);
    CloseFd(m_readFd);
    CloseFd(m_abortFd);
    m_inputLength = 0;
    m_outputLength = 0;
    m_numbered = false;
}

void CHidBase::CloseDevice() {
    CloseAll();
}

// Sends one full-length report, zero-padded, with id 0. With an output length of 65, at most 64
// bytes are accepted; a payload of 10 goes out as the id byte, the 10 bytes and 54 zeros.
bool CHidBase::Write(const uint8_t* data, int length) {
    if (!data || length <= 0 || length > m_outputLength - 1) {
        VQ_LOG("invalide parameter.");
        return false;
    }
    if (m_writeFd < 0) {
        VQ_LOG("Please OpenDevice before Write.");
        return false;
    }
    std::memset(m_outputBuffer, 0, sizeof m_outputBuffer);
    std::memcpy(m_outputBuffer + 1, data, static_cast<std::size_t>(length));
    ssize_t written;
    do {
        written = ::write(m_writeFd, m_outputBuffer, static_cast<std::size_t>(m_outputLength));
    } while (written < 0 && errno == EINTR);
    // A short write counts as a failure too and is logged as EIO, since errno is not set for it.
    if (written == m_outputLength) {
        return true;
    }
    VQ_LOG("error code %ld", static_cast<long>(written < 0 ? errno : EIO));
    return false;
}

// Returns true for a report and also for an abort, where the payload is all zeros; false means a
// time-out or an error. A negative timeout waits without limit. The pointer handed out leads into
// m_inputBuffer, which the next Read clears, so use or copy the data before then.
bool CHidBase::Read(const uint8_t** out, int timeoutMs) {
    if (m_readFd < 0) {
        VQ_LOG("Please OpenDevice before Read.");
        return false;
    }
    std::memset(m_inputBuffer, 0, sizeof m_inputBuffer);
    pollfd fds[2] = {{m_readFd, POLLIN, 0}, {m_abortFd, POLLIN, 0}};
    for (;;) {
        // A time-out restarted after EINTR or a spurious wake-up may run a little long; nothing
        // here needs it exact.
        const int ready = ::poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            VQ_LOG("poll failed: %s", std::strerror(errno));
            return false;
        }
        if (ready == 0) {
            return false;
        }
        // Checked before the report, so an abort wins when both are ready. Reading the eventfd
        // sets its counter back to zero; otherwise the next Read would end at once as well.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_abortFd, &count, sizeof count);
            if (out) {
                *out = m_inputBuffer + 1;
            }
            return true;
        }
        // Tested ahead of the error flags, so input that arrives together with a hang-up is still
        // delivered.
        if (fds[0].revents & POLLIN) {
            // A device without numbered reports gets no id byte from hidraw; keep byte 0 for it.
            uint8_t* target = m_numbered ? m_inputBuffer : m_inputBuffer + 1;
            // For an input length of 65, a numbered device fills 65 bytes from index 0 and an
            // unnumbered one 64 bytes from index 1.
            const std::size_t room =
                static_cast<std::size_t>(m_numbered ? m_inputLength : m_inputLength - 1);
            const ssize_t n = ::read(m_readFd, target, room);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (n < 0) {
                VQ_LOG("read failed: %s", std::strerror(errno));
                return false;
            }
            if (out) {
                *out = m_inputBuffer + 1;
            }
            return true;
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // The node goes away with the card; the removal itself is handled by presence.
            VQ_LOG("read failed: the device reports an error (unplugged?)");
            return false;
        }
    }
}

// The eventfd keeps its count, so an abort sent while no Read is waiting ends the next one, and
// several sent before it merge into one.
void CHidBase::AbortRead() {
    if (m_abortFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_abortFd, &one, sizeof one);
    }
}

}  // namespace qv7

namespace qv7 {

int CHidBase::EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) {
    return SelectDevicePaths(ListHidrawNodes(), vendorId, productId, list,
                             [](const QString& path) { return CanOpenReadWrite(path); });
}

}  // namespace qv7
