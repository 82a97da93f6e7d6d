#include "toolkit/MessageLoop.h"

#include <QEventLoop>

#include <algorithm>

namespace qv7 {

SMessageLoop::SMessageLoop() = default;

SMessageLoop::~SMessageLoop() {
    if (m_loop) {
        m_loop->exit(0);
    }
}

void SMessageLoop::AddMessageFilter(IMessageFilter* filter) {
    if (filter && std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end()) {
        m_filters.push_back(filter);
    }
}

void SMessageLoop::RemoveMessageFilter(IMessageFilter* filter) {
    m_filters.erase(std::remove(m_filters.begin(), m_filters.end(), filter), m_filters.end());
}

bool SMessageLoop::PreTranslateMessage(SMsg* msg) {
    const std::vector<IMessageFilter*> snapshot = m_filters;
    for (IMessageFilter* f : snapshot) {
        // A filter removed by an earlier one in this round is not called.
        if (std::find(m_filters.begin(), m_filters.end(), f) == m_filters.end()) {
            continue;
        }
        if (f->PreTranslateMessage(msg)) {
            return true;
        }
    }
    return false;
}

int SMessageLoop::Run() {
    if (m_quit) {
        m_quit = false;
        return m_exitCode;
    }
    QEventLoop loop;
    m_loop = &loop;
    m_running = true;
    const int code = loop.exec();
    m_running = false;
    m_loop = nullptr;
    m_quit = false;
    return code;
}

void SMessageLoop::Quit(int code) {
    m_exitCode = code;
    if (m_loop) {
        m_loop->exit(code);
    } else {
        m_quit = true;
    }
}

}  // namespace qv7
