// CQuitSignals: SIGTERM and SIGINT end the program through its event loop, so that it shuts down
// in order (lock released, card disconnected) instead of dying where it stands.
//
// The signal handler only writes the signal number to a pipe; the read end is watched on the UI
// thread, which then emits Quit. The handlers are one-shot: a second signal of the same kind
// ends the process at once, should the orderly way hang.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace qv7 {

class CQuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; at most one instance at a time. Needs the Qt application object.
    explicit CQuitSignals(QObject* parent = nullptr);
    // Restores the default actions.
    ~CQuitSignals() override;

    bool Installed() const { return notifier_ != nullptr; }

signals:
    void Quit(int signalNumber);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qv7
