// The device manager's interface: request and reply exchanges with a connected card.
#pragma once

#include "HidDevice/DeviceReport.h"

#include <QString>

namespace qv7 {

class ICommunicateDevice;
class ICommProtocol;

// Why the last SendAndReceive that failed did so, for a message that says what happened.
enum class RequestFailure {
    kNone,          // it succeeded
    kNotConnected,  // no card was connected, or it was disconnected while the request waited
    kWriteFailed,   // no try could be written (the card is gone, mostly)
    kBadReply,      // answers came, but none was accepted (checksum, status)
    kNoAnswer,      // written, but no answer came within the time-out of any try
};

class ICommDeviceMgmt {
public:
    virtual ~ICommDeviceMgmt() = default;
    // A device is set and open. Any thread.
    virtual bool IsConnected() = 0;
    // Opens the device if needed and starts receiving from it. Neither is owned; both must
    // outlive the connection. False (and nothing kept) when either is missing, the device cannot
    // be opened, or its output report is not GetReportLength() bytes. UI thread.
    virtual bool Connect(ICommunicateDevice* device, ICommProtocol* protocol) = 0;
    // Ends a request in flight (it fails), stops receiving, closes the device and forgets it.
    // Returns only when no other thread uses the device any more. UI thread.
    virtual void Disconnect() = 0;
    // Sets the request's checksum, writes it and waits up to timeoutMs for the matching reply,
    // `tries` times. True when a reply was accepted (copied to `reply`). Requests from several
    // threads are served one after another. Any thread but the receive thread.
    virtual bool SendAndReceive(DeviceReport& request, DeviceReport& reply, int tries,
                                int timeoutMs) = 0;
    // Sets the checksum and writes the request, up to 5 attempts; no reply is awaited.
    virtual bool SendNotReceive(DeviceReport& request) = 0;
    // The receive loop; runs on the manager's receive thread.
    virtual void RecvThreadProc() = 0;
    // The connected device's name (ICommunicateDevice::Name), empty when none is connected or
    // it has none. Any thread.
    virtual QString DeviceName() { return {}; }
    // How the last SendAndReceive ended. Any thread; meaningful to the thread that made it.
    virtual RequestFailure LastRequestFailure() { return RequestFailure::kNone; }
};

}  // namespace qv7
