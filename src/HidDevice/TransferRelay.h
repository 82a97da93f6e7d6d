// Carries the download worker's messages to the thread of a QObject receiver.
//
// Give the relay to the TransferTask as its window and connect `message` to the dialog: the
// signal is emitted on the worker thread and, the relay living on the UI thread, arrives there as
// a queued call. A dialog destroyed early simply receives nothing more.
#pragma once

#include <QObject>

#include "HidDevice/Transfer.h"

namespace qv7 {

class CTransferRelay : public QObject, public ITransferReceiver {
    Q_OBJECT
public:
    explicit CTransferRelay(QObject* parent = nullptr) : QObject(parent) {}

    void PostTransferMessage(unsigned message, uint64_t wParam, int64_t lParam) override {
        emit transferMessage(message, static_cast<quint64>(wParam), static_cast<qint64>(lParam));
    }

signals:
    void transferMessage(unsigned message, quint64 wParam, qint64 lParam);
};

}  // namespace qv7
