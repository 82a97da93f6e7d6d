// The virtual card: an ICommunicateDevice that plays the card's side of the protocol.
//
// It checks each request's checksum, answers command + 1 with status 0xFF and a correct checksum
// (status 0x00 for a request it refuses: bad checksum, unknown command, key outside 1..4, a start
// whose block count and 16-bit length do not fit together, a block out of order), takes the
// blocks of a download in order (a resent block, with the counter just taken, is answered again
// and not stored twice) and stores each finished key.
//
// With a state folder DIR:
//   DIR/present       while it exists the card is plugged; deleting it is an unplug (writes
//                     fail from then on, reads fail once the answers already sent are read)
//   DIR/key1.wav..key4.wav   the bytes of the last finished download into each key, cut to the
//                     total that the block count and the 16-bit length field fix together
//   DIR/remote        "on" or "off", the last remote switch
//   DIR/traffic.log   one line per report: "> " from the program, "< " from the card, then the
//                     40 report bytes as lower-case hex pairs separated by single spaces
//   DIR/faults        the fault switches (VirtualCardFaults.h); read when the card is opened and
//                     again whenever the file changes, replacing what SetFaults set
// Without a state folder the card lives in memory only: always plugged, no files.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/DeviceReport.h"
#include "HidDevice/VirtualCard/VirtualCardFaults.h"

namespace qv7 {

class CVirtualCard final : public ICommunicateDevice {
public:
    static constexpr uint16_t kVendorId = 0x319D;
    static constexpr uint16_t kProductId = 0x0033;

    explicit CVirtualCard(QString stateDir = {});
    ~CVirtualCard() override;

    bool IsOpen() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Write(const uint8_t* data, int length) override;
    bool Read(const uint8_t** out, int timeoutMs) override;
    void AbortRead() override;
    int GetInputLength() override;
    int GetOutputLength() override;

    void SetFaults(const VirtualCardFaults& faults);
    VirtualCardFaults Faults();
    // The audio of the last finished download into key 1..4 (also kept in memory with a folder).
    QByteArray StoredKey(int key);
    int ReportsReceived();

    static QString PresentFile(const QString& dir);
    static QString TrafficFile(const QString& dir);
    static QString FaultsFile(const QString& dir);
    static QString KeyFile(const QString& dir, int key);
    static QString RemoteFile(const QString& dir);
    static bool IsPresent(const QString& dir);
    // The switches of DIR/faults (defaults when there is none); problems are logged.
    static VirtualCardFaults ReadFaultsFile(const QString& dir);

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        DeviceReport report;
        Clock::time_point readyAt;
    };
    // What the card makes of one request; the answer's status says whether it took it.
    DeviceReport Handle(const DeviceReport& request, bool* vanish);
    bool StartDownload(const DeviceReport& request);
    bool TakeBlock(const DeviceReport& request, bool* vanish);
    void StoreKey(int key, const QByteArray& audio);
    void StoreRemote(bool on);
    void Queue(const DeviceReport& report, Clock::time_point readyAt);
    void LogTraffic(char direction, const DeviceReport& report);
    void ReloadFaultsIfChanged();
    bool StillPresent() const;

    const QString m_dir;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_aborted = false;
    bool m_removed = false;
    std::deque<Pending> m_pending;
    // What Read hands out; larger than a report, as the transport contract asks.
    uint8_t m_readBuffer[64] = {};

    VirtualCardFaults m_faults;
    QDateTime m_faultsStamp;
    qint64 m_faultsSize = -1;
    int m_reports = 0;
    int m_blocksTaken = 0;

    bool m_downloading = false;
    int m_downloadKey = 0;
    int m_blockCount = 0;
    int m_nextBlock = 0;
    int m_total = 0;
    QByteArray m_received;
    QByteArray m_keys[4];

    std::FILE* m_traffic = nullptr;
};

}  // namespace qv7
