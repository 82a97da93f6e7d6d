// One download at a time per card, across processes: the program and qv7ctl, or two qv7ctl, would
// otherwise interleave their block counters on the wire.
//
// The lock is an flock on a file in the user's runtime folder named after the card's device
// ("qv7-load-dev-hidraw3.lock") and an flock on the device itself (the hidraw node, or the virtual
// card's folder), which also holds between loaders that see different runtime folders (another
// user, a shell without XDG_RUNTIME_DIR). The kernel releases both when their holder ends,
// however it ends, so a killed loader never leaves the card locked.
#pragma once

#include <QString>

namespace qv7 {

class CLoadLock {
public:
    enum class Result {
        kTaken,    // this process holds the card until Release or destruction
        kBusy,     // another download holds it
        kUnknown,  // no lock could be made (no runtime folder, no device name): logged, go on
    };

    CLoadLock() = default;
    ~CLoadLock() { Release(); }
    CLoadLock(const CLoadLock&) = delete;
    CLoadLock& operator=(const CLoadLock&) = delete;

    // Takes the card named `deviceName` (its device node or the virtual card's folder) without
    // waiting.
    Result Take(const QString& deviceName);
    void Release();

    // The lock file of a card; empty without a runtime folder or a name.
    static QString LockPath(const QString& deviceName);

private:
    int fd_ = -1;        // the lock file
    int deviceFd_ = -1;  // the device
};

}  // namespace qv7
