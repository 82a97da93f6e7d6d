/*
 * Seals outgoing reports with a checksum and judges replies by checksum, command byte and status,
 * in that order. Requests and values are also passed to an optional observer.
 */
#include "HidDevice/Protocol.h"

#include "HidDevice/Checksum.h"
#include "common/Log.h"

namespace qv7 {

bool CProtocol::CheckReply(const DeviceReport& reply, uint32_t expectedCode) const {
    // The sum covers the first m_reportLength - 1 bytes. It is checked first because the command
    // and status bytes mean nothing in a damaged reply.
    const uint8_t computed = ComputeChecksum(reply.data(), m_reportLength - 1);
    if (reply[kChecksumIndex] != computed) {
        VQ_LOG("CheckReply error: reply crc 0x%02x != 0x%02x  cmd=0x%02x", reply[kChecksumIndex],
               computed, reply[0]);
        return false;
    }
    // Only the low byte of the expected code counts: 0x0193 would match a reply starting with
    // 0x93.
    const uint8_t code = static_cast<uint8_t>(expectedCode & 0xFF);
    if (reply[0] != code) {
        VQ_LOG("CheckReply error: reply cmd 0x%02x != 0x%02x", reply[0], code);
        return false;
    }
    if (reply[kStatusIndex] != kStatusAccepted) {
        VQ_LOG("CheckReply error: reply flag 0x%02x != 0x%02x  cmd=0x%02x", reply[kStatusIndex],
               kStatusAccepted, reply[0]);
        return false;
    }
    return true;
}

void CProtocol::SetChecksum(DeviceReport& report) const {
    // Must come after the last change to the bytes it covers, or the checksum no longer matches.
    report[kChecksumIndex] = ComputeChecksum(report.data(), m_reportLength - 1);
}

void CProtocol::NotifyReport(const DeviceReport& report) {
    if (m_observer) {
        m_observer->OnReport(report);
    }
}

void CProtocol::NotifyValue(uint32_t value) {
    if (m_observer) {
        m_observer->OnValue(value);
    }
}

void CProtocol::Attach(ICommDeviceMgmt* manager) {
    m_manager = manager;
    m_attached = 1;
}

int CProtocol::Detach() {
    m_manager = nullptr;
    m_attached = 0;
    return 0;
}

void CParameterController::OnUnsolicitedReport(const DeviceReport&) {}

}  // namespace qv7
