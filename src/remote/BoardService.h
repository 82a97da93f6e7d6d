// CBoardService: the effect board on the session bus, for other programs (qv7ctl, a Stream Deck,
// a chat bot): the name com.brivelo.qv7, the object /com/brivelo/qv7, the interface
// com.brivelo.qv7.Board as com.brivelo.qv7.Board.xml beside this file describes it.
//
// Every call goes to the board (IBoardControl) on the UI thread, where QtDBus delivers it. A call
// that cannot be carried out changes nothing and gets an error of ours (remote_error below) with
// a message: a word that names no effect or several, an empty or overlong argument, a key letter
// other than A to D, a volume outside 0 to 100, a load while one runs, a change while a modal
// dialog holds the window, a caller of another user. The object answers its messages itself
// (methods, properties, introspection), so that every one of them, property writes included, is
// checked and can be refused.
//
// Thread: the UI thread only.
#pragma once

#include "remote/BoardControl.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv7 {

inline constexpr const char* kBoardServiceName = "com.brivelo.qv7";
inline constexpr const char* kBoardObjectPath = "/com/brivelo/qv7";
inline constexpr const char* kBoardInterface = "com.brivelo.qv7.Board";

// The error names of the interface.
namespace remote_error {
inline constexpr const char* kUnknownEffect = "com.brivelo.qv7.Error.UnknownEffect";
inline constexpr const char* kAmbiguousEffect = "com.brivelo.qv7.Error.AmbiguousEffect";
inline constexpr const char* kInvalidArgument = "com.brivelo.qv7.Error.InvalidArgument";
inline constexpr const char* kNoCard = "com.brivelo.qv7.Error.NoCard";
inline constexpr const char* kLoadRunning = "com.brivelo.qv7.Error.LoadRunning";
inline constexpr const char* kDialogOpen = "com.brivelo.qv7.Error.DialogOpen";
inline constexpr const char* kNotReady = "com.brivelo.qv7.Error.NotReady";
inline constexpr const char* kAccessDenied = "com.brivelo.qv7.Error.AccessDenied";
}  // namespace remote_error

// One row of List(): (isss) id, tab, name, hotkey.
struct RemoteEffect {
    int id = 0;
    QString tab;
    QString name;
    QString hotkey;
};
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteEffect& effect);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteEffect& effect);

// The interface's description as the program serves it: the <interface> element of
// com.brivelo.qv7.Board.xml, built into the program.
QString BoardInterfaceXml();

class CBoardService : public QDBusVirtualObject {
    Q_OBJECT

public:
    // `board` outlives the service; the service listens to it while it lives.
    explicit CBoardService(IBoardControl& board, QObject* parent = nullptr);
    ~CBoardService() override;

    // Takes the name and exports the object on `connection`. False, with one log line, where
    // there is no bus or the name is taken; the program goes on without remote control then.
    bool Publish(QDBusConnection connection);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // One call: the reply, an error of ours or of D-Bus for a call it cannot take.
    QDBusMessage Answer(const QDBusMessage& call, const QDBusConnection& connection);
    QDBusMessage AnswerProperties(const QDBusMessage& call);
    QDBusMessage Play(const QDBusMessage& call);
    QDBusMessage LoadIntoKey(const QDBusMessage& call);
    QDBusMessage SetProperty(const QDBusMessage& call, const QString& name, const QVariant& value);
    QVariant PropertyValue(const QString& name) const;
    // Nothing when the call may go on; else the refusal (no board, a dialog open when `change`).
    std::optional<QDBusMessage> Admit(const QDBusMessage& call, const char* what,
                                      bool change) const;
    // The effect id a word names, or -1 with `refusal` set.
    int EffectOf(const QDBusMessage& call, const QString& word, QDBusMessage* refusal) const;
    void Emit(const char* signal, const QVariantList& arguments);
    // PropertiesChanged for the properties whose value differs from what was last told.
    void TellChangedProperties();

    IBoardControl& board_;
    QDBusConnection connection_;
    bool published_ = false;
    QVariantMap toldProperties_;
};

}  // namespace qv7

Q_DECLARE_METATYPE(qv7::RemoteEffect)
