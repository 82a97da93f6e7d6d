// The protocol object through which the device manager frames and checks reports.
//
// For one request the manager calls NotifyReport(request), SetChecksum(request), then for the
// report that answers it CheckReply(reply, command + 1) and, when accepted, NotifyReport(reply).
// A report that answers nothing goes to OnUnsolicitedReport. Attach/Detach follow connect and
// disconnect; GetReportLength sizes every write and is compared with the card's output report.
#pragma once

#include <cstdint>

#include "HidDevice/DeviceReport.h"

namespace qv7 {

class ICommDeviceMgmt;

class ICommProtocol {
public:
    virtual ~ICommProtocol() = default;
    // True when the reply's checksum, code (low 8 bits of expectedCode) and status are right;
    // otherwise false and one log line naming the first test that failed. Pure; any thread.
    virtual bool CheckReply(const DeviceReport& reply, uint32_t expectedCode) const = 0;
    // Stores the checksum of bytes 0-38 in byte 39. Pure; any thread.
    virtual void SetChecksum(DeviceReport& report) const = 0;
    // Called on the requesting thread with each request and each accepted reply.
    virtual void NotifyReport(const DeviceReport& report) = 0;
    virtual void NotifyValue(uint32_t value) = 0;
    // Called on the receive thread with a report that answers no waiting request.
    virtual void OnUnsolicitedReport(const DeviceReport& report) = 0;
    // Called on the connecting thread.
    virtual void Attach(ICommDeviceMgmt* manager) = 0;
    virtual int Detach() = 0;
    virtual int GetReportLength() const = 0;
};

}  // namespace qv7
