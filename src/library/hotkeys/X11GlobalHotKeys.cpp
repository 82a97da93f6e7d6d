/*
 * Takes hotkeys by grabbing their keys on the X11 root window and picks up the presses in a native
 * event filter. Registering turns a virtual key into keycodes and a modifier mask, grabs each
 * keycode under several lock-key states, and stores the grab by id only if no request failed;
 * otherwise it stores a reason, which BindingOf hands out. Incoming key presses are matched
 * against the stored grabs. Num Lock's modifier bit, looked up once at construction, is shared by
 * grabbing, releasing and matching.
 */
#include "library/hotkeys/X11GlobalHotKeys.h"

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>

#include "common/Log.h"
#include "library/hotkeys/X11KeyMap.h"

namespace qv7 {
namespace {

constexpr uint8_t kBadAccess = 10;
constexpr uint32_t kNumLockKeysym = 0xff7f;  // XK_Num_Lock

uint16_t ToX11Modifiers(unsigned modifiers) {
    uint16_t mask = 0;
    if (modifiers & kModAlt) {
        mask |= XCB_MOD_MASK_1;
    }
    if (modifiers & kModControl) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & kModShift) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & kModWin) {
        mask |= XCB_MOD_MASK_4;
    }
    return mask;
}

}  // namespace

// FindNumLockMask reads symbols_, so symbols_ must stay declared before numLockMask_ in the class:
// members are initialised in declaration order.
CX11GlobalHotKeys::CX11GlobalHotKeys(xcb_connection_t* connection, uint32_t root)
    : connection_(connection),
      root_(root),
      symbols_(xcb_key_symbols_alloc(connection)),
      numLockMask_(FindNumLockMask()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CX11GlobalHotKeys::~CX11GlobalHotKeys() {
    // The application object may already be gone at this point, and then there is no filter list
    // to leave.
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    for (const auto& [id, grab] : grabs_) {
        Ungrab(grab);
    }
    // Ungrab only queues its requests; the flush sends them while the connection is still at hand.
    xcb_flush(connection_);
    xcb_key_symbols_free(symbols_);
}

// Searches the server's modifier table for a keycode that gives Num Lock. The table has eight rows
// of perModifier codes, in the order Shift, Lock, Control, Mod1 to Mod5, so a match in row 4 gives
// 1 << 4 = 0x10, which is Mod2. A zero code is an unused slot and is passed over.
uint16_t CX11GlobalHotKeys::FindNumLockMask() {
    uint16_t mask = 0;
    xcb_keycode_t* numLockCodes = xcb_key_symbols_get_keycode(symbols_, kNumLockKeysym);
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
    if (reply && numLockCodes) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
            for (int k = 0; k < perModifier && !mask; ++k) {
                const xcb_keycode_t code = codes[modifier * perModifier + k];
                for (const xcb_keycode_t* n = numLockCodes; code && *n != XCB_NO_SYMBOL; ++n) {
                    if (*n == code) {
                        mask = static_cast<uint16_t>(1u << modifier);
                        break;
                    }
                }
            }
        }
    }
    std::free(reply);
    std::free(numLockCodes);
    if (!mask) {
        // Num Lock sits on Mod2 on every common layout.
        mask = XCB_MOD_MASK_2;
    }
    return mask;
}

// X matches a grab against the exact modifier state, so each lock state needs a grab of its own.
// With Num Lock on 0x10 and Caps Lock on 0x02 the masks are 0, 0x02, 0x10 and 0x12; a key that
// needs Num Lock gets only the last two.
std::vector<uint16_t> CX11GlobalHotKeys::LockCombinations(bool needsNumLock) const {
    const uint16_t capsLock = XCB_MOD_MASK_LOCK;
    if (needsNumLock) {
        return {numLockMask_, static_cast<uint16_t>(numLockMask_ | capsLock)};
    }
    return {0, capsLock, numLockMask_, static_cast<uint16_t>(numLockMask_ | capsLock)};
}

std::vector<uint8_t> CX11GlobalHotKeys::KeycodesOf(unsigned virtualKey) const {
    std::vector<uint8_t> keycodes;
    const uint32_t keysym = VirtualKeyToKeysym(virtualKey);
    if (!keysym || VirtualKeyIsLock(virtualKey)) {
        return keycodes;
    }
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    // One keysym can sit on several keycodes, and all are taken. The list ends with XCB_NO_SYMBOL,
    // and a null list counts as empty.
    for (const xcb_keycode_t* c = codes; c && *c != XCB_NO_SYMBOL; ++c) {
        keycodes.push_back(*c);
    }
    std::free(codes);
    return keycodes;
}

HotKeyRefusal CX11GlobalHotKeys::RefusalOf(unsigned, unsigned virtualKey) const {
    if (VirtualKeyIsLock(virtualKey)) {
        return HotKeyRefusal::kLockKey;
    }
    return KeycodesOf(virtualKey).empty() ? HotKeyRefusal::kNoKey : HotKeyRefusal::kNone;
}

HotKeyBinding CX11GlobalHotKeys::BindingOf(int id) const {
    if (grabs_.count(id)) {
        return {HotKeyBinding::State::kBound, {}, {}};
    }
    const auto failed = failed_.find(id);
    return {HotKeyBinding::State::kNotBound, {},
            failed == failed_.end() ? QString() : failed->second};
}

// An id in use is refused, not replaced: unregister it before giving it another key. A failed id
// holds no grab and can be tried again directly.
bool CX11GlobalHotKeys::RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) {
    if (grabs_.count(id)) {
        VQ_LOG("hotkey id %d is already registered", id);
        return false;
    }
    const HotKeyRefusal refusal = RefusalOf(modifiers, virtualKey);
    if (refusal != HotKeyRefusal::kNone) {
        VQ_LOG("virtual key 0x%X cannot be grabbed: %s", virtualKey,
               qUtf8Printable(HotKeyRefusalText(refusal)));
        failed_[id] = HotKeyRefusalText(refusal);
        return false;
    }
    Grab grab;
    grab.modifiers = ToX11Modifiers(modifiers);
    grab.needsNumLock = VirtualKeyNeedsNumLock(virtualKey);
    grab.keycodes = KeycodesOf(virtualKey);

    // All grabs are sent before the first answer is awaited, which saves a round trip for each
    // one.
    std::vector<xcb_void_cookie_t> cookies;
    for (uint8_t keycode : grab.keycodes) {
        for (uint16_t locks : LockCombinations(grab.needsNumLock)) {
            cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, grab.modifiers | locks,
                                                   keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
    }
    bool taken = false;
    bool failed = false;
    // The loop goes on after a failure so that every cookie is checked and each error is freed.
    // BadAccess means another client has the combination, and one such answer is enough to choose
    // that reason.
    for (const auto& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            taken = taken || error->error_code == kBadAccess;
            failed = true;
            std::free(error);
        }
    }
    if (failed) {
        // Grabs that did succeed must not stay behind, or the key would be half taken.
        Ungrab(grab);
        xcb_flush(connection_);
        VQ_LOG("cannot grab virtual key 0x%X with modifiers %u: %s", virtualKey, modifiers,
               taken ? "another program holds it" : "the X server refused");
        failed_[id] = taken ? QStringLiteral("Another program holds this key.")
                            : QStringLiteral("The X server refused this key.");
        return false;
    }
    failed_.erase(id);
    grabs_[id] = std::move(grab);
    return true;
}

// Walks the same keycodes and lock masks as RegisterHotKey, so a change to the combinations there
// must reach this loop too. Callers flush afterwards.
void CX11GlobalHotKeys::Ungrab(const Grab& grab) {
    for (uint8_t keycode : grab.keycodes) {
        for (uint16_t locks : LockCombinations(grab.needsNumLock)) {
            xcb_ungrab_key(connection_, keycode, root_, grab.modifiers | locks);
        }
    }
}

bool CX11GlobalHotKeys::UnregisterHotKey(int id) {
    // Clears the stored reason even when there is no grab. An id whose registration failed
    // therefore still returns false here, but BindingOf no longer gives a reason for it.
    failed_.erase(id);
    const auto it = grabs_.find(id);
    if (it == grabs_.end()) {
        return false;
    }
    Ungrab(it->second);
    xcb_flush(connection_);
    grabs_.erase(it);
    return true;
}

bool CX11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only flags events made with SendEvent and is not part of the event type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // The state also carries lock keys and mouse buttons, which must not spoil the comparison:
    // Control with Num Lock on 0x10 arrives as 0x14 and is compared as 0x04.
    const uint16_t relevant =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    const uint16_t modifiers = press->state & relevant;
    const bool numLockOn = press->state & numLockMask_;
    for (const auto& [id, grab] : grabs_) {
        if (grab.modifiers != modifiers || (grab.needsNumLock && !numLockOn)) {
            continue;
        }
        for (uint8_t keycode : grab.keycodes) {
            if (keycode == press->detail) {
                if (handler_) {
                    handler_(id);
                }
                // Returning true keeps Qt from handling the key press as well. Leaving at once
                // also means the loop does not step on through grabs_ after the handler, which may
                // have changed it.
                return true;
            }
        }
    }
    return false;
}

}  // namespace qv7
