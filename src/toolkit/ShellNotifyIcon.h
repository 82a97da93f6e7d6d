// SShellNotifyIcon: the notification-area icon. Mouse clicks on it reach the owner window as
// its callback message, with the icon id in wParam and the mouse message in lParam
// (wm::kLButtonDown for a left click, wm::kRButtonDown for a right click, wm::kLButtonDblClk).
// UI thread only.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

namespace qv7 {

class SHostWnd;

class SShellNotifyIcon : public QObject {
    Q_OBJECT

public:
    SShellNotifyIcon();
    ~SShellNotifyIcon() override;

    // Shows the icon; false when the desktop has no notification area (nothing is shown then).
    // The tip is cut to 127 characters as the system's tip field holds.
    bool Create(SHostWnd* owner, const QIcon& icon, const QString& tip, unsigned callbackMessage,
                unsigned id);
    void Destroy();
    bool IsCreated() const { return m_tray != nullptr; }
    void SetTip(const QString& tip);
    QSystemTrayIcon* Tray() const { return m_tray; }

private:
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<SHostWnd> m_owner;
    unsigned m_message = 0;
    unsigned m_id = 0;
};

}  // namespace qv7
