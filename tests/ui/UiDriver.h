// Driving modal windows from a test: what to do once the next menu or dialog is up.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qv7::test {

// Runs `action` with the widget `find` returns, as soon as it returns one (polled from the
// event loop that the modal window runs). Gives up after `timeoutMs` and runs `onTimeout`, so a
// failing test ends instead of hanging.
inline void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action,
                      std::function<void()> onTimeout = {}, int timeoutMs = 10000) {
    auto* timer = new QTimer();
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (QWidget* w = find()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (onTimeout) {
                onTimeout();
            }
        }
    });
    timer->start(10);
}

// The open popup menu, or null.
inline QWidget* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The topmost modal window, or null.
inline QWidget* OpenModal() {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() ? w : nullptr;
}

// Waits (running events) until `done` holds or `timeoutMs` passed; returns `done()`.
inline bool WaitUntil(std::function<bool()> done, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

}  // namespace qv7::test
