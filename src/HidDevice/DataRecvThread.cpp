#include "HidDevice/DataRecvThread.h"

#include "HidDevice/ICommDeviceMgmt.h"
#include "common/Log.h"

namespace qv7 {

CDataRecvThread::~CDataRecvThread() {
    StopThread();
}

int CDataRecvThread::Run() {
    while (m_keepGoing == 1) {
        m_go.Wait(-1);
        if (m_keepGoing == 0) {
            break;
        }
        if (ICommDeviceMgmt* target = m_target) {
            m_idle.Reset();
            target->RecvThreadProc();
            m_idle.Set();
        }
    }
    return 0;
}

bool CDataRecvThread::StartThread(ICommDeviceMgmt* target) {
    if (!target || IsRunning() || HasThread()) {
        return false;
    }
    m_target = target;
    m_go.Reset();
    m_keepGoing = 1;
    if (!CreateThread()) {
        m_keepGoing = 0;
        return false;
    }
    return true;
}

void CDataRecvThread::StopThread() {
    if (!HasThread()) {
        return;
    }
    m_keepGoing = 0;
    m_go.Set();
    m_quit.Set();
    EndThread(2000);
}

void CDataRecvThread::BeginReceive() {
    if (!m_idle.Wait(2000)) {
        VQ_LOG("the previous receive cycle has not ended; restarting the receive thread");
        ICommDeviceMgmt* target = m_target;
        StopThread();
        PauseMs(400);
        StartThread(target);
        PauseMs(400);
    }
    m_go.Set();
    // The first request should find the loop already reading.
    PauseMs(100);
}

}  // namespace qv7
