// System-wide hotkeys through the desktop's org.freedesktop.portal.GlobalShortcuts (Wayland).
//
// The portal binds a whole list of shortcuts per session, so registrations are collected and
// handed over together once the caller's loop runs again: the session is created with the list
// (CreateSession, also with the list in its "shortcuts" option, which KDE Plasma 5.27 reads
// instead of BindShortcuts'), bound (BindShortcuts), and its bindings read back (ListShortcuts).
// A changed list closes the session and makes a new one under the same session token, so that
// a desktop that keeps its bindings per token gives the same keys after a restart. No
// registration left: the session is closed and the desktop takes the keys back.
//
// Where KDE's shortcut daemon (org.kde.kglobalaccel) is behind the portal, three things it does
// are made up for: a keypad key is stored as the digit key of the top row (so keypad keys are
// refused here rather than taking the digits from every program), a binding is kept under the
// token even when the preferred key changed (the stale entry is dropped first), and the portal
// reports a key also when the daemon refused it (the daemon's own active keys decide).
//
// Thread: the UI thread only.
#pragma once

#include "library/hotkeys/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>

namespace qv7 {

// One shortcut of the portal's lists: its id and its a{sv} properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The portal's service and object.
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kGlobalShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
// The session token the program always uses: the desktop keeps the user's approval and
// bindings under it.
inline constexpr const char* kPortalSessionToken = "qv7_hotkeys";

// The shortcut id of an effect, stable over restarts and settings files.
QString PortalShortcutId(int effectId);
// The effect id of a shortcut id; 0 when it is none of ours.
int EffectIdOfPortalShortcut(const QString& shortcutId);

class CPortalGlobalHotKeys final : public QObject, public IGlobalHotKeys {
    Q_OBJECT

public:
    // The portal's interface version on `bus` (0 when it does not answer or lacks
    // GlobalShortcuts), asked with a time limit.
    static unsigned PortalVersion(const QDBusConnection& bus);

    explicit CPortalGlobalHotKeys(QDBusConnection bus);
    // Closes the session: the desktop takes the keys back at once.
    ~CPortalGlobalHotKeys() override;

    bool RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    bool UnregisterHotKey(int id) override;
    bool IsAvailable() const override { return true; }
    void SetPressHandler(PressHandler handler) override { handler_ = std::move(handler); }
    HotKeyRefusal RefusalOf(unsigned modifiers, unsigned virtualKey) const override;
    HotKeyBinding BindingOf(int id) const override;
    void SetChangeHandler(ChangeHandler handler) override { changed_ = std::move(handler); }
    const char* BackendName() const override { return "portal"; }

    void SetDescriptionSource(std::function<QString(int id)> describe) override {
        describe_ = std::move(describe);
    }
    // Whether KDE's shortcut daemon was found behind the portal.
    bool BehindKdeDaemon() const { return kde_; }

private slots:
    void OnActivated(const QDBusMessage& message);
    void OnDeactivated(const QDBusMessage& message);
    void OnShortcutsChanged(const QDBusMessage& message);
    void OnResponse(const QDBusMessage& message);

private:
    struct Wanted {
        QString trigger;
        unsigned modifiers = 0;
        unsigned virtualKey = 0;
    };
    struct Bound {
        QString trigger;     // the desktop's trigger_description
        bool active = true;  // false: the daemon refused the key
    };
    enum class Phase { kIdle, kCreating, kBinding, kListing, kReady };

    void ScheduleSync();
    void Sync();
    void CloseSession();
    void CreateSession();
    void BindShortcuts();
    void ListShortcuts();
    QList<PortalShortcut> ShortcutList() const;
    // A portal request: the call with `arguments` and options (handle_token added), its Response
    // to `then` (code, results). Stale answers (a newer sync began) are dropped.
    void Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                 std::function<void(uint, const QVariantMap&)> then);
    void TakeShortcuts(const QVariant& shortcuts);
    void CheckWithKdeDaemon();
    void DropStaleKdeEntries();
    QString KdeComponent() const;
    bool MineSession(const QDBusMessage& message) const;
    void Changed();

    QDBusConnection bus_;
    bool kde_ = false;
    std::map<int, Wanted> wanted_;
    std::map<int, QString> refused_;
    std::map<int, Bound> bound_;
    // What the current session was made with.
    std::map<int, QString> sessionList_;
    QString session_;
    Phase phase_ = Phase::kIdle;
    bool syncScheduled_ = false;
    unsigned generation_ = 0;
    unsigned requestCounter_ = 0;
    QString failure_;
    // The callbacks of the requests in flight, by their Request object path.
    struct Pending {
        unsigned generation = 0;
        std::function<void(uint, const QVariantMap&)> then;
    };
    std::map<QString, Pending> pending_;
    // A key between its Activated and its Deactivated. The desktop repeats Activated while a
    // key is held, and KDE Plasma 5.27 now and then sends no Deactivated for a short tap.
    struct KeyState {
        bool held = false;
        QElapsedTimer last;     // since the last Activated
        unsigned pending = 0;   // non-zero: an Activated waits to be told a press or a repeat
        unsigned serial = 0;
    };
    std::map<int, KeyState> keys_;
    void Fire(int id);
    PressHandler handler_;
    ChangeHandler changed_;
    std::function<QString(int)> describe_;
};

}  // namespace qv7
