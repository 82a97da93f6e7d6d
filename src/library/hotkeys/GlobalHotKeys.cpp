#include "library/hotkeys/GlobalHotKeys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

#include "common/Log.h"
#include "library/hotkeys/X11GlobalHotKeys.h"

namespace qv7 {
namespace {

// Where the desktop has no system-wide hotkeys, the board still works by clicks.
class CUnavailableHotKeys final : public IGlobalHotKeys {
public:
    CUnavailableHotKeys() { VQ_LOG("global hotkeys are unavailable on this desktop (no X11)"); }
    bool RegisterHotKey(int, unsigned, unsigned) override { return false; }
    bool UnregisterHotKey(int) override { return false; }
    bool IsAvailable() const override { return false; }
    void SetPressHandler(PressHandler) override {}
};

}  // namespace

std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys() {
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::make_unique<CUnavailableHotKeys>();
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) {
        return std::make_unique<CUnavailableHotKeys>();
    }
    return std::make_unique<CX11GlobalHotKeys>(connection, screen->root);
}

}  // namespace qv7
