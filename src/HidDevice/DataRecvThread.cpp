#include "HidDevice/DataRecvThread.h"

#include "HidDevice/ICommDeviceMgmt.h"
#include "common/Log.h"

namespace qv7 {

CDataRecvThread::~CDataRecvThread() {
    StopThread();
}

int CDataRecvThread::Run(Events&) {
    // Taken before CreateThread returns to StartThread (it waits for the running event, which
    // the body signals before Run): this thread's loop, whatever replaces it later.
    const std::shared_ptr<Loop> loop = m_starting;
    while (loop && loop->keepGoing == 1) {
        loop->go.Wait(-1);
        if (loop->keepGoing == 0) {
            break;
        }
        if (ICommDeviceMgmt* target = loop->target) {
            loop->idle.Reset();
            target->RecvThreadProc();
            loop->idle.Set();
        }
    }
    return 0;
}

bool CDataRecvThread::StartThread(ICommDeviceMgmt* target) {
    if (!target || IsRunning() || HasThread()) {
        return false;
    }
    auto loop = std::make_shared<Loop>();
    loop->target = target;
    m_starting = loop;
    if (!CreateThread()) {
        m_starting.reset();
        return false;
    }
    m_loop = loop;
    return true;
}

void CDataRecvThread::StopThread() {
    if (!HasThread()) {
        return;
    }
    if (m_loop) {
        m_loop->keepGoing = 0;
        m_loop->go.Set();
    }
    AskToQuit();
    EndThread(2000);
    m_loop.reset();
}

void CDataRecvThread::BeginReceive() {
    if (!m_loop) {
        return;
    }
    if (!m_loop->idle.Wait(2000)) {
        VQ_LOG("the previous receive cycle has not ended; restarting the receive thread");
        ICommDeviceMgmt* target = m_loop->target;
        StopThread();
        PauseMs(400);
        if (!StartThread(target)) {
            VQ_LOG("the receive thread could not be started again");
            return;
        }
        PauseMs(400);
    }
    m_loop->go.Set();
    // The first request should find the loop already reading.
    PauseMs(100);
}

}  // namespace qv7
