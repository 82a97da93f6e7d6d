/*
 * Turns each request to the board into one blocking call on the session bus and reduces the
 * outcome to a bool and a line of text. Method calls, property reads and property writes are built
 * by MethodCall and go through Send, which decides what counts as an error. Connect only asks
 * whether the service name is owned and keeps nothing, so the program may still quit before a
 * later call; Send then reports that it is not running.
 */
#include "BoardLink.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusVariant>

#include "remote/BoardService.h"

namespace qv7ctl {
namespace {

// Long enough for a program that is busy painting, short enough for a script that waits.
constexpr int kCallTimeoutMs = 10000;

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

QDBusMessage MethodCall(const char* interface, const char* method) {
    QDBusMessage call = QDBusMessage::createMethodCall(Latin1(qv7::kBoardServiceName),
                                                       Latin1(qv7::kBoardObjectPath),
                                                       Latin1(interface), Latin1(method));
    // Nothing is started on our behalf: the program runs when the user started it.
    call.setAutoStartService(false);
    return call;
}

// Blocks until the reply or the timeout, which QtDBus also delivers as an error message. `reason`
// is written only on failure.
bool Send(const QDBusMessage& call, QDBusMessage* reply, QString* reason) {
    *reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply->type() == QDBusMessage::ErrorMessage) {
        *reason = reply->errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
                      ? QStringLiteral("qv7 is not running")
                      : reply->errorMessage();
        return false;
    }
    return true;
}

}  // namespace

bool CBoardLink::Connect(QString* reason) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *reason = QStringLiteral("there is no session bus (%1), so no running qv7 can be reached")
                      .arg(bus.lastError().message());
        return false;
    }
    // interface() is null without a connection, so the bus check has to come first. A query that
    // itself fails counts as not running.
    const QDBusReply<bool> running =
        bus.interface()->isServiceRegistered(Latin1(qv7::kBoardServiceName));
    if (!running.isValid() || !running.value()) {
        *reason = QStringLiteral("qv7 is not running (start it first; qv7ctl does not start it)");
        return false;
    }
    return true;
}

bool CBoardLink::Call(const char* method, const QVariantList& arguments, QDBusMessage* reply,
                      QString* reason) {
    QDBusMessage call = MethodCall(qv7::kBoardInterface, method);
    call.setArguments(arguments);
    return Send(call, reply, reason);
}

// The reply carries the property wrapped in a D-Bus variant, which is unwrapped here. `value`
// stays untouched when the call fails.
bool CBoardLink::Get(const char* property, QVariant* value, QString* reason) {
    QDBusMessage call = MethodCall("org.freedesktop.DBus.Properties", "Get");
    call.setArguments({Latin1(qv7::kBoardInterface), Latin1(property)});
    QDBusMessage reply;
    if (!Send(call, &reply, reason)) {
        return false;
    }
    *value = reply.arguments().value(0).value<QDBusVariant>().variant();
    return true;
}

bool CBoardLink::Set(const char* property, const QVariant& value, QString* reason) {
    QDBusMessage call = MethodCall("org.freedesktop.DBus.Properties", "Set");
    // Set takes its third argument as a variant; without the QDBusVariant wrapper the bare type
    // would be sent and the signature would not match.
    call.setArguments(
        {Latin1(qv7::kBoardInterface), Latin1(property), QVariant::fromValue(QDBusVariant(value))});
    QDBusMessage reply;
    return Send(call, &reply, reason);
}

bool ConnectToBoard(const CommandContext& context, CBoardLink* link, int* status) {
    QString reason;
    if (link->Connect(&reason)) {
        return true;
    }
    *status = Fail(context, reason);
    return false;
}

}  // namespace qv7ctl
