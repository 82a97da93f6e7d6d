// A download into one of the card's keys, run on a worker thread (the download worker).
//
// The worker talks to its receiver (the progress dialog) only through PostTransferMessage, called
// on the worker thread: the receiver hands the message on to the UI thread (CTransferRelay does,
// through a queued signal) and touches no window from the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace qv7 {

class ICommDeviceMgmt;

inline constexpr unsigned UM_SENDDATA_TOTAL = 8889;     // wParam 0, lParam total bytes to send
inline constexpr unsigned UM_SENDDATA_PROGRESS = 8828;  // wParam bytes sent so far, lParam 0
inline constexpr unsigned UM_SENDDATA_RESULT = 8842;    // wParam a TransferResult; lParam 0

// How a download ended (RunTransfer's result, UM_SENDDATA_RESULT's wParam).
enum TransferResult : int {
    kTransferDone = 0,    // the card took everything
    kTransferFailed = 1,  // a request was not accepted, or the download was stopped
    kTransferBusy = 2,    // another download to the same card runs (nothing was sent)
};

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
    // Set by the creator to end the download before its next request (the program quits); the
    // card is then left as after an unplug mid-download.
    std::atomic<bool> stop{false};
    // Set by the worker as its last act.
    mutable std::atomic<bool> ended{false};
};

// Sends the start and then every block, each stop-and-wait, posting UM_SENDDATA_TOTAL after the
// start and UM_SENDDATA_PROGRESS after each block. Holds the card's load lock (CLoadLock) for the
// whole download: kTransferBusy, with nothing sent, while another process downloads to it.
// kTransferDone when the card took everything, kTransferFailed when a request was not accepted
// or `stop` was set (nothing more is sent then). Runs on the calling thread (the worker; qv7ctl
// calls it directly); the manager must outlive the call.
int RunTransfer(ICommDeviceMgmt& manager, const TransferTask& task);
// The worker's entry: RunTransfer, then UM_SENDDATA_RESULT with its result, which it returns.
uint32_t TransferThreadProc(ICommDeviceMgmt& manager, const TransferTask& task);
// Starts TransferThreadProc on a new thread kept in task.thread. False (nothing posted) when the
// thread cannot be created.
bool StartTransfer(ICommDeviceMgmt& manager, TransferTask& task);

}  // namespace qv7
