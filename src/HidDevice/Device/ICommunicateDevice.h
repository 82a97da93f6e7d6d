// One opened HID device that carries the card's reports: the transport under the device manager.
//
// Lengths are HID report lengths without the report-id byte. Read and Write may run at the same
// time on two threads (the receive thread reads, a requester writes); AbortRead may be called from
// any thread. OpenDevice and CloseDevice run while no Read or Write is in progress.
#pragma once

#include <QString>

#include <cstdint>

namespace qv7 {

class ICommunicateDevice {
public:
    // Releases nothing: the owner closes the device first.
    virtual ~ICommunicateDevice() = default;
    virtual bool IsOpen() = 0;
    // False, with one log line naming the cause, when the device cannot be opened or its report
    // lengths lie outside 1..128. After a failure nothing the call opened stays open.
    virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    // Sends one output report: report id 0, then `length` bytes, zero-filled up to the output
    // report length. False when length is not in 1..GetOutputLength() or the write fails.
    virtual bool Write(const uint8_t* data, int length) = 0;
    // Waits up to timeoutMs (negative: without limit) for one input report. True when a report
    // came, or when AbortRead woke the wait (the report is then all zeros); *out then points to
    // the report after its report-id byte, with at least 40 readable bytes, valid until the next
    // Read. False on time-out or when the device fails (for example because it was unplugged).
    virtual bool Read(const uint8_t** out, int timeoutMs) = 0;
    // Ends a waiting Read at once; an AbortRead that comes before the Read is not lost, the next
    // Read returns at once instead.
    virtual void AbortRead() = 0;
    virtual int GetInputLength() = 0;
    virtual int GetOutputLength() = 0;
    // What names the device for other processes (its device node): the card's load lock is
    // named after it. Empty when it has no such name (a card that lives in memory only).
    virtual QString Name() const { return {}; }
};

}  // namespace qv7
