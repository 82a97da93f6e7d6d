#include "library/hotkeys/GlobalHotKeys.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QGuiApplication>

#include "common/Log.h"
#include "library/hotkeys/PortalGlobalHotKeys.h"
#include "library/hotkeys/X11GlobalHotKeys.h"

namespace qv7 {
namespace {

// Where the desktop has no system-wide hotkeys, the board still works by clicks.
class CUnavailableHotKeys final : public IGlobalHotKeys {
public:
    // The log line sits in the constructor, so the reason is logged once per object and not at
    // each refused registration.
    explicit CUnavailableHotKeys(QString reason) : reason_(std::move(reason)) {
        VQ_LOG("global hotkeys are unavailable on this desktop: %s", qUtf8Printable(reason_));
    }
    bool RegisterHotKey(int, unsigned, unsigned) override { return false; }
    bool UnregisterHotKey(int) override { return false; }
    bool IsAvailable() const override { return false; }
    void SetPressHandler(PressHandler) override {}
    // The base class would answer kBound here, and labels would then show keys that do not fire.
    HotKeyBinding BindingOf(int) const override {
        return {HotKeyBinding::State::kNotBound, {}, reason_};
    }
    const char* BackendName() const override { return "none"; }
    QString UnavailableReason() const override { return reason_; }

private:
    QString reason_;
};

// Grabs go on the root window of the first screen the server lists. The connection stays Qt's own.
std::unique_ptr<IGlobalHotKeys> CreateX11(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) {
        return std::make_unique<CUnavailableHotKeys>(
            QStringLiteral("The X server has no screen."));
    }
    VQ_LOG("global hotkeys through X11 key grabs");
    return std::make_unique<CX11GlobalHotKeys>(connection, screen->root);
}

}  // namespace

QString HotKeyRefusalText(HotKeyRefusal refusal) {
    switch (refusal) {
        case HotKeyRefusal::kNone:
            return {};
        case HotKeyRefusal::kUnavailable:
            return QStringLiteral("Global hotkeys are not available on this desktop.");
        case HotKeyRefusal::kNoKey:
            return QStringLiteral("This key cannot be a global hotkey on this desktop.");
        case HotKeyRefusal::kLockKey:
            return QStringLiteral("Caps Lock and Num Lock cannot be hotkeys.");
        case HotKeyRefusal::kKeypad:
            return QStringLiteral(
                "This desktop binds keypad keys as the digit keys of the top row: keypad keys "
                "cannot be hotkeys here.");
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new enumerator has no sentence.
    return {};
}

std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys() {
    auto* app = qGuiApp;
    // Qt returns null here when its platform plugin is not the X11 one, and without an application
    // object there is nothing to ask.
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Tested before Wayland: under Xwayland Qt has an X11 connection too, and key grabs are used
    // there.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        return CreateX11(connection);
    }
    if (!app || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return std::make_unique<CUnavailableHotKeys>(
            QStringLiteral("The program runs neither on X11 nor on Wayland."));
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::make_unique<CUnavailableHotKeys>(
            QStringLiteral("Wayland without a session bus: the desktop's shortcut portal "
                           "cannot be reached."));
    }
    // This call blocks until the portal answers or times out; 0 stands for no usable answer.
    const unsigned version = CPortalGlobalHotKeys::PortalVersion(bus);
    if (version < 1) {
        return std::make_unique<CUnavailableHotKeys>(
            QStringLiteral("This Wayland desktop offers no global shortcuts portal "
                           "(xdg-desktop-portal with GlobalShortcuts, as KDE Plasma has)."));
    }
    return std::make_unique<CPortalGlobalHotKeys>(bus);
}

}  // namespace qv7
