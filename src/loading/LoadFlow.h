// Loading one effect into one of the card's hardware keys: everything the load dialog does
// between its creation and its closing, without the window.
//
// A built-in effect (a WAVE resource in the card's format) is copied with its header unchanged
// and its samples scaled by the loading gain. A custom effect (an MP3, WAV, FLAC, Ogg Vorbis or
// Opus file) is decoded on its decoder's worker thread (MakeEffectDecoder) up to the key's time
// limit at that gain, brought to the card's format and its temporary WAV file deleted. Either
// image then goes to the download worker, whose messages come back as progress signals. The gain
// is volume x master / 100 percent x the effect's own factor: the settings' volume, the system's
// output volume and the effect's volume (with even loudness, its loudness correction).
//
// Thread: the UI thread, for every call and every signal; the decoder and the download run on
// workers of their own and reach this object only through queued calls.
// Lifetime: the flow owns the image, the decoder and the transfer task. Destroying it while a
// download runs (the program quits) stops the download before its next block; a request still
// waiting for its answer after 400 ms is ended by disconnecting the card. Either way the card is
// left as after an unplug mid-download, and the destructor returns within about half a second.
// A download while another process downloads to the same card ends with CardBusy.
#pragma once

#include "HidDevice/Transfer.h"
#include "HidDevice/TransferRelay.h"
#include "loading/EffectDecoder.h"
#include "loading/LoadFlowMessages.h"
#include "loading/MasterVolume.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace qv7 {

class CAppConfig;
class ICommDeviceMgmt;

// What one load needs, as the load command has found it.
struct LoadRequest {
    int key = 0;                        // 1 = key A ... 4 = key D
    bool builtIn = false;               // true: `resource`; false: `filePath`
    std::span<const uint8_t> resource;  // the WAVE resource, valid for the whole run
    QString filePath;                   // the custom effect's audio file (MP3, WAV, FLAC, ...)
    int volume = 0;                     // the settings' volume, percent
    double effectGain = 1.0;            // the effect's own factor (its volume, even loudness)
};

// The checks of the load command before any dialog opens: a connected card, then the effect of
// `effectId` (a built-in one with its WAVE resource: FindWaveResource, which needs the settings'
// module instance). None, with `request` filled, when the load can start; otherwise the message
// to show (owner: the main window) and no dialog.
LoadMessage PrepareLoad(ICommDeviceMgmt* manager, const CAppConfig& settings, int effectId, int key,
                        LoadRequest* request);

class CLoadFlow : public QObject {
    Q_OBJECT

public:
    using MasterVolumeReader = std::function<MasterVolumeReading()>;

    // `manager` must outlive the flow. The master volume is read with ReadMasterVolume unless
    // another reader is given.
    explicit CLoadFlow(ICommDeviceMgmt& manager, MasterVolumeReader readMaster = {},
                       QObject* parent = nullptr);
    ~CLoadFlow() override;
    CLoadFlow(const CLoadFlow&) = delete;
    CLoadFlow& operator=(const CLoadFlow&) = delete;

    // Begins the load; once per flow. From here on `finished` comes exactly once, possibly
    // before Start returns (the master volume cannot be read, the worker cannot be started).
    // False, with nothing emitted, for a second call or a request without a key 1..4 or without
    // its audio.
    bool Start(const LoadRequest& request);

    // The image being sent (header and samples), empty before it is prepared.
    const std::vector<uint8_t>& Image() const { return image_; }

signals:
    // The audio was cut to fit the key (CapacityNotice, with the seconds the key keeps). Emitted
    // before the download starts, which waits for the connected slots to return (a modal notice
    // holds it back, as the notice comes first).
    void notice(LoadMessage message, int keySeconds);
    // The download has begun: `total` bytes will be sent (at most 1,400,000).
    void progressRange(int total);
    // Bytes sent so far, after each block the card took.
    void progressValue(int sent);
    // The load is over: None when the card took everything, else the failure to show.
    void finished(LoadMessage message);

private:
    void PrepareBuiltIn(std::span<const uint8_t> resource, double gainPercent);
    void OnDecoderFinished(const EventDecoderFinsh& event);
    void StartTransfer();
    void OnTransferMessage(unsigned message, quint64 wParam, qint64 lParam);
    void Finish(LoadMessage message);

    enum class State { Idle, Preparing, Transferring, Finished };

    ICommDeviceMgmt& manager_;
    MasterVolumeReader readMaster_;
    State state_ = State::Idle;
    int key_ = 0;
    std::vector<uint8_t> image_;
    CTransferRelay relay_;
    TransferTask task_;
    std::unique_ptr<IEffectDecoder> decoder_;
};

}  // namespace qv7
