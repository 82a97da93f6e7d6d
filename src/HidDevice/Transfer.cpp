/*
 * Sends audio to a card key as one start request followed by numbered blocks, each waiting for its
 * reply before the next goes out. StartTransfer launches TransferThreadProc, which runs
 * RunTransfer and posts its result; RunTransfer can also be called directly. The task's stop flag
 * is looked at before each request, and progress goes to the task's window if it has one.
 */
#include "HidDevice/Transfer.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/ICommDeviceMgmt.h"
#include "HidDevice/LoadLock.h"
#include "common/Log.h"

namespace qv7 {
namespace {

void Post(const TransferTask& task, unsigned message, uint64_t wParam, int64_t lParam) {
    if (task.window) {
        task.window->PostTransferMessage(message, wParam, lParam);
    }
}

constexpr int kBlockPayload = 4;

}  // namespace

int RunTransfer(ICommDeviceMgmt& manager, const TransferTask& task) {
    const uint32_t total = std::min(task.length, kMaxDownloadBytes);
    // A length of 0 is allowed without data: only the start is sent, and the transfer counts as
    // done.
    if (total > 0 && !task.data) {
        VQ_LOG("download into key %u has no audio", task.key);
        return kTransferFailed;
    }
    CLoadLock lock;
    // Only kBusy refuses the download; with any other result it goes on.
    if (lock.Take(manager.DeviceName()) == CLoadLock::Result::kBusy) {
        VQ_LOG("download into key %u refused: the card is busy with another load", task.key);
        return kTransferBusy;
    }
    const auto stopped = [&task] {
        if (task.stop) {
            VQ_LOG("download into key %u stopped", task.key);
        }
        return task.stop.load();
    };
    DeviceReport request = BuildDownloadStart(task.key, total);
    DeviceReport reply;
    if (stopped()) {
        return kTransferFailed;
    }
    if (!manager.SendAndReceive(request, reply, kStartTries, kStartTimeoutMs)) {
        VQ_LOG("download into key %u failed: the card did not accept the start", task.key);
        return kTransferFailed;
    }
    Post(task, UM_SENDDATA_TOTAL, 0, total);

    // The block request keeps the start's zeros in bytes 36-38.
    request[0] = CMD_DOWNLOAD_DATA;
    uint32_t offset = 0;
    // Cannot wrap: 1,400,000 bytes in blocks of 32 make 43,750 blocks, below 65,536.
    uint16_t counter = 0;
    while (offset < total) {
        if (stopped()) {
            return kTransferFailed;
        }
        request.PutU16(1, counter);
        if (offset + kDownloadBlockBytes <= total) {
            std::memcpy(request.data() + kBlockPayload, task.data + offset, kDownloadBlockBytes);
            offset += kDownloadBlockBytes;
        } else {
            // Clears the previous block's bytes before the short last block is copied in. With 70
            // bytes, the third block carries 6 bytes of audio and then zeros.
            std::memset(request.data() + kBlockPayload, 0, kReportLength - 1 - kBlockPayload);
            std::memcpy(request.data() + kBlockPayload, task.data + offset, total - offset);
            offset = total;
        }
        if (!manager.SendAndReceive(request, reply, kBlockTries, kBlockTimeoutMs)) {
            VQ_LOG("download into key %u failed at block %u of %u", task.key, counter,
                   (total + kDownloadBlockBytes - 1) / kDownloadBlockBytes);
            return kTransferFailed;
        }
        ++counter;
        // offset already includes this block, but is posted only once the card has accepted it.
        Post(task, UM_SENDDATA_PROGRESS, offset, 0);
    }
    return kTransferDone;
}

uint32_t TransferThreadProc(ICommDeviceMgmt& manager, const TransferTask& task) {
    const int result = RunTransfer(manager, task);
    Post(task, UM_SENDDATA_RESULT, static_cast<uint64_t>(result), 0);
    // Set after the result is posted, so the task is still in use when the receiver gets that
    // message; the creator must join before freeing it.
    task.ended = true;
    return static_cast<uint32_t>(result);
}

bool StartTransfer(ICommDeviceMgmt& manager, TransferTask& task) {
    try {
        // The thread holds references to both arguments, so manager and task must stay alive, at
        // the same address, until it is joined.
        task.thread = std::thread([&manager, &task] { TransferThreadProc(manager, task); });
    } catch (const std::system_error& e) {
        VQ_LOG("the download worker could not be started: %s", e.what());
        return false;
    }
    return true;
}

}  // namespace qv7
