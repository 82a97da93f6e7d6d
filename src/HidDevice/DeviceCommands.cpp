/*
 * Fills in request frames for the card and sends the remote switch through the manager; the
 * checksum byte stays zero until the manager seals the request.
 */
#include "HidDevice/DeviceCommands.h"

#include "HidDevice/ICommDeviceMgmt.h"

namespace qv7 {

DeviceReport BuildDownloadStart(uint16_t key, uint32_t total) {
    DeviceReport request;
    request[0] = CMD_DOWNLOAD_START;
    request[4] = static_cast<uint8_t>(key & 0xFF);
    // Rounds up so that a last partial block is counted: 100 bytes give (100 + 31) / 32 = 4
    // blocks.
    request.PutU16(5,
                   static_cast<uint16_t>((total + kDownloadBlockBytes - 1) / kDownloadBlockBytes));
    request.PutU16(7, static_cast<uint16_t>(total & 0xFFFF));
    return request;
}

DeviceReport BuildRemoteSwitch(bool on) {
    DeviceReport request;
    request[0] = CMD_REMOTE_SWITCH;
    request[4] = on ? 0xAA : 0x55;
    return request;
}

bool SendRemoteSwitch(ICommDeviceMgmt& manager, bool on) {
    DeviceReport request = BuildRemoteSwitch(on);
    DeviceReport reply;
    return manager.SendAndReceive(request, reply, kSwitchTries, kSwitchTimeoutMs);
}

}  // namespace qv7
