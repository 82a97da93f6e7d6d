/*
 * Plays the card's side of the protocol. Take receives a request, logs it, lets Handle check and
 * carry it out, and then applies the fault switches to the answer. Handle sends starts to
 * StartDownload and blocks to TakeBlock, which collect audio in m_received until StoreKey keeps
 * the finished key. Open begins a connection with fresh counts, while stored keys stay in memory
 * across connections. The fault switches are looked at again on each request, so a changed file
 * takes effect in the middle of a connection.
 */
#include "HidDevice/VirtualCard/CardModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "HidDevice/Checksum.h"
#include "common/Log.h"

namespace qv7 {
namespace {

constexpr uint8_t kStart = 0x92;
constexpr uint8_t kBlock = 0x94;
constexpr uint8_t kRemote = 0x32;
constexpr int kBlockBytes = 32;
constexpr int kBlockPayload = 4;
// What is left of a report cut short: the checksum byte is not among it.
constexpr int kShortAnswerBytes = 20;

// The total that a start's block count and its 16-bit length field fix together, or -1 when no
// total fits both: the blocks leave a window of 32 byte counts, and only one of them has the
// given low 16 bits.
int DownloadTotal(int blocks, int low16) {
    if (blocks == 0) {
        return low16 == 0 ? 0 : -1;
    }
    const int highest = blocks * kBlockBytes;
    const int lowest = highest - (kBlockBytes - 1);
    // C++ remainders can be negative, so 65536 is added and the remainder taken again to bring the
    // distance into 0..65535.
    const int total = lowest + ((low16 - lowest) % 65536 + 65536) % 65536;
    return total <= highest ? total : -1;
}

void Seal(DeviceReport& report) {
    report[kChecksumIndex] = ComputeChecksum(report.data(), kReportLength - 1);
}

// The count includes the current report: with a threshold of 3, reports 1 to 3 behave normally and
// the fault starts at report 4.
bool After(int threshold, int count) {
    return threshold != VirtualCardFaults::kOff && count > threshold;
}

}  // namespace

CCardModel::CCardModel(QString stateDir)
    : m_dir(stateDir.isEmpty() ? QString() : QDir(stateDir).absolutePath()) {}

CCardModel::~CCardModel() {
    Close();
}

QString CCardModel::TrafficFile(const QString& dir) {
    return dir + QStringLiteral("/traffic.log");
}
QString CCardModel::FaultsFile(const QString& dir) {
    return dir + QStringLiteral("/faults");
}
QString CCardModel::KeyFile(const QString& dir, int key) {
    return dir + QStringLiteral("/key%1.wav").arg(key);
}
QString CCardModel::RemoteFile(const QString& dir) {
    return dir + QStringLiteral("/remote");
}

VirtualCardFaults CCardModel::ReadFaultsFile(const QString& dir) {
    QFile file(FaultsFile(dir));
    // A file that cannot be opened gives the default switches, without a log entry.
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

void CCardModel::ReloadFaultsIfChanged() {
    if (m_dir.isEmpty()) {
        return;
    }
    const QFileInfo info(FaultsFile(m_dir));
    // A missing file is represented by an invalid time and size -1, the same values that Open
    // sets, so a folder without the file counts as unchanged.
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (stamp == m_faultsStamp && size == m_faultsSize) {
        return;
    }
    m_faultsStamp = stamp;
    m_faultsSize = size;
    // When the file has been deleted, the switches in force stay as they are.
    if (info.exists()) {
        m_faults = ReadFaultsFile(m_dir);
    }
}

void CCardModel::Open() {
    Close();
    // Forgetting the stamp makes an existing file be read again even if it did not change, which
    // replaces switches given through SetFaults.
    m_faultsStamp = QDateTime();
    m_faultsSize = -1;
    ReloadFaultsIfChanged();
    if (!m_dir.isEmpty()) {
        m_traffic = std::fopen(QFile::encodeName(TrafficFile(m_dir)).constData(), "a");
        // Without the log the card still works; LogTraffic then does nothing.
        if (!m_traffic) {
            VQ_LOG("the virtual card cannot write %s: %s", qPrintable(TrafficFile(m_dir)),
                   std::strerror(errno));
        }
    }
    m_reports = 0;
    m_blocksTaken = 0;
    // An unfinished download is dropped: the program has to send a new start.
    m_downloading = false;
}

void CCardModel::Close() {
    if (m_traffic) {
        std::fclose(m_traffic);
        m_traffic = nullptr;
    }
}

QByteArray CCardModel::StoredKey(int key) const {
    return key >= 1 && key <= 4 ? m_keys[key - 1] : QByteArray();
}

void CCardModel::LogTraffic(char direction, const DeviceReport& report) {
    if (!m_traffic) {
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    // Two characters of prefix and three per byte. The text has no terminating zero, so it is
    // written by length.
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
    // Flushed for each report, so that the log can be followed while the card runs and keeps its
    // lines if the process dies.
    std::fflush(m_traffic);
}

CCardModel::Answer CCardModel::Take(const uint8_t* data, int length) {
    ReloadFaultsIfChanged();
    DeviceReport request;
    // Clamping cuts longer reports to 40 bytes and copies nothing for a negative length.
    std::memcpy(request.bytes, data,
                static_cast<std::size_t>(std::clamp(length, 0, kReportLength)));
    LogTraffic('>', request);
    ++m_reports;
    Answer result;
    // Leaves before Handle, so an unanswered request also has no effect: its block is not stored
    // and its start begins nothing.
    if (After(m_faults.noAnswerAfter, m_reports)) {
        return result;
    }
    DeviceReport answer = Handle(request, &result.vanish);
    // Handle has already acted, so a block reported as refused here may have been stored. The
    // answer is sealed again so that only the status is wrong.
    if (After(m_faults.badStatusAfter, m_reports)) {
        answer[kStatusIndex] = 0x00;
        Seal(answer);
    }
    if (After(m_faults.badChecksumAfter, m_reports)) {
        // Comes after the sealing above, which would otherwise repair it. XOR with a nonzero value
        // always changes the byte.
        answer[kChecksumIndex] ^= 0x5A;
    }
    if (After(m_faults.unsolicitedAfter, m_reports)) {
        // A status report of the card's own; byte 0 answers no command of the program.
        Outgoing unsolicited;
        unsolicited.report[0] = 0x01;
        unsolicited.report[kStatusIndex] = kStatusAccepted;
        Seal(unsolicited.report);
        // Queued ahead of the real reply, so the program meets it first while waiting for its
        // answer.
        result.reports.push_back(unsolicited);
    }
    Outgoing reply{answer, kReportLength};
    if (After(m_faults.shortAnswerAfter, m_reports)) {
        reply.length = kShortAnswerBytes;
        // The log writes all 40 bytes, so the cut part appears there as zeros.
        std::memset(reply.report.bytes + kShortAnswerBytes, 0, kReportLength - kShortAnswerBytes);
    }
    result.reports.push_back(reply);
    for (const Outgoing& out : result.reports) {
        LogTraffic('<', out.report);
    }
    return result;
}

DeviceReport CCardModel::Handle(const DeviceReport& request, bool* vanish) {
    DeviceReport answer;
    // The reply to start 0x92 is thus 0x93. Bytes 1 and 2 are echoed, which for a block is its
    // counter.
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
    // Refusals are sealed too, so the program sees a valid reply with a refusing status rather
    // than a damaged one.
    Seal(answer);
    return answer;
}

bool CCardModel::StartDownload(const DeviceReport& request) {
    const int key = request[4];
    const int blocks = request.GetU16(5);
    const int total = DownloadTotal(blocks, request.GetU16(7));
    // Cleared before the checks, so a refused start also ends a download that was under way.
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
    // No block will follow to finish an empty download, so the key is emptied at once.
    if (blocks == 0) {
        StoreKey(key, QByteArray());
    } else {
        m_downloading = true;
    }
    return true;
}

bool CCardModel::TakeBlock(const DeviceReport& request, bool* vanish) {
    const int counter = request.GetU16(1);
    if (m_downloading && counter == m_nextBlock) {
        m_received.append(reinterpret_cast<const char*>(request.data() + kBlockPayload),
                          kBlockBytes);
        ++m_nextBlock;
        // Counts newly taken blocks over all downloads since Open, not resent ones. The vanish
        // switch below compares against this sum, and works only with a state folder.
        ++m_blocksTaken;
        if (m_nextBlock == m_blockCount) {
            m_downloading = false;
            // Blocks always add 32 bytes, so the padding of the last one is cut here: 3 blocks
            // with a total of 70 give 96 bytes, of which 26 are dropped.
            StoreKey(m_downloadKey, m_received.left(m_total));
        }
        *vanish = m_faults.removeAfterBlocks != VirtualCardFaults::kOff &&
                  m_blocksTaken >= m_faults.removeAfterBlocks && !m_dir.isEmpty();
        return true;
    }
    // Does not require m_downloading, because the last block clears it and its answer can get lost
    // as well. After a new start m_nextBlock is 0, so no block counts as resent.
    if (m_nextBlock > 0 && counter == m_nextBlock - 1) {
        // The program did not get the answer and sent the block again.
        return true;
    }
    VQ_LOG("virtual card: refused block %d (%s)", counter,
           m_downloading ? "out of order" : "no download started");
    return false;
}

void CCardModel::StoreKey(int key, const QByteArray& audio) {
    // The copy in memory is set first and remains valid if writing the file fails; the failure is
    // only logged and the block is still accepted.
    m_keys[key - 1] = audio;
    if (m_dir.isEmpty()) {
        return;
    }
    // QSaveFile replaces the target only on commit, so a reader finds the old audio or the
    // complete new one, never a part.
    QSaveFile file(KeyFile(m_dir, key));
    if (!file.open(QIODevice::WriteOnly) || file.write(audio) != audio.size() || !file.commit()) {
        VQ_LOG("virtual card: cannot store %s: %s", qPrintable(KeyFile(m_dir, key)),
               qPrintable(file.errorString()));
    }
}

void CCardModel::StoreRemote(bool on) {
    // Without a folder the switch is accepted but kept nowhere, unlike the keys.
    if (m_dir.isEmpty()) {
        return;
    }
    QSaveFile file(RemoteFile(m_dir));
    if (!file.open(QIODevice::WriteOnly) || file.write(on ? "on\n" : "off\n") < 0 ||
        !file.commit()) {
        VQ_LOG("virtual card: cannot store %s", qPrintable(RemoteFile(m_dir)));
    }
}

}  // namespace qv7
