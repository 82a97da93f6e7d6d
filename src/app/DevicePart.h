// CDevicePart: the sound-card objects of the program (IDevicePart), on the hidraw cards of the
// machine or on the virtual card of `--virtual-card DIR`.
//
// It owns the protocol codec, the device builder (with the manager and the transport) and the
// presence handler. Start connects to the first supported card that is present; while a main
// window exists, WatchPresence follows plug and unplug on the UI thread's event loop and tells
// the main window when its background has to follow the kind of card. The ids and kind of the
// card last found are copied into the application context whenever they change.
//
// Thread: the UI thread only (the manager's receive thread is its own business).
#pragma once

#include "HidDevice/DevicePresence.h"
#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/PresenceNotifier.h"
#include "HidDevice/PresencePoller.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/SupportedDevices.h"
#include "app/AppParts.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qv7 {

// The folder of `--virtual-card DIR` (or `--virtual-card=DIR`) among the arguments (program name
// first), made absolute against the current folder; empty when the switch is not there. A switch
// without a folder is logged and ignored. The last one given wins.
QString VirtualCardDirFromArguments(const QStringList& arguments);

class CDevicePart final : public IDevicePart {
public:
    // An empty `virtualCardDir` means the machine's hidraw cards.
    explicit CDevicePart(QString virtualCardDir);
    // Stops watching, disconnects a connected card (stopping its receive loop) and destroys the
    // builder with its manager and transport.
    ~CDevicePart() override;

    bool Start(CAppContext& context) override;

    // With `later`, Start makes the builder and the manager but leaves the card alone until
    // ConnectPending: opening it waits for the receive loop to run (about 100 ms), which the
    // first frame of the window should not wait for.
    void SetConnectLater(bool later) { connectLater_ = later; }
    // The connection Start left for later, once; nothing when there is none or a card is already
    // connected (an arrival came first). True when a card was found.
    bool ConnectPending();
    bool HasPendingConnect() const { return connectPending_; }

    // Follows arrivals and removals until StopWatchingPresence; `skinHook` (may be empty) is given
    // the card's kind whenever the main window's background should change. Without a presence
    // monitor on this bus (logged) the bus is asked every second instead. Calling it again
    // replaces both.
    void WatchPresence(CDevicePresence::SkinHook skinHook);
    void StopWatchingPresence();
    bool IsWatchingPresence() const {
        return (notifier_ && notifier_->IsWatching()) || poller_ != nullptr;
    }

    // Reacts to one arrival or removal as a notification of the system would (tests, and the
    // presence monitor).
    void OnDeviceChange(const DeviceChange& change);

    const QString& VirtualCardDir() const { return virtualCardDir_; }
    // Null before Start.
    CHidDeviceBuilder* Builder() { return builder_.get(); }
    CDevicePresence* Presence() { return presence_.get(); }

private:
    void CopyIdentityToContext();
    bool ConnectFirstPresent();

    QString virtualCardDir_;
    CAppContext* context_ = nullptr;
    // Declared first: the builder and the manager hold it by pointer until they are gone.
    CParameterController protocol_;
    DeviceIdentity identity_;
    std::unique_ptr<CHidDeviceBuilder> builder_;
    std::unique_ptr<CDevicePresence> presence_;
    CDevicePresence::SkinHook skinHook_;
    std::unique_ptr<CPresenceNotifier> notifier_;
    bool connectLater_ = false;
    bool connectPending_ = false;
    // Without a presence monitor: the bus asked every second instead.
    std::unique_ptr<CPresencePoller> poller_;
};

}  // namespace qv7
