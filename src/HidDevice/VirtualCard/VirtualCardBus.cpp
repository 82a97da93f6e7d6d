/*
 * Offers a set of state folders as devices that can be listed, opened and watched. The constructor
 * fixes the folder list, and both listing methods test each folder's "present" file afresh on
 * every call. The presence monitor uses inotify only as a wake-up signal: it discards the event
 * contents and compares the files with the states it remembered. Removing or adding that file is
 * therefore enough to make a card leave or join the bus.
 */
#include "HidDevice/VirtualCard/VirtualCardBus.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "common/Log.h"

namespace qv7 {
namespace {

// Turns the create and delete events of the "present" files into arrivals and removals. The
// state of each file is looked at again on every event, so repeated or merged events never give
// two arrivals in a row.
class CVirtualCardPresence final : public IPresenceMonitor {
public:
    // Takes over fd, which the destructor closes. The watches must already be in place when these
    // first states are read: a change made in between is then either in the snapshot or still
    // waiting as an event.
    CVirtualCardPresence(int fd, QStringList dirs) : m_fd(fd), m_dirs(std::move(dirs)) {
        for (const QString& dir : m_dirs) {
            m_present.push_back(CVirtualCard::IsPresent(dir));
        }
    }
    ~CVirtualCardPresence() override { ::close(m_fd); }

    int Fd() const override { return m_fd; }

    // Reports the net difference since the last call. A file deleted and made again between two
    // calls compares equal and yields no change.
    std::vector<DeviceChange> ReadChanges() override {
        alignas(inotify_event) char buffer[4096];
        // Drain what is there; the descriptor is non-blocking.
        while (::read(m_fd, buffer, sizeof buffer) > 0) {
        }
        std::vector<DeviceChange> changes;
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_dirs.size()); ++i) {
            const bool present = CVirtualCard::IsPresent(m_dirs[i]);
            if (present == m_present[i]) {
                continue;
            }
            m_present[i] = present;
            DeviceChange change;
            change.event = present ? DeviceChange::kArrival : DeviceChange::kRemoveComplete;
            change.name = m_dirs[i];
            // A removal carries no ids, so the receiver has to recognise the card by its name.
            change.hasIds = present;
            change.vendorId = present ? CVirtualCard::kVendorId : 0;
            change.productId = present ? CVirtualCard::kProductId : 0;
            changes.push_back(change);
        }
        return changes;
    }

private:
    int m_fd;
    QStringList m_dirs;
    std::vector<bool> m_present;
};

}  // namespace

CVirtualCardBus::CVirtualCardBus(const QStringList& dirs) {
    for (const QString& dir : dirs) {
        const QString absolute = QDir(dir).absolutePath();
        // A folder that can't be made is only logged and stays in the list. It then counts as
        // unplugged, and CreatePresenceMonitor fails on it.
        if (!QDir().mkpath(absolute)) {
            VQ_LOG("cannot create the virtual card's folder %s", qPrintable(absolute));
        }
        m_dirs.append(absolute);
    }
}

// The return value counts every match, while the list stops at kMaxFoundPaths entries, so the
// count can exceed the list's size. A null list gives the count alone.
int CVirtualCardBus::EnumDevices(QStringList* list, uint16_t vendorId, uint16_t productId) {
    if (list) {
        list->clear();
    }
    int count = 0;
    for (const QString& dir : m_dirs) {
        if (vendorId != CVirtualCard::kVendorId || productId != CVirtualCard::kProductId ||
            !CVirtualCard::IsPresent(dir)) {
            continue;
        }
        if (list && list->size() < kMaxFoundPaths) {
            list->append(dir);
        }
        ++count;
    }
    return count;
}

// Doesn't check that the card is plugged; OpenDevice does that. An empty path gives a card that
// lives in memory only.
std::unique_ptr<ICommunicateDevice> CVirtualCardBus::CreateDevice(const QString& path) {
    return std::make_unique<CVirtualCard>(path);
}

std::vector<FoundDevice> CVirtualCardBus::DescribeDevices(uint16_t vendorId, uint16_t productId) {
    std::vector<FoundDevice> found;
    if (vendorId != CVirtualCard::kVendorId || productId != CVirtualCard::kProductId) {
        return found;
    }
    for (const QString& dir : m_dirs) {
        // An unplugged card is not there at all, as an unplugged hidraw device.
        if (!CVirtualCard::IsPresent(dir)) {
            continue;
        }
        FoundDevice device;
        device.path = dir;
        device.vendorId = vendorId;
        device.productId = productId;
        device.canOpen = true;
        device.inputLength = kReportLength;
        // Taken from the folder's faults file, so the length is known without opening the card.
        device.outputLength = CVirtualCard::ReadFaultsFile(dir).outputLength;
        found.push_back(device);
    }
    return found;
}

// Non-blocking mode is required: ReadChanges reads until nothing is left and would otherwise hang
// on the last read.
std::unique_ptr<IPresenceMonitor> CVirtualCardBus::CreatePresenceMonitor() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        VQ_LOG("cannot follow the virtual card: %s", std::strerror(errno));
        return nullptr;
    }
    // Watches the folders rather than the "present" files, since a file that doesn't exist yet
    // can't be watched. One failed watch gives up the whole monitor.
    for (const QString& dir : m_dirs) {
        const int watch = ::inotify_add_watch(
            fd, QFile::encodeName(dir).constData(),
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF);
        if (watch < 0) {
            VQ_LOG("cannot follow the virtual card in %s: %s", qPrintable(dir),
                   std::strerror(errno));
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<CVirtualCardPresence>(fd, m_dirs);
}

}  // namespace qv7
