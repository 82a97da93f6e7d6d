/*
 * Puts the effect board on D-Bus: turns method calls into calls on board_, and the board's
 * callbacks into signals. Publish exports the object, takes the name and keeps the connection;
 * until then Emit and TellChangedProperties send nothing. An incoming call goes from handleMessage
 * to Answer, which checks it step by step and then answers in place or hands it to Play,
 * LoadIntoKey or AnswerProperties. Admit and EffectOf supply a ready error reply, which their
 * callers return unchanged. toldProperties_ keeps the property values last compared, so that
 * PropertiesChanged carries real differences.
 */
#include "remote/BoardService.h"

#include "common/Log.h"
#include "remote/EffectResolver.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>

#include <unistd.h>

namespace qv7 {
namespace {

constexpr const char* kFullXml =
#include "remote/BoardInterfaceXml.inc"
    ;

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kIntrospectableInterface = "org.freedesktop.DBus.Introspectable";
// What the object answers besides its own interface.
constexpr const char* kStandardInterfacesXml =
    R"(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
)";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

QDBusMessage Error(const QDBusMessage& call, const char* name, const QString& message) {
    VQ_LOG("remote call %s refused: %s", qUtf8Printable(call.member()), qUtf8Printable(message));
    return call.createErrorReply(Latin1(name), message);
}

// The arguments of a method, by signature: what each takes.
struct MethodSignature {
    const char* name;
    const char* in;
};
// Answer checks a call against this table before it dispatches, so Play and LoadIntoKey can read
// their arguments as strings without testing them. A new row also needs a branch of its own in
// Answer, whose last line hands whatever is left to LoadIntoKey.
constexpr MethodSignature kMethods[] = {
    {"List", ""}, {"Play", "s"}, {"Stop", ""}, {"Playing", ""}, {"LoadIntoKey", "ss"},
};

}  // namespace

// The order of the fields is the wire format, (isss). operator>> has to read them in the same
// order, and a change here changes the reply of List.
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteEffect& effect) {
    argument.beginStructure();
    argument << effect.id << effect.tab << effect.name << effect.hotkey;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteEffect& effect) {
    argument.beginStructure();
    argument >> effect.id >> effect.tab >> effect.name >> effect.hotkey;
    argument.endStructure();
    return argument;
}

// Cuts from the first opening interface tag to the end of the last closing one, which leaves out
// the node element around them. With the opening tag at 50 and the last closing tag at 200, the
// piece is 200 + 12 - 50 = 162 characters. If either tag is missing the result is empty: a missing
// closing tag gives -1, which is below any start found.
QString BoardInterfaceXml() {
    const QString xml = QString::fromUtf8(kFullXml);
    const qsizetype from = xml.indexOf(QLatin1String("<interface "));
    const QString end = QStringLiteral("</interface>");
    const qsizetype to = xml.lastIndexOf(end);
    return from < 0 || to < from ? QString() : xml.mid(from, to + end.size() - from) + u'\n';
}

CBoardService::CBoardService(IBoardControl& board, QObject* parent)
    : QDBusVirtualObject(parent), board_(board), connection_(QString()) {
    // QtDBus can marshal a custom type only once it is registered, and the list type needs its own
    // registration for the reply of List.
    qDBusRegisterMetaType<RemoteEffect>();
    qDBusRegisterMetaType<QList<RemoteEffect>>();
    // The callbacks capture this, so the board must not keep them longer than the service lives;
    // the destructor clears them before anything else. They are set before Publish, and what the
    // board reports until then is not sent.
    IBoardControl::Listener listener;
    listener.playbackStarted = [this](int id) { Emit("PlaybackStarted", {id}); };
    listener.playbackStopped = [this](int id) { Emit("PlaybackStopped", {id}); };
    listener.loadFinished = [this](int key, bool ok, const QString& message) {
        // Keys count from 1 in the program and are letters on the bus: key 3 gives 'A' + 3 - 1 =
        // 'C', the reverse of KeyNumberOf.
        Emit("LoadFinished", {QString(QChar(u'A' + key - 1)), ok, message});
    };
    listener.settingsChanged = [this] { TellChangedProperties(); };
    board_.SetListener(std::move(listener));
}

CBoardService::~CBoardService() {
    board_.SetListener({});
    if (published_) {
        connection_.unregisterObject(Latin1(kBoardObjectPath));
        connection_.unregisterService(Latin1(kBoardServiceName));
    }
}

bool CBoardService::Publish(QDBusConnection connection) {
    if (!connection.isConnected()) {
        VQ_LOG("no session bus (%s): the board cannot be controlled from other programs",
               qUtf8Printable(connection.lastError().message()));
        return false;
    }
    // The object goes up before the name, so that a client that sees the name appear finds the
    // object behind it.
    if (!connection.registerVirtualObject(Latin1(kBoardObjectPath), this)) {
        VQ_LOG("the board could not be put on the session bus: %s",
               qUtf8Printable(connection.lastError().message()));
        return false;
    }
    if (!connection.registerService(Latin1(kBoardServiceName))) {
        VQ_LOG(
            "the session bus name %s is taken (%s): the board cannot be controlled from other "
            "programs",
            kBoardServiceName, qUtf8Printable(connection.lastError().message()));
        connection.unregisterObject(Latin1(kBoardObjectPath));
        return false;
    }
    connection_ = connection;
    published_ = true;
    // What a client reads now is what later changes are told against.
    for (const char* name : {"Volume", "HotKeysEnabled"}) {
        toldProperties_.insert(Latin1(name), PropertyValue(Latin1(name)));
    }
    VQ_LOG("the board is on the session bus as %s", kBoardServiceName);
    return true;
}

QString CBoardService::introspect(const QString&) const {
    return BoardInterfaceXml();
}

bool CBoardService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    const QDBusMessage reply = Answer(message, connection);
    // A caller that wants no reply still has its call carried out, as Answer has run by now; only
    // the answer, errors included, is dropped.
    if (!message.isReplyRequired()) {
        return true;
    }
    connection.send(reply);
    return true;
}

// Compares each property with the value last recorded and sends a single signal for those that
// differ. With 40 and true recorded, a volume of 55 sends Volume alone, and a second call at 55
// sends nothing. The board can therefore report settingsChanged even when neither property moved.
void CBoardService::TellChangedProperties() {
    QVariantMap changed;
    for (const char* name : {"Volume", "HotKeysEnabled"}) {
        const QVariant value = PropertyValue(Latin1(name));
        if (toldProperties_.value(Latin1(name)) != value) {
            changed.insert(Latin1(name), value);
            toldProperties_.insert(Latin1(name), value);
        }
    }
    if (changed.isEmpty() || !published_) {
        return;
    }
    QDBusMessage message =
        QDBusMessage::createSignal(Latin1(kBoardObjectPath), Latin1(kPropertiesInterface),
                                   QStringLiteral("PropertiesChanged"));
    message.setArguments({Latin1(kBoardInterface), changed, QStringList()});
    connection_.send(message);
}

// The types of the variants in arguments become the signal's D-Bus signature: an int id goes out
// as i, LoadFinished as sbs. They have to agree with the interface description that clients read.
void CBoardService::Emit(const char* signal, const QVariantList& arguments) {
    if (!published_) {
        return;
    }
    QDBusMessage message = QDBusMessage::createSignal(Latin1(kBoardObjectPath),
                                                      Latin1(kBoardInterface), Latin1(signal));
    message.setArguments(arguments);
    connection_.send(message);
}

// Readiness is tested before the dialog, so a board that is not ready is never asked about dialogs
// here. The text in what appears only in the dialog message.
std::optional<QDBusMessage> CBoardService::Admit(const QDBusMessage& call, const char* what,
                                                 bool change) const {
    if (!board_.Ready()) {
        return Error(call, remote_error::kNotReady,
                     QStringLiteral("the main window is not there; try again"));
    }
    if (change && board_.DialogOpen()) {
        return Error(
            call, remote_error::kDialogOpen,
            QStringLiteral("%1 refused: a dialog of the program is open").arg(Latin1(what)));
    }
    return {};
}

// Callers take a value below zero as a refusal, so this relies on effect ids being zero or more.
// refusal is written only on failure; after a success the caller's message is still empty and must
// not be sent.
int CBoardService::EffectOf(const QDBusMessage& call, const QString& word,
                            QDBusMessage* refusal) const {
    const ResolvedEffect found = ResolveEffect(board_.Effects(), word);
    switch (found.problem) {
        case ResolvedEffect::Problem::None:
            return found.id;
        case ResolvedEffect::Problem::Unknown:
            *refusal = Error(call, remote_error::kUnknownEffect, found.message);
            break;
        case ResolvedEffect::Problem::Ambiguous:
            *refusal = Error(call, remote_error::kAmbiguousEffect, found.message);
            break;
        case ResolvedEffect::Problem::Empty:
        case ResolvedEffect::Problem::TooLong:
            *refusal = Error(call, remote_error::kInvalidArgument, found.message);
            break;
    }
    return -1;
}

QDBusMessage CBoardService::Answer(const QDBusMessage& call, const QDBusConnection& connection) {
    // The session bus is the user's own, but it can be opened to others.
    const QDBusReply<uint> uid = connection.interface()->serviceUid(call.service());
    if (!uid.isValid() || uid.value() != ::getuid()) {
        return Error(call, remote_error::kAccessDenied,
                     QStringLiteral("the board answers only the user who runs the program"));
    }
    // Looks at the plain strings among the arguments, before any of them is looked up: 260
    // characters pass, 261 are refused.
    for (const QVariant& argument : call.arguments()) {
        if (argument.metaType() == QMetaType::fromType<QString>() &&
            argument.toString().size() > kRemoteArgumentLimit) {
            return Error(call, remote_error::kInvalidArgument,
                         QStringLiteral("an argument of %1 characters; at most %2 are taken")
                             .arg(argument.toString().size())
                             .arg(kRemoteArgumentLimit));
        }
    }
    // Routed by interface name alone: a Get sent without an interface goes on to the board's own
    // methods and is answered as an unknown method.
    if (call.interface() == Latin1(kPropertiesInterface)) {
        return AnswerProperties(call);
    }
    if (call.interface() == Latin1(kIntrospectableInterface) && call.member() == u"Introspect") {
        QString xml = QString::fromUtf8(kFullXml);
        xml.insert(xml.lastIndexOf(QLatin1String("</node>")),
                   QLatin1String(kStandardInterfacesXml));
        return call.createReply(xml);
    }
    // D-Bus lets a method call leave out the interface; such a call is taken as meant for the
    // board.
    if (!call.interface().isEmpty() && call.interface() != Latin1(kBoardInterface)) {
        return call.createErrorReply(Latin1(kUnknownMethod),
                                     QStringLiteral("no interface %1 here").arg(call.interface()));
    }
    const QString member = call.member();
    const MethodSignature* method = nullptr;
    for (const MethodSignature& m : kMethods) {
        if (member == Latin1(m.name)) {
            method = &m;
        }
    }
    if (!method) {
        return call.createErrorReply(
            Latin1(kUnknownMethod),
            QStringLiteral("%1 has no method %2").arg(Latin1(kBoardInterface), member));
    }
    // The match is exact, with no conversion: Play called with an int32 gets "Play takes (s), not
    // (i)".
    if (call.signature() != Latin1(method->in)) {
        return call.createErrorReply(Latin1(kInvalidArgs),
                                     QStringLiteral("%1 takes (%2), not (%3)")
                                         .arg(member, Latin1(method->in), call.signature()));
    }
    if (member == u"List") {
        if (const auto refused = Admit(call, "List", false)) {
            return *refused;
        }
        QList<RemoteEffect> rows;
        for (const BoardEffect& effect : board_.Effects()) {
            rows.append({effect.id, effect.tab, effect.name, effect.hotkey});
        }
        return call.createReply(QVariant::fromValue(rows));
    }
    if (member == u"Play") {
        return Play(call);
    }
    if (member == u"Stop") {
        // A stop changes nothing a dialog works on, and is what a panic key is for.
        if (const auto refused = Admit(call, "Stop", false)) {
            return *refused;
        }
        board_.Stop();
        return call.createReply();
    }
    if (member == u"Playing") {
        if (const auto refused = Admit(call, "Playing", false)) {
            return *refused;
        }
        return call.createReply(board_.Playing());
    }
    return LoadIntoKey(call);
}

// Counts as a change for Admit, so an open dialog blocks it, unlike List, Stop and Playing. What
// board_.Play returns becomes the reply's argument.
QDBusMessage CBoardService::Play(const QDBusMessage& call) {
    if (const auto refused = Admit(call, "Play", true)) {
        return *refused;
    }
    QDBusMessage refusal;
    const int id = EffectOf(call, call.arguments().value(0).toString(), &refusal);
    if (id < 0) {
        return refusal;
    }
    return call.createReply(board_.Play(id));
}

// The key is checked first, then the board, then the effect, so a wrong letter is reported even
// when the window is not there. A key of "c" becomes StartLoad(id, 3).
QDBusMessage CBoardService::LoadIntoKey(const QDBusMessage& call) {
    const QString key = call.arguments().value(1).toString();
    const int keyNumber = KeyNumberOf(key);
    if (keyNumber == 0) {
        return Error(
            call, remote_error::kInvalidArgument,
            key.size() > kRemoteArgumentLimit
                ? QStringLiteral("the key is named with %1 characters; say A, B, C or D")
                      .arg(key.size())
                : QStringLiteral("there is no key \"%1\" on the card: say A, B, C or D").arg(key));
    }
    // Passed as no change because StartLoad reports an open dialog itself, as
    // LoadRefusal::DialogOpen below.
    if (const auto refused = Admit(call, "LoadIntoKey", false)) {
        return *refused;
    }
    QDBusMessage refusal;
    const int id = EffectOf(call, call.arguments().value(0).toString(), &refusal);
    if (id < 0) {
        return refusal;
    }
    switch (board_.StartLoad(id, keyNumber)) {
        case LoadRefusal::None:
            // Says that the load was accepted, not that it is done; the outcome comes later as the
            // LoadFinished signal.
            return call.createReply(QStringLiteral("started"));
        case LoadRefusal::LoadRunning:
            return Error(call, remote_error::kLoadRunning,
                         QStringLiteral("a load into the card is running; wait for its end"));
        case LoadRefusal::DialogOpen:
            return Error(call, remote_error::kDialogOpen,
                         QStringLiteral("LoadIntoKey refused: a dialog of the program is open"));
        case LoadRefusal::NoCard:
            return Error(call, remote_error::kNoCard, QStringLiteral("the card is not connected"));
        case LoadRefusal::UnknownEffect:
            return Error(call, remote_error::kUnknownEffect,
                         QStringLiteral("effect %1 has no audio to load").arg(id));
        case LoadRefusal::NoBoard:
            break;
    }
    return Error(call, remote_error::kNotReady,
                 QStringLiteral("the main window is not there; try again"));
}

// An invalid QVariant marks an unknown name, which AnswerProperties tests with isValid; a volume
// of 0 or a false flag is still valid. Reads do not pass Admit, so they do not depend on Ready().
QVariant CBoardService::PropertyValue(const QString& name) const {
    if (name == u"Volume") {
        return board_.Volume();
    }
    if (name == u"HotKeysEnabled") {
        return board_.HotKeysEnabled();
    }
    return {};
}

QDBusMessage CBoardService::AnswerProperties(const QDBusMessage& call) {
    const QVariantList args = call.arguments();
    const QString member = call.member();
    // value() gives an empty variant past the end of the list, so a missing argument reads as an
    // empty string and fails one of the checks below.
    const QString interface = args.value(0).toString();
    if (interface != Latin1(kBoardInterface) && !(member == u"GetAll" && interface.isEmpty())) {
        return call.createErrorReply(Latin1(kInvalidArgs),
                                     QStringLiteral("no interface %1 here").arg(interface));
    }
    if (member == u"GetAll" && call.signature() == u"s") {
        QVariantMap all;
        for (const char* name : {"Volume", "HotKeysEnabled"}) {
            all.insert(Latin1(name), PropertyValue(Latin1(name)));
        }
        return call.createReply(QVariant::fromValue(all));
    }
    const QString name = args.value(1).toString();
    const QVariant value = PropertyValue(name);
    if (!value.isValid()) {
        return call.createErrorReply(
            Latin1(kUnknownProperty),
            QStringLiteral("%1 has no property %2").arg(Latin1(kBoardInterface), name));
    }
    if (member == u"Get" && call.signature() == u"ss") {
        // The wrapper makes the reply's type v, as Get declares it; the bare value would go out as
        // its own type.
        return call.createReply(QVariant::fromValue(QDBusVariant(value)));
    }
    if (member == u"Set" && call.signature() == u"ssv") {
        return SetProperty(call, name, args.value(2).value<QDBusVariant>().variant());
    }
    return call.createErrorReply(Latin1(kInvalidArgs),
                                 QStringLiteral("%1 %2 with (%3) is not understood")
                                     .arg(Latin1(kPropertiesInterface), member, call.signature()));
}

// AnswerProperties has already turned away unknown names, so whatever is not Volume is
// HotKeysEnabled here, and a third property would need a branch of its own. PropertiesChanged is
// not sent from here but from the board's settingsChanged callback.
QDBusMessage CBoardService::SetProperty(const QDBusMessage& call, const QString& name,
                                        const QVariant& value) {
    const bool isVolume = name == u"Volume";
    const QMetaType wanted = isVolume ? QMetaType::fromType<int>() : QMetaType::fromType<bool>();
    // No conversion is tried: a uint32 or a double is refused even when its value would fit.
    if (value.metaType() != wanted) {
        return Error(
            call, remote_error::kInvalidArgument,
            QStringLiteral("%1 is %2, not %3")
                .arg(name,
                     isVolume ? QStringLiteral("an int32 (i)") : QStringLiteral("a boolean (b)"),
                     QString::fromLatin1(value.metaType().name())));
    }
    // Both ends are allowed, and a value outside is refused, not clamped: 100 is set, 101 is an
    // error.
    if (isVolume && (value.toInt() < 0 || value.toInt() > 100)) {
        return Error(call, remote_error::kInvalidArgument,
                     QStringLiteral("the volume is 0 to 100, not %1").arg(value.toInt()));
    }
    if (const auto refused = Admit(call, isVolume ? "Volume" : "HotKeysEnabled", true)) {
        return *refused;
    }
    if (isVolume) {
        board_.SetVolume(value.toInt());
    } else {
        board_.SetHotKeysEnabled(value.toBool());
    }
    return call.createReply();
}

}  // namespace qv7
