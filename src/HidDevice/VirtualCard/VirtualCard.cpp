#include "HidDevice/VirtualCard/VirtualCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "HidDevice/Checksum.h"
#include "common/Log.h"

namespace qv7 {
namespace {

constexpr uint8_t kStart = 0x92;
constexpr uint8_t kBlock = 0x94;
constexpr uint8_t kRemote = 0x32;
constexpr int kBlockBytes = 32;
constexpr int kBlockPayload = 4;

// The total that a start's block count and its 16-bit length field fix together, or -1 when no
// total fits both: the blocks leave a window of 32 byte counts, and only one of them has the
// given low 16 bits.
int DownloadTotal(int blocks, int low16) {
    if (blocks == 0) {
        return low16 == 0 ? 0 : -1;
    }
    const int highest = blocks * kBlockBytes;
    const int lowest = highest - (kBlockBytes - 1);
    const int total = lowest + ((low16 - lowest) % 65536 + 65536) % 65536;
    return total <= highest ? total : -1;
}

void Seal(DeviceReport& report) {
    report[kChecksumIndex] = ComputeChecksum(report.data(), kReportLength - 1);
}

bool After(int threshold, int count) {
    return threshold != VirtualCardFaults::kOff && count > threshold;
}

}  // namespace

CVirtualCard::CVirtualCard(QString stateDir)
    : m_dir(stateDir.isEmpty() ? QString() : QDir(stateDir).absolutePath()) {}

CVirtualCard::~CVirtualCard() {
    if (m_traffic) {
        std::fclose(m_traffic);
    }
}

QString CVirtualCard::PresentFile(const QString& dir) {
    return dir + QStringLiteral("/present");
}
QString CVirtualCard::TrafficFile(const QString& dir) {
    return dir + QStringLiteral("/traffic.log");
}
QString CVirtualCard::FaultsFile(const QString& dir) {
    return dir + QStringLiteral("/faults");
}
QString CVirtualCard::KeyFile(const QString& dir, int key) {
    return dir + QStringLiteral("/key%1.wav").arg(key);
}
QString CVirtualCard::RemoteFile(const QString& dir) {
    return dir + QStringLiteral("/remote");
}

bool CVirtualCard::IsPresent(const QString& dir) {
    return ::access(QFile::encodeName(PresentFile(dir)).constData(), F_OK) == 0;
}

VirtualCardFaults CVirtualCard::ReadFaultsFile(const QString& dir) {
    QFile file(FaultsFile(dir));
    if (!file.open(QIODevice::ReadOnly)) {
        return VirtualCardFaults{};
    }
    QStringList problems;
    const VirtualCardFaults faults = VirtualCardFaults::Parse(file.read(64 * 1024), &problems);
    for (const QString& problem : problems) {
        VQ_LOG("virtual card %s: %s", qPrintable(dir), qPrintable(problem));
    }
    return faults;
}

bool CVirtualCard::StillPresent() const {
    return m_dir.isEmpty() || IsPresent(m_dir);
}

void CVirtualCard::ReloadFaultsIfChanged() {
    if (m_dir.isEmpty()) {
        return;
    }
    const QFileInfo info(FaultsFile(m_dir));
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (stamp == m_faultsStamp && size == m_faultsSize) {
        return;
    }
    m_faultsStamp = stamp;
    m_faultsSize = size;
    if (info.exists()) {
        m_faults = ReadFaultsFile(m_dir);
    }
}

bool CVirtualCard::IsOpen() {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool CVirtualCard::OpenDevice() {
    std::lock_guard lock(m_mutex);
    if (m_open) {
        VQ_LOG("One device is already opened.");
        return false;
    }
    if (!StillPresent()) {
        VQ_LOG("the virtual card in %s is unplugged (it has no \"present\" file)",
               qPrintable(m_dir));
        return false;
    }
    m_faultsStamp = QDateTime();
    m_faultsSize = -1;
    ReloadFaultsIfChanged();
    if (!m_dir.isEmpty()) {
        m_traffic = std::fopen(QFile::encodeName(TrafficFile(m_dir)).constData(), "a");
        if (!m_traffic) {
            VQ_LOG("the virtual card cannot write %s: %s", qPrintable(TrafficFile(m_dir)),
                   std::strerror(errno));
        }
    }
    m_pending.clear();
    m_aborted = false;
    m_removed = false;
    m_reports = 0;
    m_blocksTaken = 0;
    m_downloading = false;
    m_open = true;
    return true;
}

void CVirtualCard::CloseDevice() {
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
        m_pending.clear();
        if (m_traffic) {
            std::fclose(m_traffic);
            m_traffic = nullptr;
        }
    }
    m_changed.notify_all();
}

int CVirtualCard::GetInputLength() {
    std::lock_guard lock(m_mutex);
    return m_open ? kReportLength : 0;
}

int CVirtualCard::GetOutputLength() {
    std::lock_guard lock(m_mutex);
    return m_open ? m_faults.outputLength : 0;
}

void CVirtualCard::SetFaults(const VirtualCardFaults& faults) {
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

VirtualCardFaults CVirtualCard::Faults() {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

QByteArray CVirtualCard::StoredKey(int key) {
    std::lock_guard lock(m_mutex);
    return key >= 1 && key <= 4 ? m_keys[key - 1] : QByteArray();
}

int CVirtualCard::ReportsReceived() {
    std::lock_guard lock(m_mutex);
    return m_reports;
}

void CVirtualCard::LogTraffic(char direction, const DeviceReport& report) {
    if (!m_traffic) {
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    char line[2 + kReportLength * 3 + 1];
    line[0] = direction;
    line[1] = ' ';
    char* p = line + 2;
    for (int i = 0; i < kReportLength; ++i) {
        *p++ = kHex[report[i] >> 4];
        *p++ = kHex[report[i] & 0xF];
        *p++ = i + 1 < kReportLength ? ' ' : '\n';
    }
    std::fwrite(line, 1, static_cast<std::size_t>(p - line), m_traffic);
    std::fflush(m_traffic);
}

void CVirtualCard::Queue(const DeviceReport& report, Clock::time_point readyAt) {
    LogTraffic('<', report);
    m_pending.push_back({report, readyAt});
}

bool CVirtualCard::Write(const uint8_t* data, int length) {
    {
        std::lock_guard lock(m_mutex);
        if (!data || length <= 0 || length > (m_open ? m_faults.outputLength : 0)) {
            VQ_LOG("invalide parameter.");
            return false;
        }
        if (!StillPresent()) {
            m_removed = true;
            VQ_LOG("the virtual card was unplugged: the write fails");
            m_changed.notify_all();
            return false;
        }
        ReloadFaultsIfChanged();
        DeviceReport request;
        std::memcpy(request.bytes, data, static_cast<std::size_t>(std::min(length, kReportLength)));
        LogTraffic('>', request);
        ++m_reports;
        if (!After(m_faults.noAnswerAfter, m_reports)) {
            bool vanish = false;
            DeviceReport answer = Handle(request, &vanish);
            if (After(m_faults.badStatusAfter, m_reports)) {
                answer[kStatusIndex] = 0x00;
                Seal(answer);
            }
            if (After(m_faults.badChecksumAfter, m_reports)) {
                answer[kChecksumIndex] ^= 0x5A;
            }
            const Clock::time_point readyAt =
                Clock::now() + std::chrono::milliseconds(m_faults.latencyMs);
            if (After(m_faults.unsolicitedAfter, m_reports)) {
                // A status report of the card's own; byte 0 answers no command of the program.
                DeviceReport unsolicited;
                unsolicited[0] = 0x01;
                unsolicited[kStatusIndex] = kStatusAccepted;
                Seal(unsolicited);
                Queue(unsolicited, readyAt);
            }
            Queue(answer, readyAt);
            if (vanish) {
                QFile::remove(PresentFile(m_dir));
                m_removed = true;
            }
        }
    }
    m_changed.notify_all();
    return true;
}

DeviceReport CVirtualCard::Handle(const DeviceReport& request, bool* vanish) {
    DeviceReport answer;
    answer[0] = static_cast<uint8_t>(request[0] + 1);
    answer[1] = request[1];
    answer[2] = request[2];
    bool taken = false;
    if (request[kChecksumIndex] != ComputeChecksum(request.data(), kReportLength - 1)) {
        VQ_LOG("virtual card: request 0x%02x has a wrong checksum", request[0]);
    } else if (request[0] == kStart) {
        taken = StartDownload(request);
    } else if (request[0] == kBlock) {
        taken = TakeBlock(request, vanish);
    } else if (request[0] == kRemote && (request[4] == 0xAA || request[4] == 0x55)) {
        StoreRemote(request[4] == 0xAA);
        taken = true;
    } else {
        VQ_LOG("virtual card: request 0x%02x (payload 0x%02x) is not a command of the card",
               request[0], request[4]);
    }
    answer[kStatusIndex] = taken ? kStatusAccepted : 0x00;
    Seal(answer);
    return answer;
}

bool CVirtualCard::StartDownload(const DeviceReport& request) {
    const int key = request[4];
    const int blocks = request.GetU16(5);
    const int total = DownloadTotal(blocks, request.GetU16(7));
    m_downloading = false;
    if (key < 1 || key > 4 || total < 0) {
        VQ_LOG("virtual card: refused start (key %d, %d blocks, length field %u)", key, blocks,
               request.GetU16(7));
        return false;
    }
    m_downloadKey = key;
    m_blockCount = blocks;
    m_nextBlock = 0;
    m_total = total;
    m_received.clear();
    m_received.reserve(blocks * kBlockBytes);
    if (blocks == 0) {
        StoreKey(key, QByteArray());
    } else {
        m_downloading = true;
    }
    return true;
}

bool CVirtualCard::TakeBlock(const DeviceReport& request, bool* vanish) {
    const int counter = request.GetU16(1);
    if (m_downloading && counter == m_nextBlock) {
        m_received.append(reinterpret_cast<const char*>(request.data() + kBlockPayload),
                          kBlockBytes);
        ++m_nextBlock;
        ++m_blocksTaken;
        if (m_nextBlock == m_blockCount) {
            m_downloading = false;
            StoreKey(m_downloadKey, m_received.left(m_total));
        }
        *vanish = m_faults.removeAfterBlocks != VirtualCardFaults::kOff &&
                  m_blocksTaken >= m_faults.removeAfterBlocks && !m_dir.isEmpty();
        return true;
    }
    if (m_nextBlock > 0 && counter == m_nextBlock - 1) {
        // The program did not get the answer and sent the block again.
        return true;
    }
    VQ_LOG("virtual card: refused block %d (%s)", counter,
           m_downloading ? "out of order" : "no download started");
    return false;
}

void CVirtualCard::StoreKey(int key, const QByteArray& audio) {
    m_keys[key - 1] = audio;
    if (m_dir.isEmpty()) {
        return;
    }
    QSaveFile file(KeyFile(m_dir, key));
    if (!file.open(QIODevice::WriteOnly) || file.write(audio) != audio.size() || !file.commit()) {
        VQ_LOG("virtual card: cannot store %s: %s", qPrintable(KeyFile(m_dir, key)),
               qPrintable(file.errorString()));
    }
}

void CVirtualCard::StoreRemote(bool on) {
    if (m_dir.isEmpty()) {
        return;
    }
    QSaveFile file(RemoteFile(m_dir));
    if (!file.open(QIODevice::WriteOnly) || file.write(on ? "on\n" : "off\n") < 0 ||
        !file.commit()) {
        VQ_LOG("virtual card: cannot store %s", qPrintable(RemoteFile(m_dir)));
    }
}

bool CVirtualCard::Read(const uint8_t** out, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (!m_open) {
        VQ_LOG("Please OpenDevice before Read.");
        return false;
    }
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    std::memset(m_readBuffer, 0, sizeof m_readBuffer);
    for (;;) {
        if (!m_open) {
            return false;
        }
        if (m_aborted) {
            m_aborted = false;
            if (out) {
                *out = m_readBuffer;
            }
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (!m_pending.empty() && m_pending.front().readyAt <= now) {
            std::memcpy(m_readBuffer, m_pending.front().report.bytes, kReportLength);
            m_pending.pop_front();
            if (out) {
                *out = m_readBuffer;
            }
            return true;
        }
        if (m_removed && m_pending.empty()) {
            return false;
        }
        if (limited && now >= deadline) {
            return false;
        }
        Clock::time_point until = limited ? deadline : Clock::time_point::max();
        if (!m_pending.empty()) {
            until = std::min(until, m_pending.front().readyAt);
        }
        if (until == Clock::time_point::max()) {
            m_changed.wait(lock);
        } else {
            m_changed.wait_until(lock, until);
        }
    }
}

void CVirtualCard::AbortRead() {
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_changed.notify_all();
}

}  // namespace qv7
