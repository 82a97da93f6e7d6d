/*
 * Asks the desktop's GlobalShortcuts portal to bind the wanted hotkeys and turns its signals into
 * presses. Registrations only edit a wanted list; a deferred Sync then closes the old session and
 * runs CreateSession, BindShortcuts and ListShortcuts, each started by the answer to the one
 * before. A generation number marks answers that belong to an earlier list. Where KDE's shortcut
 * daemon is present, it is asked directly to drop outdated keys and to tell whether a key was
 * really taken. BindingOf reports from the state these steps leave behind.
 */
#include "library/hotkeys/PortalGlobalHotKeys.h"

#include "common/Log.h"
#include "library/hotkeys/PortalTrigger.h"
#include "library/hotkeys/X11KeyMap.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

Q_DECLARE_METATYPE(qv7::PortalShortcut)

namespace qv7 {

// The order, id and then property map, is the wire layout of the structure, and the reading
// operator below has to follow the same one.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
constexpr const char* kKdeDaemon = "org.kde.kglobalaccel";
constexpr const char* kKdeDaemonInterface = "org.kde.KGlobalAccel";
constexpr const char* kKdeComponentInterface = "org.kde.kglobalaccel.Component";
// The calls with these limits block the UI thread, so each limit is also the longest freeze one
// call can cause.
constexpr int kVersionTimeoutMs = 5000;
constexpr int kCloseTimeoutMs = 1000;
constexpr int kKdeTimeoutMs = 2000;
// The desktop repeats Activated while a key is held, every 25 to 50 ms after the repeat delay: an
// Activated that soon after the last one is a repeat.
constexpr qint64 kRepeatIntervalMs = 150;

// Both conversions between effect ids and portal ids use this prefix. The desktop may store ids
// under it, so another prefix would no longer match bindings already stored.
const QString kShortcutIdPrefix = QStringLiteral("effect-");

// The static makes this run once per process, however many objects are created. Without the
// registration Qt cannot marshal the shortcut list into a message.
void RegisterTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
}

// A session handle can arrive as an object path or as a plain string; both are brought to the same
// text so that they can be compared.
QString PathOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// A list inside a variant arrives from the bus as a still undecoded QDBusArgument; the second
// branch takes a value that already has the C++ type.
QList<PortalShortcut> ShortcutsOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        return qdbus_cast<QList<PortalShortcut>>(value.value<QDBusArgument>());
    }
    return value.value<QList<PortalShortcut>>();
}

// One entry of the KDE daemon's allShortcutInfos: the id, its active and its default keys.
struct KdeShortcutInfo {
    QString id;
    QList<int> keys;
    QList<int> defaultKeys;
};

// A QDBusArgument is read strictly in sequence, so the five strings after the id are extracted
// only to reach the two key lists behind them.
QList<KdeShortcutInfo> KdeInfosOf(const QDBusArgument& argument) {
    QList<KdeShortcutInfo> infos;
    argument.beginArray();
    while (!argument.atEnd()) {
        KdeShortcutInfo info;
        QString friendly, component, componentFriendly, context, contextFriendly;
        argument.beginStructure();
        argument >> info.id >> friendly >> component >> componentFriendly >> context >>
            contextFriendly >> info.keys >> info.defaultKeys;
        argument.endStructure();
        infos << info;
    }
    argument.endArray();
    return infos;
}

}  // namespace

QString PortalShortcutId(int effectId) {
    return kShortcutIdPrefix + QString::number(effectId);
}

// Returns 0 for an id that is not one of ours: "effect-3600" gives 3600, while "effect-0",
// "effect-x" and "other" give 0. Callers use 0 as the mark to skip an entry.
int EffectIdOfPortalShortcut(const QString& shortcutId) {
    if (!shortcutId.startsWith(kShortcutIdPrefix)) {
        return 0;
    }
    bool ok = false;
    const int id = shortcutId.mid(kShortcutIdPrefix.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

// Failure of any kind, from a closed bus to an empty reply, comes back as 0, which
// CreateGlobalHotKeys takes for no portal.
unsigned CPortalGlobalHotKeys::PortalVersion(const QDBusConnection& bus) {
    if (!bus.isConnected()) {
        return 0;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kGlobalShortcutsInterface) << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection(bus).call(get, QDBus::Block, kVersionTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        VQ_LOG("no GlobalShortcuts portal: %s", qUtf8Printable(reply.errorMessage()));
        return 0;
    }
    // Properties.Get wraps the value in a variant of its own, hence the double unpacking.
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

CPortalGlobalHotKeys::CPortalGlobalHotKeys(QDBusConnection bus) : bus_(std::move(bus)) {
    RegisterTypes();
    // Qt gives a null interface when the bus is not connected; kde_ then keeps its initial value.
    if (QDBusConnectionInterface* names = bus_.interface()) {
        const QString daemon = QString::fromLatin1(kKdeDaemon);
        // A daemon that is not running yet but can be started by the bus counts too, because it
        // may come up once shortcuts are bound.
        kde_ = names->isServiceRegistered(daemon).value() ||
               names->activatableServiceNames().value().contains(daemon);
    }
    const QString service = QString::fromLatin1(kPortalService);
    const QString path = QString::fromLatin1(kPortalPath);
    const QString iface = QString::fromLatin1(kGlobalShortcutsInterface);
    // The subscriptions are made before any request is sent, so that no early signal is missed.
    bus_.connect(service, path, iface, QStringLiteral("Activated"), this,
                 SLOT(OnActivated(QDBusMessage)));
    bus_.connect(service, path, iface, QStringLiteral("Deactivated"), this,
                 SLOT(OnDeactivated(QDBusMessage)));
    bus_.connect(service, path, iface, QStringLiteral("ShortcutsChanged"), this,
                 SLOT(OnShortcutsChanged(QDBusMessage)));
    // Every Response of our requests; each is matched to its request by the object path.
    bus_.connect(service, QString(), QString::fromLatin1(kRequestInterface),
                 QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    VQ_LOG("global hotkeys through the GlobalShortcuts portal%s",
           kde_ ? " (KDE's shortcut daemon behind it: keypad keys are not offered)" : "");
}

// Waits for the close, up to its time limit. The timers and call watchers use this object as
// context, so none of their callbacks runs after it is gone.
CPortalGlobalHotKeys::~CPortalGlobalHotKeys() {
    CloseSession();
}

// The first matching reason wins: a lock key is reported as such even if it also has no trigger.
// The keypad is refused only where the KDE daemon was found.
HotKeyRefusal CPortalGlobalHotKeys::RefusalOf(unsigned modifiers, unsigned virtualKey) const {
    if (VirtualKeyIsLock(virtualKey)) {
        return HotKeyRefusal::kLockKey;
    }
    if (PortalTrigger(modifiers, virtualKey).isEmpty()) {
        return HotKeyRefusal::kNoKey;
    }
    if (kde_ && VirtualKeyIsKeypad(virtualKey)) {
        return HotKeyRefusal::kKeypad;
    }
    return HotKeyRefusal::kNone;
}

bool CPortalGlobalHotKeys::RegisterHotKey(int id, unsigned modifiers, unsigned virtualKey) {
    // The earlier registration under this id stays as it is; a caller that wants another key has
    // to unregister first.
    if (wanted_.count(id)) {
        VQ_LOG("hotkey id %d is already registered", id);
        return false;
    }
    const HotKeyRefusal refusal = RefusalOf(modifiers, virtualKey);
    if (refusal != HotKeyRefusal::kNone) {
        // The text is kept although the id is not wanted, so that BindingOf can still explain the
        // refusal later.
        refused_[id] = HotKeyRefusalText(refusal);
        VQ_LOG("hotkey %d (virtual key 0x%X) is not offered to the portal: %s", id, virtualKey,
               qUtf8Printable(refused_[id]));
        return false;
    }
    refused_.erase(id);
    // From here true means only that the key will be asked for. The desktop's verdict comes later
    // through BindingOf and the change handler.
    wanted_[id] = Wanted{PortalTrigger(modifiers, virtualKey), modifiers, virtualKey};
    ScheduleSync();
    return true;
}

bool CPortalGlobalHotKeys::UnregisterHotKey(int id) {
    refused_.erase(id);
    // Dropping the key state also silences a delayed press: its timer no longer finds the entry.
    keys_.erase(id);
    // A refused id was never wanted, so for it this returns false, though its stored reason is
    // cleared above.
    if (wanted_.erase(id) == 0) {
        return false;
    }
    ScheduleSync();
    return true;
}

// Asks from the most local knowledge outwards: own refusal, missing registration, state of the
// session, and last what the desktop reported for this key.
HotKeyBinding CPortalGlobalHotKeys::BindingOf(int id) const {
    using State = HotKeyBinding::State;
    if (const auto refused = refused_.find(id); refused != refused_.end()) {
        return {State::kNotBound, {}, refused->second};
    }
    if (!wanted_.count(id)) {
        return {State::kNotBound, {}, {}};
    }
    if (phase_ != Phase::kReady) {
        // Sync clears the failure text before it starts again, so an empty one outside kReady
        // means that a round is scheduled or under way.
        if (!failure_.isEmpty()) {
            return {State::kNotBound, {}, failure_};
        }
        return {State::kPending, {}, QStringLiteral("Waiting for the desktop to bind it.")};
    }
    const auto bound = bound_.find(id);
    if (bound == bound_.end() || bound->second.trigger.isEmpty()) {
        return {State::kNotBound, {},
                QStringLiteral("The desktop has not bound this shortcut: approve it or give it a "
                               "key in the desktop's shortcut settings.")};
    }
    // CheckWithKdeDaemon settles this flag: the portal can report a trigger for a key that the
    // daemon did not get.
    if (!bound->second.active) {
        return {State::kNotBound, bound->second.trigger,
                QStringLiteral("The desktop did not take this key: another program has it.")};
    }
    return {State::kBound, bound->second.trigger, {}};
}

void CPortalGlobalHotKeys::ScheduleSync() {
    // A whole round of registrations, made in one go, leads to a single Sync: ten RegisterHotKey
    // calls still open one session.
    if (syncScheduled_) {
        return;
    }
    syncScheduled_ = true;
    // After the caller's whole round of registrations: the portal takes one list per session.
    QTimer::singleShot(0, this, [this] {
        // Cleared before Sync, so that a registration made from the change handler during Sync
        // schedules a round of its own.
        syncScheduled_ = false;
        Sync();
    });
}

void CPortalGlobalHotKeys::Sync() {
    std::map<int, QString> desired;
    for (const auto& [id, wanted] : wanted_) {
        desired[id] = wanted.trigger;
    }
    // Unregistering and registering the same keys within one turn of the event loop ends here with
    // the session untouched. An unchanged list goes on only from kIdle, where a failed round left
    // it, and so tries again.
    if (desired == sessionList_ && (phase_ != Phase::kIdle || desired.empty())) {
        return;
    }
    // Raised before anything else is reset: requests still in flight carry the old number, and
    // their answers can no longer change the new state.
    ++generation_;
    CloseSession();
    bound_.clear();
    keys_.clear();
    failure_.clear();
    sessionList_ = desired;
    if (desired.empty()) {
        phase_ = Phase::kIdle;
        Changed();
        return;
    }
    // Has to come before the new session offers the keys, or the daemon's stored entries would
    // still hold the old ones for the same ids.
    if (kde_) {
        DropStaleKdeEntries();
    }
    CreateSession();
}

// The trigger is a preference only: the desktop may bind another key, which is why labels use the
// trigger it reports back.
QList<PortalShortcut> CPortalGlobalHotKeys::ShortcutList() const {
    QList<PortalShortcut> list;
    for (const auto& [id, wanted] : wanted_) {
        QString description = describe_ ? describe_(id) : QString();
        if (description.isEmpty()) {
            description = QStringLiteral("Effect %1").arg(id);
        }
        list << PortalShortcut{PortalShortcutId(id),
                               {{QStringLiteral("description"), description},
                                {QStringLiteral("preferred_trigger"), wanted.trigger}}};
    }
    return list;
}

void CPortalGlobalHotKeys::CloseSession() {
    if (session_.isEmpty()) {
        return;
    }
    const QDBusMessage close = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), session_, QString::fromLatin1(kSessionInterface),
        QStringLiteral("Close"));
    // Blocking on purpose of order: the old session is closed, or the wait is over, before Sync
    // asks for the next one.
    const QDBusMessage reply = bus_.call(close, QDBus::Block, kCloseTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        VQ_LOG("closing the shortcut session: %s", qUtf8Printable(reply.errorMessage()));
    } else {
        VQ_LOG("shortcut session closed");
    }
    // Forgotten even when the close failed, so it is not tried again, and signals of that session
    // no longer pass MineSession.
    session_.clear();
}

void CPortalGlobalHotKeys::CreateSession() {
    phase_ = Phase::kCreating;
    QVariantMap options{
        {QStringLiteral("session_handle_token"), QString::fromLatin1(kPortalSessionToken)},
        // Read by KDE Plasma 5.27 in place of BindShortcuts' list; later portals drop it.
        {QStringLiteral("shortcuts"), QVariant::fromValue(ShortcutList())},
    };
    Request(QStringLiteral("CreateSession"), {}, options,
            [this](uint code, const QVariantMap& results) {
                if (code != 0) {
                    failure_ = QStringLiteral("The desktop refused a shortcut session (%1).")
                                   .arg(code);
                    VQ_LOG("CreateSession answered %u", code);
                    // Back to kIdle, so that the next Sync tries again even with an unchanged
                    // list.
                    phase_ = Phase::kIdle;
                    Changed();
                    return;
                }
                // Must be set before BindShortcuts, which sends it along. From now on MineSession
                // lets this session's signals through.
                session_ = PathOf(results.value(QStringLiteral("session_handle")));
                VQ_LOG("shortcut session %s", qUtf8Printable(session_));
                BindShortcuts();
            });
}

void CPortalGlobalHotKeys::BindShortcuts() {
    phase_ = Phase::kBinding;
    Request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(ShortcutList()),
             QString()},
            {}, [this](uint code, const QVariantMap& results) {
                if (code != 0) {
                    // Cancelled by the user, or refused: nothing is bound.
                    failure_ = code == 1 ? QStringLiteral("The shortcuts were not approved.")
                                         : QStringLiteral("The desktop did not bind the "
                                                          "shortcuts (%1).")
                                               .arg(code);
                    VQ_LOG("BindShortcuts answered %u", code);
                    // The session itself stays open here; the next Sync, which kIdle lets through,
                    // closes it before it creates another.
                    phase_ = Phase::kIdle;
                    Changed();
                    return;
                }
                TakeShortcuts(results.value(QStringLiteral("shortcuts")));
                // Asks once more for the full list, since the answer to BindShortcuts may come
                // without one, and TakeShortcuts then leaves bound_ as it was.
                ListShortcuts();
            });
}

void CPortalGlobalHotKeys::ListShortcuts() {
    phase_ = Phase::kListing;
    Request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(session_))}, {},
            [this](uint code, const QVariantMap& results) {
                // A failed listing is not fatal: what BindShortcuts reported stays in force, and
                // the session still becomes ready.
                if (code == 0) {
                    TakeShortcuts(results.value(QStringLiteral("shortcuts")));
                } else {
                    VQ_LOG("ListShortcuts answered %u", code);
                }
                // After TakeShortcuts, because that rebuilds bound_ and loses the flags set here,
                // and before Changed, so that listeners see the final state.
                if (kde_) {
                    CheckWithKdeDaemon();
                }
                phase_ = Phase::kReady;
                Changed();
            });
}

// Sends one portal call and runs `then` when its Response signal arrives. The method's direct
// reply carries only the path of a request object; the result comes later on that path. A call
// that fails outright never reaches `then` and is handled in the watcher below.
void CPortalGlobalHotKeys::Request(const QString& method, QList<QVariant> arguments,
                                   QVariantMap options,
                                   std::function<void(uint, const QVariantMap&)> then) {
    const QString token = QStringLiteral("qv7_%1").arg(++requestCounter_);
    options.insert(QStringLiteral("handle_token"), token);
    // The portal builds the request path from the caller's bus name and the token, so it can be
    // computed here: the name ":1.42" becomes "1_42", and the first request's path ends in
    // "1_42/qv7_1".
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, token);
    // Known before the call, so that an early Response is not lost.
    pending_[path] = Pending{generation_, then};
    // The options map is the last argument in each of the three portal methods used here.
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QString::fromLatin1(kGlobalShortcutsInterface), method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // Copied now, because generation_ may have moved on by the time the reply comes.
    const unsigned generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, method, path, generation] {
                watcher->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                if (reply.isError()) {
                    // After an error no Response will follow, so the entry would stay forever.
                    pending_.erase(path);
                    VQ_LOG("%s failed: %s", qUtf8Printable(method),
                           qUtf8Printable(reply.error().message()));
                    // The failure of an outdated request must not overwrite the state of the round
                    // that replaced it.
                    if (generation == generation_) {
                        failure_ = QStringLiteral("The desktop's shortcut service failed: %1")
                                       .arg(reply.error().message());
                        phase_ = Phase::kIdle;
                        Changed();
                    }
                    return;
                }
                const QString handle = reply.value().path();
                if (handle != path) {
                    // A portal older than the handle_token convention names its own object.
                    if (auto it = pending_.find(path); it != pending_.end()) {
                        // Filed again under the path really used; otherwise OnResponse would not
                        // find the request.
                        pending_[handle] = it->second;
                        pending_.erase(it);
                    }
                }
            });
}

void CPortalGlobalHotKeys::OnResponse(const QDBusMessage& message) {
    const auto it = pending_.find(message.path());
    // The subscription names no path, so a Response unknown to pending_ can turn up and is
    // ignored.
    if (it == pending_.end() || message.arguments().size() < 2) {
        return;
    }
    // Copied and erased before the callback runs, since the callback usually sends the next
    // request and so adds to pending_.
    const Pending pending = it->second;
    pending_.erase(it);
    const uint code = message.arguments().at(0).toUInt();
    QVariantMap results;
    const QVariant raw = message.arguments().at(1);
    if (raw.metaType() == QMetaType::fromType<QDBusArgument>()) {
        raw.value<QDBusArgument>() >> results;
    } else {
        results = raw.toMap();
    }
    if (pending.generation != generation_) {
        // A session asked for before the list changed again: it must not stay open.
        const QString stale = PathOf(results.value(QStringLiteral("session_handle")));
        // Only an answer to CreateSession brings a handle here. CloseSession works on session_, so
        // the stale handle is swapped in for the call and the current one put back after it.
        if (code == 0 && !stale.isEmpty() && stale != session_) {
            const QString kept = session_;
            session_ = stale;
            CloseSession();
            session_ = kept;
        }
        return;
    }
    pending.then(code, results);
}

void CPortalGlobalHotKeys::TakeShortcuts(const QVariant& shortcuts) {
    // No list in the answer means no news, so the known bindings stay. A valid list replaces them
    // as a whole, and ids it lacks become unbound.
    if (!shortcuts.isValid()) {
        return;
    }
    bound_.clear();
    for (const PortalShortcut& shortcut : ShortcutsOf(shortcuts)) {
        const int id = EffectIdOfPortalShortcut(shortcut.id);
        if (id == 0) {
            continue;
        }
        Bound bound;
        bound.trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        bound_[id] = bound;
        VQ_LOG("shortcut %s: \"%s\"", qUtf8Printable(shortcut.id), qUtf8Printable(bound.trigger));
    }
}

// Finds the name under which KDE's daemon files this program's shortcuts; an empty result makes
// both callers do nothing.
QString CPortalGlobalHotKeys::KdeComponent() const {
    QDBusMessage all = QDBusMessage::createMethodCall(
        QString::fromLatin1(kKdeDaemon), QStringLiteral("/kglobalaccel"),
        QString::fromLatin1(kKdeDaemonInterface), QStringLiteral("allMainComponents"));
    const QDBusMessage reply = bus_.call(all, QDBus::Block, kKdeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // The portal names the component after the application id and the session token.
    const QString token = QString::fromLatin1(kPortalSessionToken);
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    QString found;
    argument.beginArray();
    // Runs to the end of the array even after a match, so with several matches the last one
    // counts.
    while (!argument.atEnd()) {
        QStringList names;
        argument >> names;
        if (!names.isEmpty() && names.first().endsWith(token)) {
            found = names.first();
        }
    }
    argument.endArray();
    return found;
}

namespace {

// Takes two blocking calls: the first turns the component name into an object path, the second
// asks that object for its shortcuts. If either fails the list is empty, which callers treat as
// nothing to do.
QList<KdeShortcutInfo> KdeInfos(QDBusConnection& bus, const QString& component) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kKdeDaemon), QStringLiteral("/kglobalaccel"),
        QString::fromLatin1(kKdeDaemonInterface), QStringLiteral("getComponent"));
    get << component;
    const QDBusMessage path = bus.call(get, QDBus::Block, kKdeTimeoutMs);
    if (path.type() != QDBusMessage::ReplyMessage || path.arguments().isEmpty()) {
        return {};
    }
    const QDBusMessage infos = bus.call(
        QDBusMessage::createMethodCall(QString::fromLatin1(kKdeDaemon),
                                       path.arguments().first().value<QDBusObjectPath>().path(),
                                       QString::fromLatin1(kKdeComponentInterface),
                                       QStringLiteral("allShortcutInfos")),
        QDBus::Block, kKdeTimeoutMs);
    if (infos.type() != QDBusMessage::ReplyMessage || infos.arguments().isEmpty()) {
        return {};
    }
    return KdeInfosOf(infos.arguments().first().value<QDBusArgument>());
}

}  // namespace

void CPortalGlobalHotKeys::DropStaleKdeEntries() {
    const QString component = KdeComponent();
    if (component.isEmpty()) {
        return;
    }
    for (const KdeShortcutInfo& info : KdeInfos(bus_, component)) {
        const int id = EffectIdOfPortalShortcut(info.id);
        if (id == 0) {
            continue;
        }
        // Say an effect was first offered with F5 and now wants F6: the daemon's default is still
        // F5, so the entry is dropped and F6 can be offered afresh. An entry whose effect has no
        // hotkey any more goes as well.
        const auto wanted = wanted_.find(id);
        // The daemon's default is the key first offered; a user's rebinding in the desktop's
        // settings changes only the active key and is kept.
        const bool stale =
            wanted == wanted_.end() ||
            info.defaultKeys !=
                QList<int>{QtKeyCombination(wanted->second.modifiers, wanted->second.virtualKey)};
        if (!stale) {
            continue;
        }
        QDBusMessage drop = QDBusMessage::createMethodCall(
            QString::fromLatin1(kKdeDaemon), QStringLiteral("/kglobalaccel"),
            QString::fromLatin1(kKdeDaemonInterface), QStringLiteral("unregister"));
        drop << component << info.id;
        bus_.call(drop, QDBus::Block, kKdeTimeoutMs);
        VQ_LOG("KDE's stored binding of %s dropped: the hotkey changed", qUtf8Printable(info.id));
    }
}

void CPortalGlobalHotKeys::CheckWithKdeDaemon() {
    const QString component = KdeComponent();
    if (component.isEmpty()) {
        return;
    }
    for (const KdeShortcutInfo& info : KdeInfos(bus_, component)) {
        // Foreign ids map to 0, which TakeShortcuts never stores, so they are not found here.
        // Bindings the daemon does not list keep their flag.
        const auto bound = bound_.find(EffectIdOfPortalShortcut(info.id));
        if (bound != bound_.end()) {
            bound->second.active = !info.keys.isEmpty() && info.keys.first() != 0;
            if (!bound->second.active) {
                VQ_LOG("KDE's shortcut daemon did not take the key of %s",
                       qUtf8Printable(info.id));
            }
        }
    }
}

bool CPortalGlobalHotKeys::MineSession(const QDBusMessage& message) const {
    // The portal sends these signals to every client: only our session's count.
    return !session_.isEmpty() && !message.arguments().isEmpty() &&
           PathOf(message.arguments().first()) == session_;
}

// Tells real presses from key repeat. A press at 0 ms fires at once. If the key is held, a repeat
// at 600 ms sets `pending` and starts a 150 ms timer; the next repeat at 630 ms clears it, so
// nothing fires, and later ones fall under the gap test. If instead the release was lost and a new
// press comes at 2000 ms, no repeat follows and the timer fires it at 2150 ms.
void CPortalGlobalHotKeys::OnActivated(const QDBusMessage& message) {
    if (!MineSession(message) || message.arguments().size() < 2) {
        return;
    }
    const int id = EffectIdOfPortalShortcut(message.arguments().at(1).toString());
    // The id may have been unregistered while the signal was on its way. Testing first also keeps
    // such ids from getting a key state.
    if (!wanted_.count(id)) {
        return;
    }
    KeyState& key = keys_[id];
    // Read before the timer restarts below; -1 means that this key has had no earlier Activated.
    const qint64 gap = key.last.isValid() ? key.last.elapsed() : -1;
    key.last.start();
    if (key.pending) {
        key.pending = 0;  // repeats follow: the key is held
        return;
    }
    if (!key.held) {
        key.held = true;
        // Nothing uses `key` after this: the handler may unregister the id, which would remove the
        // entry it refers to.
        Fire(id);
        return;
    }
    if (gap >= 0 && gap < kRepeatIntervalMs) {
        return;
    }
    // Still down after a pause: the first repeat after the repeat delay, or a new press whose
    // release the desktop did not report. More repeats soon tell the first; none, the second.
    key.pending = ++key.serial;
    // Looks the entry up again instead of keeping a reference, as it may be erased before the
    // timer ends. The serial lets a timer act only for the pause that started it.
    QTimer::singleShot(kRepeatIntervalMs, this, [this, id, serial = key.serial] {
        const auto it = keys_.find(id);
        if (it != keys_.end() && it->second.pending == serial) {
            // Reset before Fire, as the handler may erase the entry.
            it->second.pending = 0;
            Fire(id);
        }
    });
}

void CPortalGlobalHotKeys::OnDeactivated(const QDBusMessage& message) {
    if (!MineSession(message) || message.arguments().size() < 2) {
        return;
    }
    const int id = EffectIdOfPortalShortcut(message.arguments().at(1).toString());
    const auto it = keys_.find(id);
    if (it == keys_.end()) {
        return;
    }
    // Clearing `pending` here also disarms the timer, so a short press after a lost release fires
    // once, now, and not again when the timer ends.
    const bool tapped = it->second.pending != 0;
    it->second.pending = 0;
    it->second.held = false;
    if (tapped) {
        Fire(id);  // released before any repeat: it was a press of its own
    }
}

void CPortalGlobalHotKeys::Fire(int id) {
    if (handler_) {
        handler_(id);
    }
}

void CPortalGlobalHotKeys::OnShortcutsChanged(const QDBusMessage& message) {
    if (!MineSession(message) || message.arguments().size() < 2) {
        return;
    }
    VQ_LOG("the desktop changed the shortcuts");
    // Rebuilds bound_ from the desktop's new list, which resets the flags from KDE's daemon; the
    // check below has to be repeated for that reason.
    TakeShortcuts(message.arguments().at(1));
    if (kde_) {
        CheckWithKdeDaemon();
    }
    Changed();
}

// Listeners are expected to ask BindingOf again, so callers update the phase, failure text and
// bindings before they call this.
void CPortalGlobalHotKeys::Changed() {
    if (changed_) {
        changed_();
    }
}

}  // namespace qv7
