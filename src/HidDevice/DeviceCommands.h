// The card's commands: request layouts, tries and time-outs.
#pragma once

#include <cstdint>

#include "HidDevice/DeviceReport.h"

namespace qv7 {

class ICommDeviceMgmt;

inline constexpr uint8_t CMD_DOWNLOAD_START = 0x92;  // key, block count, length (low 16 bits)
inline constexpr uint8_t CMD_DOWNLOAD_DATA = 0x94;   // block counter, 32 audio bytes
inline constexpr uint8_t CMD_REMOTE_SWITCH = 0x32;   // 0xAA on, 0x55 off

inline constexpr int kDownloadBlockBytes = 32;
// Longer audio is cut here: 43,750 blocks, so block count and counter fit in 16 bits.
inline constexpr uint32_t kMaxDownloadBytes = 1400000;

inline constexpr int kStartTries = 3;
inline constexpr int kStartTimeoutMs = 10000;
inline constexpr int kBlockTries = 3;
inline constexpr int kBlockTimeoutMs = 100;
inline constexpr int kSwitchTries = 5;
inline constexpr int kSwitchTimeoutMs = 100;

// The start of a download of `total` bytes (at most kMaxDownloadBytes) into key 1..4: key in
// byte 4, block count in bytes 5-6, total modulo 65536 in bytes 7-8 (the card's field is 16 bits).
DeviceReport BuildDownloadStart(uint16_t key, uint32_t total);
DeviceReport BuildRemoteSwitch(bool on);

// Switches the card's remote control, 5 tries of 100 ms. True when the card accepted it (callers
// of the main window ignore the result; the manager has logged every failed try).
bool SendRemoteSwitch(ICommDeviceMgmt& manager, bool on);

}  // namespace qv7
