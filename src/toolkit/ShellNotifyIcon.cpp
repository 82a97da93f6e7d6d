/*
 * Shows a tray icon and turns its activations into messages for an owner window. Create stores the
 * owner, message and id and connects the icon; each supported activation becomes a mouse code that
 * is sent from a later turn of the event loop. Create, Destroy and SetTip can be called in any
 * state, as they check for an existing icon.
 */
#include "toolkit/ShellNotifyIcon.h"

#include "toolkit/HostWnd.h"
#include "toolkit/MessageLoop.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace qv7 {

SShellNotifyIcon::SShellNotifyIcon() = default;

SShellNotifyIcon::~SShellNotifyIcon() {
    Destroy();
}

bool SShellNotifyIcon::Create(SHostWnd* owner, const QIcon& icon, const QString& tip,
                              unsigned callbackMessage, unsigned id) {
    // Runs before the tray check, so a failed Create also leaves no older icon behind.
    Destroy();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    m_owner = owner;
    m_message = callbackMessage;
    m_id = id;
    m_tray = new QSystemTrayIcon(icon, this);
    SetTip(tip);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                unsigned mouse = 0;
                switch (reason) {
                    case QSystemTrayIcon::Trigger:
                        mouse = wm::kLButtonDown;
                        break;
                    case QSystemTrayIcon::Context:
                        mouse = wm::kRButtonDown;
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        mouse = wm::kLButtonDblClk;
                        break;
                    default:
                        // Other activations, such as a middle click, send nothing.
                        return;
                }
                // After the signal's own handling: on a status notifier the click is a D-Bus call
                // of the tray host, which must get its answer before a menu runs modally.
                QTimer::singleShot(0, this, [this, mouse] {
                    // The window may have gone since the click, in which case the guarded pointer
                    // is null. Destroying this object cancels the pending call.
                    if (m_owner && m_owner->IsWindow()) {
                        m_owner->SendMessage(m_message, m_id, mouse);
                    }
                });
            });
    m_tray->show();
    return true;
}

void SShellNotifyIcon::Destroy() {
    if (m_tray) {
        m_tray->hide();
        delete m_tray;
        m_tray = nullptr;
    }
}

void SShellNotifyIcon::SetTip(const QString& tip) {
    if (m_tray) {
        m_tray->setToolTip(tip.left(127));
    }
}

}  // namespace qv7
