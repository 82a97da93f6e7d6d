// The card's side of the protocol, apart from how reports reach it: what it answers to each
// request, the keys it stores, its fault switches and its traffic log. The virtual card
// (CVirtualCard) drives it in memory; the kernel lane's card emulator drives the same model on
// /dev/uhid and on a USB gadget, so that both speak exactly one protocol.
//
// It checks each request's checksum, answers command + 1 with status 0xFF and a correct checksum
// (status 0x00 for a request it refuses: bad checksum, unknown command, key outside 1..4, a start
// whose block count and 16-bit length do not fit together, a block out of order), takes the
// blocks of a download in order (a resent block, with the counter just taken, is answered again
// and not stored twice) and stores each finished key.
//
// With a state folder DIR:
//   DIR/key1.wav..key4.wav   the bytes of the last finished download into each key, cut to the
//                     total that the block count and the 16-bit length field fix together
//   DIR/remote        "on" or "off", the last remote switch
//   DIR/traffic.log   one line per report: "> " from the program, "< " from the card, then the
//                     40 report bytes as lower-case hex pairs separated by single spaces
//   DIR/faults        the fault switches (VirtualCardFaults.h); read when the card is opened and
//                     again whenever the file changes, replacing what SetFaults set
// Without a state folder it lives in memory only. Not thread-safe: its transport serialises.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdio>
#include <vector>

#include "HidDevice/DeviceReport.h"
#include "HidDevice/VirtualCard/VirtualCardFaults.h"

namespace qv7 {

class CCardModel {
public:
    static constexpr uint16_t kVendorId = 0x319D;
    static constexpr uint16_t kProductId = 0x0033;

    // One input report as the card sends it: `length` bytes of `report` (fewer than 40 when the
    // card plays a short report; the transport fills the rest as the kernel would).
    struct Outgoing {
        DeviceReport report;
        int length = kReportLength;
    };
    struct Answer {
        std::vector<Outgoing> reports;
        // The card vanishes once these are sent (the remove_after_blocks switch).
        bool vanish = false;
    };

    explicit CCardModel(QString stateDir = {});
    ~CCardModel();
    CCardModel(const CCardModel&) = delete;
    CCardModel& operator=(const CCardModel&) = delete;

    // A new connection: the counts of the "_after" switches start again, the faults file is read
    // again and the traffic log is opened.
    void Open();
    void Close();
    // One output report as the transport received it (its first 40 bytes count).
    Answer Take(const uint8_t* data, int length);

    void SetFaults(const VirtualCardFaults& faults) { m_faults = faults; }
    const VirtualCardFaults& Faults() const { return m_faults; }
    // Reads DIR/faults again if it changed since it was last read.
    void ReloadFaultsIfChanged();
    // The audio of the last finished download into key 1..4 (also kept in memory with a folder).
    QByteArray StoredKey(int key) const;
    int ReportsReceived() const { return m_reports; }
    const QString& Dir() const { return m_dir; }

    static QString TrafficFile(const QString& dir);
    static QString FaultsFile(const QString& dir);
    static QString KeyFile(const QString& dir, int key);
    static QString RemoteFile(const QString& dir);
    // The switches of DIR/faults (defaults when there is none); problems are logged.
    static VirtualCardFaults ReadFaultsFile(const QString& dir);

private:
    // What the card makes of one request; the answer's status says whether it took it.
    DeviceReport Handle(const DeviceReport& request, bool* vanish);
    bool StartDownload(const DeviceReport& request);
    bool TakeBlock(const DeviceReport& request, bool* vanish);
    void StoreKey(int key, const QByteArray& audio);
    void StoreRemote(bool on);
    void LogTraffic(char direction, const DeviceReport& report);

    const QString m_dir;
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
