// A download into one of the card's keys, run on a worker thread (the download worker).
//
// The worker talks to its receiver (the progress dialog) only through PostTransferMessage, called
// on the worker thread: the receiver hands the message on to the UI thread (CTransferRelay does,
// through a queued signal) and touches no window from the worker.
#pragma once

#include <cstdint>
#include <thread>

namespace qv7 {

class ICommDeviceMgmt;

inline constexpr unsigned UM_SENDDATA_TOTAL = 8889;     // wParam 0, lParam total bytes to send
inline constexpr unsigned UM_SENDDATA_PROGRESS = 8828;  // wParam bytes sent so far, lParam 0
inline constexpr unsigned UM_SENDDATA_RESULT = 8842;    // wParam 0 done, 1 failed; lParam 0

class ITransferReceiver {
public:
    virtual ~ITransferReceiver() = default;
    // Called on the worker thread; must not block for long and must not call back into the
    // download.
    virtual void PostTransferMessage(unsigned message, uint64_t wParam, int64_t lParam) = 0;
};

// Made by the load flow. The creator keeps the task, the audio and the receiver alive until
// UM_SENDDATA_RESULT has arrived, then joins `thread`.
struct TransferTask {
    std::thread thread;
    uint16_t key = 0;               // 1 = key A ... 4 = key D
    const uint8_t* data = nullptr;  // the audio in the card's format, not owned
    uint32_t length = 0;            // bytes of audio; more than 1,400,000 are cut
    ITransferReceiver* window = nullptr;
};

// Sends the start and then every block, each stop-and-wait, posting UM_SENDDATA_TOTAL after the
// start and UM_SENDDATA_PROGRESS after each block. 0 when the card took everything, 1 when a
// request was not accepted (nothing more is sent then). Runs on the calling thread (the worker;
// qv7ctl calls it directly); the manager must outlive the call.
int RunTransfer(ICommDeviceMgmt& manager, const TransferTask& task);
// The worker's entry: RunTransfer, then UM_SENDDATA_RESULT with its result, which it returns.
uint32_t TransferThreadProc(ICommDeviceMgmt& manager, const TransferTask& task);
// Starts TransferThreadProc on a new thread kept in task.thread. False (nothing posted) when the
// thread cannot be created.
bool StartTransfer(ICommDeviceMgmt& manager, TransferTask& task);

}  // namespace qv7
