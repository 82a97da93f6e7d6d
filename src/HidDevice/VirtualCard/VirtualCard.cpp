/*
 * Plays a plugged-in card for its callers by passing written reports to an in-process model and
 * queueing the model's answers for reading. Write hands each report to m_model and stamps the
 * answers with the time they become due; Read sleeps on m_changed until the front answer is due or
 * something ends the wait. One mutex guards the model, the queue and the open, aborted and removed
 * flags, so one thread can block in Read while others write, abort or close. OpenDevice must
 * succeed before either direction works.
 */
#include "HidDevice/VirtualCard/VirtualCard.h"

#include <QDir>
#include <QFile>
#include <cstring>

#include <unistd.h>

#include "common/Log.h"

namespace qv7 {

// An empty folder name stays empty because QDir would turn it into the current directory. m_dir is
// declared before m_model, so it is ready when the model is built from it.
CVirtualCard::CVirtualCard(QString stateDir)
    : m_dir(stateDir.isEmpty() ? QString() : QDir(stateDir).absolutePath()), m_model(m_dir) {}

CVirtualCard::~CVirtualCard() = default;

QString CVirtualCard::PresentFile(const QString& dir) {
    return dir + QStringLiteral("/present");
}

bool CVirtualCard::IsPresent(const QString& dir) {
    return ::access(QFile::encodeName(PresentFile(dir)).constData(), F_OK) == 0;
}

bool CVirtualCard::StillPresent() const {
    return m_dir.isEmpty() || IsPresent(m_dir);
}

bool CVirtualCard::IsOpen() {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool CVirtualCard::OpenDevice() {
    std::lock_guard lock(m_mutex);
    if (m_open) {
        VQ_LOG("One device is already opened.");
        return false;
    }
    if (!StillPresent()) {
        VQ_LOG("the virtual card in %s is unplugged (it has no \"present\" file)",
               qPrintable(m_dir));
        return false;
    }
    m_model.Open();
    // Answers and an abort left from before this opening are dropped, so the first Read can't
    // return them.
    m_pending.clear();
    m_aborted = false;
    m_removed = false;
    m_open = true;
    return true;
}

void CVirtualCard::CloseDevice() {
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
        m_pending.clear();
        m_model.Close();
    }
    // Wakes a blocked Read, which then finds m_open false and fails.
    m_changed.notify_all();
}

int CVirtualCard::GetInputLength() {
    std::lock_guard lock(m_mutex);
    return m_open ? kReportLength : 0;
}

int CVirtualCard::GetOutputLength() {
    std::lock_guard lock(m_mutex);
    return m_open ? m_model.Faults().outputLength : 0;
}

void CVirtualCard::SetFaults(const VirtualCardFaults& faults) {
    std::lock_guard lock(m_mutex);
    m_model.SetFaults(faults);
}

VirtualCardFaults CVirtualCard::Faults() {
    std::lock_guard lock(m_mutex);
    return m_model.Faults();
}

QByteArray CVirtualCard::StoredKey(int key) {
    std::lock_guard lock(m_mutex);
    return m_model.StoredKey(key);
}

int CVirtualCard::ReportsReceived() {
    std::lock_guard lock(m_mutex);
    return m_model.ReportsReceived();
}

bool CVirtualCard::Write(const uint8_t* data, int length) {
    {
        std::lock_guard lock(m_mutex);
        // A closed card has a limit of 0, which refuses every length. Open with the default limit
        // of 40, a length of 40 passes and 41 fails.
        if (!data || length <= 0 || length > (m_open ? m_model.Faults().outputLength : 0)) {
            VQ_LOG("invalide parameter.");
            return false;
        }
        if (!StillPresent()) {
            m_removed = true;
            VQ_LOG("the virtual card was unplugged: the write fails");
            m_changed.notify_all();
            return false;
        }
        const CCardModel::Answer answer = m_model.Take(data, length);
        // All answers to one report share this due time.
        const Clock::time_point readyAt =
            Clock::now() + std::chrono::milliseconds(m_model.Faults().latencyMs);
        for (const CCardModel::Outgoing& out : answer.reports) {
            m_pending.push_back({out.report, readyAt});
        }
        if (answer.vanish) {
            QFile::remove(PresentFile(m_dir));
            m_removed = true;
        }
    }
    m_changed.notify_all();
    return true;
}

// Zero polls and a negative time-out waits without limit. The pointer handed out leads into
// m_readBuffer, which the next Read overwrites.
bool CVirtualCard::Read(const uint8_t** out, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (!m_open) {
        VQ_LOG("Please OpenDevice before Read.");
        return false;
    }
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    std::memset(m_readBuffer, 0, sizeof m_readBuffer);
    for (;;) {
        if (!m_open) {
            return false;
        }
        // An abort counts as success with an all-zero buffer, is used up by one Read and leaves
        // queued answers in place.
        if (m_aborted) {
            m_aborted = false;
            if (out) {
                *out = m_readBuffer;
            }
            return true;
        }
        const Clock::time_point now = Clock::now();
        // Only the front is examined, which keeps answers in order. With a latency of 50 ms, a
        // Read limited to 20 ms fails and leaves the answer queued for a later one.
        if (!m_pending.empty() && m_pending.front().readyAt <= now) {
            std::memcpy(m_readBuffer, m_pending.front().report.bytes, kReportLength);
            m_pending.pop_front();
            if (out) {
                *out = m_readBuffer;
            }
            return true;
        }
        if (m_removed && m_pending.empty()) {
            return false;
        }
        if (limited && now >= deadline) {
            return false;
        }
        Clock::time_point until = limited ? deadline : Clock::time_point::max();
        if (!m_pending.empty()) {
            until = std::min(until, m_pending.front().readyAt);
        }
        if (until == Clock::time_point::max()) {
            m_changed.wait(lock);
        } else {
            m_changed.wait_until(lock, until);
        }
    }
}

void CVirtualCard::AbortRead() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is kept even if no Read is waiting; the next one on the open card then returns
        // at once.
        m_aborted = true;
    }
    m_changed.notify_all();
}

}  // namespace qv7
