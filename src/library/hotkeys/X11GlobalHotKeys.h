// System-wide hotkeys on X11: passive key grabs on the root window.
#pragma once

#include <map>
#include <vector>

#include <QAbstractNativeEventFilter>

#include "library/hotkeys/GlobalHotKeys.h"

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace qv7 {

class CX11GlobalHotKeys final : public IGlobalHotKeys, public QAbstractNativeEventFilter {
public:
    // `connection` and `root` belong to the application's X11 connection and outlive this object.
    CX11GlobalHotKeys(xcb_connection_t* connection, uint32_t root);
    ~CX11GlobalHotKeys() override;

    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    bool UnregisterHotKey(int id) override;
    bool IsAvailable() const override { return true; }
    void SetPressHandler(PressHandler handler) override { handler_ = std::move(handler); }
    HotKeyRefusal RefusalOf(unsigned modifiers, unsigned virtualKey) const override;
    HotKeyBinding BindingOf(int id) const override;
    const char* BackendName() const override { return "x11"; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::vector<uint8_t> keycodes;
        uint16_t modifiers = 0;  // X11 modifier mask, without the lock keys
        bool needsNumLock = false;
    };

    // The lock-key states a grab must cover so that Caps Lock or Num Lock do not disable it.
    std::vector<uint16_t> LockCombinations(bool needsNumLock) const;
    void Ungrab(const Grab& grab);
    // The keycodes that give the key's keysym on this keyboard; none for a lock key.
    std::vector<uint8_t> KeycodesOf(unsigned virtualKey) const;
    uint16_t FindNumLockMask();

    xcb_connection_t* connection_;
    uint32_t root_;
    _XCBKeySymbols* symbols_;
    uint16_t numLockMask_;
    std::map<int, Grab> grabs_;
    // Registrations that failed, with the reason, until they are unregistered.
    std::map<int, QString> failed_;
    PressHandler handler_;
};

}  // namespace qv7
