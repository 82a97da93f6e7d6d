// The virtual card: an ICommunicateDevice that plays the card's side of the protocol (CCardModel)
// in the program's own process.
//
// With a state folder DIR it keeps the model's files there (CardModel.h) and one of its own:
//   DIR/present       while it exists the card is plugged; deleting it is an unplug (writes
//                     fail from then on, reads fail once the answers already sent are read)
// Without a state folder the card lives in memory only: always plugged, no files.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "HidDevice/Device/ICommunicateDevice.h"
#include "HidDevice/DeviceReport.h"
#include "HidDevice/VirtualCard/CardModel.h"
#include "HidDevice/VirtualCard/VirtualCardFaults.h"

namespace qv7 {

class CVirtualCard final : public ICommunicateDevice {
public:
    static constexpr uint16_t kVendorId = CCardModel::kVendorId;
    static constexpr uint16_t kProductId = CCardModel::kProductId;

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
    QString Name() const override { return m_dir; }

    void SetFaults(const VirtualCardFaults& faults);
    VirtualCardFaults Faults();
    // The audio of the last finished download into key 1..4 (also kept in memory with a folder).
    QByteArray StoredKey(int key);
    int ReportsReceived();

    static QString PresentFile(const QString& dir);
    static bool IsPresent(const QString& dir);
    // The model's files, named here too for the virtual card's users.
    static QString TrafficFile(const QString& dir) { return CCardModel::TrafficFile(dir); }
    static QString FaultsFile(const QString& dir) { return CCardModel::FaultsFile(dir); }
    static QString KeyFile(const QString& dir, int key) { return CCardModel::KeyFile(dir, key); }
    static QString RemoteFile(const QString& dir) { return CCardModel::RemoteFile(dir); }
    static VirtualCardFaults ReadFaultsFile(const QString& dir) {
        return CCardModel::ReadFaultsFile(dir);
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        DeviceReport report;
        Clock::time_point readyAt;
    };
    bool StillPresent() const;

    const QString m_dir;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    CCardModel m_model;
    bool m_open = false;
    bool m_aborted = false;
    bool m_removed = false;
    std::deque<Pending> m_pending;
    // What Read hands out; larger than a report, as the transport contract asks.
    uint8_t m_readBuffer[64] = {};
};

}  // namespace qv7
