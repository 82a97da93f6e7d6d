/*
 * Builds the card objects on the bus chosen by the folder switch and keeps the application context
 * in step with the card found. Start makes the builder and the presence handler, then connects at
 * once or leaves that to ConnectPending. Later arrivals and removals come from a monitor or a
 * poller, and both feed OnDeviceChange. identity_ is the shared state: it is handed to the
 * presence handler and copied to the context after the handler has run.
 */
#include "app/DevicePart.h"

#include "app/AppContext.h"
#include "common/Log.h"

#include <QDir>
#include <QFileInfo>

namespace qv7 {

QString VirtualCardDirFromArguments(const QStringList& arguments) {
    static const QString kSwitch = QStringLiteral("--virtual-card");
    const QString withValue = kSwitch + QLatin1Char('=');
    QString dir;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kSwitch) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                VQ_LOG("--virtual-card needs a folder; the machine's cards are used");
                continue;
            }
            // Takes the folder and moves past it, so a folder that looks like a switch is not read
            // as one. A later switch overwrites an earlier one: "--virtual-card a
            // --virtual-card=b" gives b.
            dir = arguments[++i];
        } else if (argument.startsWith(withValue)) {
            dir = argument.mid(withValue.size());
        }
    }
    // Made absolute now: the toolkit's set-up changes the current folder later.
    return dir.isEmpty() ? QString() : QFileInfo(dir).absoluteFilePath();
}

CDevicePart::CDevicePart(QString virtualCardDir) : virtualCardDir_(std::move(virtualCardDir)) {}

CDevicePart::~CDevicePart() {
    // The order matters: the watchers call back into this object and use presence_, and presence_
    // was made on the builder, so each goes before what it relies on.
    StopWatchingPresence();
    presence_.reset();
    if (builder_ && builder_->Manager() && builder_->Manager()->IsConnected()) {
        builder_->Manager()->Disconnect();
    }
    builder_.reset();
    // The context holds only a plain pointer to the manager, which went with the builder; clearing
    // it keeps later readers from a dangling pointer.
    if (context_ && context_->deviceManager) {
        context_->deviceManager = nullptr;
    }
}

bool CDevicePart::Start(CAppContext& context) {
    context_ = &context;
    if (!virtualCardDir_.isEmpty()) {
        VQ_LOG("the virtual card in %s stands in for the card", qUtf8Printable(virtualCardDir_));
    }
    builder_ = std::make_unique<CHidDeviceBuilder>(CreateDeviceBus(virtualCardDir_));
    if (!builder_->Init(&protocol_)) {
        VQ_LOG("the device builder could not be initialised");
        builder_.reset();
        return false;
    }
    context.deviceManager = builder_->Manager();
    presence_ = std::make_unique<CDevicePresence>(*builder_, identity_);
    // Registered once, with skinHook_ looked up at each call, so WatchPresence and
    // StopWatchingPresence can change or clear the window's hook without touching the handler.
    presence_->SetSkinHook([this](uint32_t kind) {
        // The main window reads the kind from the context when it changes its look.
        CopyIdentityToContext();
        if (skinHook_) {
            skinHook_(kind);
        }
    });
    // Read only here, so SetConnectLater has an effect only when called before Start.
    if (connectLater_) {
        connectPending_ = true;
        return true;
    }
    ConnectFirstPresent();
    return true;
}

bool CDevicePart::ConnectPending() {
    if (!connectPending_) {
        return false;
    }
    // Cleared before the checks, so the pending connection is used up even when no card is found
    // or one is already connected; a second call returns false.
    connectPending_ = false;
    if (!presence_ || !builder_ || !builder_->Manager() || builder_->Manager()->IsConnected()) {
        return false;
    }
    return ConnectFirstPresent();
}

// True means a card was found, not that it is open: the log tells the two apart, and the identity
// is copied in both cases.
bool CDevicePart::ConnectFirstPresent() {
    if (!presence_->ConnectFirstPresent()) {
        VQ_LOG("no card present");
        return false;
    }
    CopyIdentityToContext();
    VQ_LOG("card %04x:%04x %s", identity_.vendorId, identity_.productId,
           builder_->Manager()->IsConnected() ? "connected" : "found but not connected");
    return true;
}

void CDevicePart::WatchPresence(CDevicePresence::SkinHook skinHook) {
    // Must come before the new hook is stored, because stopping also clears skinHook_.
    StopWatchingPresence();
    skinHook_ = std::move(skinHook);
    if (!builder_) {
        return;
    }
    std::unique_ptr<IPresenceMonitor> monitor = builder_->Bus().CreatePresenceMonitor();
    if (!monitor) {
        // Else a card pulled out would stay "connected" until the next start.
        VQ_LOG("no presence monitor: the cards are looked for every %d ms",
               CPresencePoller::kIntervalMs);
        poller_ = std::make_unique<CPresencePoller>(
            builder_->Bus(), [this](const DeviceChange& change) { OnDeviceChange(change); });
        poller_->Start();
        return;
    }
    notifier_ = std::make_unique<CPresenceNotifier>(
        std::move(monitor), [this](const DeviceChange& change) { OnDeviceChange(change); });
}

void CDevicePart::StopWatchingPresence() {
    notifier_.reset();
    poller_.reset();
    skinHook_ = nullptr;
}

void CDevicePart::OnDeviceChange(const DeviceChange& change) {
    if (!presence_) {
        return;
    }
    // The handler goes first, since the copy must carry the identity as it stands after the
    // change.
    presence_->OnDeviceChange(change);
    CopyIdentityToContext();
}

void CDevicePart::CopyIdentityToContext() {
    if (!context_) {
        return;
    }
    context_->deviceVendorId = static_cast<int>(identity_.vendorId);
    context_->deviceProductId = static_cast<int>(identity_.productId);
    context_->deviceKind = static_cast<int>(identity_.kind);
}

}  // namespace qv7
