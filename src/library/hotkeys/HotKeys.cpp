/*
 * Keeps the stored hotkey codes and their registrations with the desktop in step. Codes live only
 * in the settings; this class splits them for the service, and turns the service's answers into
 * labels. Editing a code does not touch its registration, so a caller that edits while the switch
 * is on has to unregister before and register after.
 */
#include "library/hotkeys/HotKeys.h"

#include "toolkit/VirtualKeys.h"
#include "common/Log.h"

namespace qv7 {

CHotKeys::CHotKeys(CAppConfig& config, IGlobalHotKeys& service)
    : config_(config), service_(service) {}

void CHotKeys::RegisterAllHotKeys() {
    // The modifiers sit in the upper 16 bits, the virtual key in the lower. Ctrl+Shift+F5 is
    // 0x00060074: modifiers 6, key 0x74.
    const auto registerOne = [this](int id, uint32_t code) {
        if (code != 0 && !service_.RegisterHotKey(id, code >> 16, code & 0xFFFF)) {
            VQ_LOG("RegisterHotKey failed. id=%d", id);
        }
    };
    for (const auto& [id, code] : config_.hotkeyMap) {
        registerOne(id, code);
    }
    registerOne(kStopHotKeyId, config_.StopHotKey());
}

// Goes by the codes stored now, not by what was registered: an id whose code was already set to 0
// is skipped and keeps its registration.
void CHotKeys::UnregisterAllHotKeys() {
    const auto unregisterOne = [this](int id, uint32_t code) {
        if (code != 0 && !service_.UnregisterHotKey(id)) {
            VQ_LOG("UnregisterHotKey failed. id=%d", id);
        }
    };
    for (const auto& [id, code] : config_.hotkeyMap) {
        unregisterOne(id, code);
    }
    unregisterOne(kStopHotKeyId, config_.StopHotKey());
}

void CHotKeys::SetHotKeyEnabled(int enabled) {
    // Read before the store below, since only a real change of the switch may register or
    // unregister; registering twice would fail on ids already taken.
    const bool was = HotKeysEnabled();
    const bool will = enabled != 0;
    if (was && !will) {
        UnregisterAllHotKeys();
    }
    config_.StoreHotKeysEnabled(will ? 1 : 0);
    if (!was && will) {
        RegisterAllHotKeys();
    }
}

uint32_t CHotKeys::GetHotKey(int effectId) const {
    if (effectId == kStopHotKeyId) {
        return config_.StopHotKey();
    }
    const auto it = config_.hotkeyMap.find(effectId);
    return it == config_.hotkeyMap.end() ? 0 : it->second;
}

void CHotKeys::SetHotKey(int effectId, uint32_t code) {
    if (effectId == kStopHotKeyId) {
        config_.SetStopHotKey(code);
        return;
    }
    auto& map = config_.hotkeyMap;
    if (code != 0) {
        map[effectId] = code;
        config_.SaveAll();
        return;
    }
    // Removing an entry that does not exist writes no settings.
    if (map.erase(effectId) > 0) {
        config_.SaveAll();
    }
}

bool CHotKeys::IsHotKeyUsed(uint32_t code, int effectId) const {
    if (code == 0) {
        return false;
    }
    // The stop button's code lives outside the map, so it needs its own test, left out when the
    // stop button itself is asking.
    if (effectId != kStopHotKeyId && IsStopHotKey(code)) {
        return true;
    }
    for (const auto& [id, mapped] : config_.hotkeyMap) {
        if (id != effectId && mapped == code) {
            return true;
        }
    }
    return false;
}

QString CHotKeys::GetHotKeyText(int effectId) const {
    const uint32_t code = GetHotKey(effectId);
    return code == 0 ? QString() : HotKeyText(code);
}

HotKeyLabel CHotKeys::LabelOf(int effectId) const {
    const uint32_t code = GetHotKey(effectId);
    if (code == 0) {
        return {};
    }
    const QString own = HotKeyText(code);
    const QString notBound = QString::fromLatin1(kHotKeyNotBoundText);
    if (!service_.IsAvailable()) {
        return {notBound, false, own + QStringLiteral(": ") + service_.UnavailableReason()};
    }
    // With the switch off nothing is registered, and BindingOf would call each key unbound. The
    // label shows the stored key undimmed instead.
    if (!HotKeysEnabled()) {
        return {own, true, {}};
    }
    const HotKeyBinding binding = service_.BindingOf(effectId);
    switch (binding.state) {
        case HotKeyBinding::State::kBound:
            return {binding.trigger.isEmpty() ? own : binding.trigger, true, {}};
        case HotKeyBinding::State::kPending:
            return {own, false, binding.reason};
        case HotKeyBinding::State::kNotBound:
            break;
    }
    // The tip names the stored key, as the text itself says only that it is not bound.
    return {notBound, false,
            own + QStringLiteral(": ") +
                (binding.reason.isEmpty() ? QStringLiteral("not registered.") : binding.reason)};
}

HotKeyRefusal CHotKeys::RefusalOf(uint32_t code) const {
    if (code == 0) {
        return HotKeyRefusal::kNone;
    }
    return service_.RefusalOf(code >> 16, code & 0xFFFF);
}

}  // namespace qv7
