// The remote-control service on a private session bus, in front of a board of the test's own: each
// call's answer or refusal (error name) and what reached the board; signals; and that what the
// service serves and takes is what com.brivelo.qv7.Board.xml describes.
#include "common/DesktopTestMain.h"
#include "remote/BoardService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QXmlStreamReader>

#include <map>

namespace qv7 {
namespace {

// Publishes CBoardService on the session bus in front of a board held in memory, and checks from a
// second connection what each call answers and what reached the board. A test sets the board's
// fields, sends a message through Board, SetProperty or Call, and then looks at the reply and at
// the same fields. Service and client share one thread, so waiting for an answer means running the
// event loop. Events go the other way: a test calls the functions in the board's listener and
// collects the signals that come out on the bus.
class FakeBoard final : public IBoardControl {
public:
    bool ready = true;
    bool dialogOpen = false;
    // What StartLoad answers; a test sets it to play a board that turns the load down.
    LoadRefusal loadRefusal = LoadRefusal::None;
    std::vector<int> played;
    int stops = 0;
    int volume = 76;
    bool hotkeys = true;
    std::vector<std::pair<int, int>> loads;
    // Filled through SetListener. The tests call its functions themselves, because none of the
    // setters here reports a change.
    Listener listener;

    bool Ready() const override { return ready; }
    bool DialogOpen() const override { return dialogOpen; }
    // Two entries share the name Twin, so that name alone cannot pick one. "Applause" is just part
    // of a name and must not find 3604.
    std::vector<BoardEffect> Effects() const override {
        return {{3600, "Host", "Come to the stage", "zcr_ccyx", "Num 1"},
                {3604, "Host", "Cheering applause", "zcr_hhzs", ""},
                {6000, "Custom", "Twin", "", ""},
                {6001, "Custom", "Twin", "", "Ctrl+F5"}};
    }
    // Takes any id and never refuses, so an error a caller gets for Play was decided by the
    // service.
    bool Play(int id) override {
        played.push_back(id);
        return true;
    }
    // Only counts; what was played stays recorded, so Playing still returns the last id after a
    // stop.
    void Stop() override { ++stops; }
    int Playing() const override { return played.empty() ? -1 : played.back(); }
    int Volume() const override { return volume; }
    // Stores the value without a range check, so an invalid volume that the service let through
    // would show in the field.
    void SetVolume(int v) override { volume = v; }
    bool HotKeysEnabled() const override { return hotkeys; }
    void SetHotKeysEnabled(bool on) override { hotkeys = on; }
    // A load is recorded only when it is accepted. With a refusal set, an empty list therefore
    // does not tell whether StartLoad was called.
    LoadRefusal StartLoad(int id, int key) override {
        if (loadRefusal == LoadRefusal::None) {
            loads.emplace_back(id, key);
        }
        return loadRefusal;
    }
    void SetListener(Listener l) override { listener = std::move(l); }
};

// The service's own refusals carry this prefix; errors under org.freedesktop.DBus.Error mean that
// the call did not fit the interface at all.
QString ErrorName(const char* shortName) {
    return QStringLiteral("com.brivelo.qv7.Error.") + QLatin1String(shortName);
}

class BoardServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<CBoardService>(board_);
        // The service must be on the bus before the client sends anything, or the calls would find
        // no owner for the name.
        ASSERT_TRUE(service_->Publish(QDBusConnection::sessionBus()));
        // A named connection is separate from sessionBus(), so the calls travel over the bus as
        // those of another program would.
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client")));
        ASSERT_TRUE(client_->isConnected());
    }
    void TearDown() override {
        service_.reset();
        // Qt keeps connections by name; without this, the next test's connectToBus would be handed
        // the old one.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // The answer of a call from another connection; the service answers while this waits.
    QDBusMessage Call(const QString& interface, const QString& member, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(kBoardServiceName), QLatin1String(kBoardObjectPath), interface, member);
        call.setArguments(args);
        // A blocking call would hold up the very thread that has to run the service, and no answer
        // could come. The loop below handles events until the reply is in or 10 s have passed.
        QDBusPendingCall pending = client_->asyncCall(call);
        const QDeadlineTimer deadline(10000);
        while (!pending.isFinished() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_TRUE(pending.isFinished()) << member.toStdString() << " got no answer";
        return pending.reply();
    }
    QDBusMessage Board(const char* member, const QVariantList& args = {}) {
        return Call(QLatin1String(kBoardInterface), QLatin1String(member), args);
    }
    // Set takes its value as a D-Bus variant. Without the QDBusVariant around it, an int would go
    // out as a plain integer and the signature would not match.
    QDBusMessage SetProperty(const char* name, const QVariant& value) {
        return Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                    {QLatin1String(kBoardInterface), QLatin1String(name),
                     QVariant::fromValue(QDBusVariant(value))});
    }

    // Declared before the service, which works on this object, so that it is destroyed after it.
    FakeBoard board_;
    std::unique_ptr<CBoardService> service_;
    std::unique_ptr<QDBusConnection> client_;
};

// An effect can be named by its id as text, its full name or its resource name, the last in either
// case. Each refusal must have its own error name and a message, and must leave the board alone.
TEST_F(BoardServiceTest, PlayFindsTheEffectOrRefusesWithOurErrors) {
    struct Case {
        const char* what;
        QVariantList args;
        const char* error;  // null: answered, and the effect played
        int played;
    };
    const std::vector<Case> cases = {
        {"id", {QStringLiteral("3604")}, nullptr, 3604},
        {"name", {QStringLiteral("Cheering applause")}, nullptr, 3604},
        {"resource name", {QStringLiteral("ZCR_CCYX")}, nullptr, 3600},
        {"unknown", {QStringLiteral("Applause")}, "UnknownEffect", 0},
        {"ambiguous", {QStringLiteral("Twin")}, "AmbiguousEffect", 0},
        {"empty", {QString()}, "InvalidArgument", 0},
        {"10,000 characters", {QString(10000, u'x')}, "InvalidArgument", 0},
    };
    for (const Case& c : cases) {
        // The list is compared as a whole, so plays of the case before must be gone.
        board_.played.clear();
        const QDBusMessage reply = Board("Play", c.args);
        if (c.error) {
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.what;
            EXPECT_EQ(reply.errorName(), ErrorName(c.error)) << c.what;
            EXPECT_FALSE(reply.errorMessage().isEmpty()) << c.what;
            EXPECT_TRUE(board_.played.empty()) << c.what;
        } else {
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << c.what << ": " << reply.errorMessage().toStdString();
            EXPECT_EQ(reply.arguments().value(0), QVariant(true)) << c.what;
            EXPECT_EQ(board_.played, std::vector<int>{c.played}) << c.what;
        }
    }
    // A word of another type is no call of this interface.
    EXPECT_EQ(Board("Play", {3600}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_TRUE(board_.played.empty());
}

// An open dialog holds back playing and both properties, but the user can still stop the sound and
// read the state. The starting values 76 and true must survive the refused writes.
TEST_F(BoardServiceTest, ChangesWaitForAnOpenDialogButStopAndReadingsDoNot) {
    board_.dialogOpen = true;
    EXPECT_EQ(Board("Play", {QStringLiteral("3600")}).errorName(), ErrorName("DialogOpen"));
    EXPECT_EQ(SetProperty("Volume", 20).errorName(), ErrorName("DialogOpen"));
    EXPECT_EQ(SetProperty("HotKeysEnabled", false).errorName(), ErrorName("DialogOpen"));
    EXPECT_TRUE(board_.played.empty());
    EXPECT_EQ(board_.volume, 76);
    EXPECT_TRUE(board_.hotkeys);

    EXPECT_EQ(Board("Stop").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(board_.stops, 1);
    // Nothing has been played, so the board reports -1; the reading is passed on and not refused.
    EXPECT_EQ(Board("Playing").arguments().value(0), QVariant(-1));
    EXPECT_EQ(Board("List").type(), QDBusMessage::ReplyMessage);
}

// Not being ready is stricter than an open dialog: Stop, Playing and List are refused as well.
// Play is called apart from the others because it needs an argument to match its signature.
TEST_F(BoardServiceTest, WithoutAMainWindowEveryCallIsRefused) {
    board_.ready = false;
    for (const char* member : {"List", "Stop", "Playing"}) {
        EXPECT_EQ(Board(member).errorName(), ErrorName("NotReady")) << member;
    }
    EXPECT_EQ(Board("Play", {QStringLiteral("3600")}).errorName(), ErrorName("NotReady"));
    EXPECT_EQ(board_.stops, 0);
}

TEST_F(BoardServiceTest, PropertiesAreCheckedBeforeTheBoardSeesThem) {
    struct Case {
        const char* what;
        const char* property;
        QVariant value;
        const char* error;
    };
    // The range takes in both ends, 0 and 100. The type must match exactly: "30" is not converted
    // to a number, nor 1 to true, although a QVariant could do both.
    const std::vector<Case> cases = {
        {"volume", "Volume", 30, nullptr},
        {"volume 0", "Volume", 0, nullptr},
        {"volume 100", "Volume", 100, nullptr},
        {"volume 101", "Volume", 101, "InvalidArgument"},
        {"volume -1", "Volume", -1, "InvalidArgument"},
        {"volume as a string", "Volume", QStringLiteral("30"), "InvalidArgument"},
        {"switch off", "HotKeysEnabled", false, nullptr},
        {"switch as a number", "HotKeysEnabled", 1, "InvalidArgument"},
    };
    for (const Case& c : cases) {
        // Accepted cases change the board, so both values are put back for the refused ones, which
        // check that they are still 76 and true.
        board_.volume = 76;
        board_.hotkeys = true;
        const QDBusMessage reply = SetProperty(c.property, c.value);
        if (c.error) {
            EXPECT_EQ(reply.errorName(), ErrorName(c.error)) << c.what;
            EXPECT_EQ(board_.volume, 76) << c.what;
            EXPECT_TRUE(board_.hotkeys) << c.what;
        } else {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.what;
            // Reading back through Get shows that the new value is also served. The answer is a
            // variant inside the message's argument, so it is unwrapped twice before the
            // comparison.
            const QDBusMessage got =
                Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                     {QLatin1String(kBoardInterface), QLatin1String(c.property)});
            EXPECT_EQ(got.arguments().value(0).value<QDBusVariant>().variant(), c.value) << c.what;
        }
    }
    // A property that does not exist gets the standard D-Bus error, not one with the service's own
    // prefix.
    EXPECT_EQ(SetProperty("Loudness", 3).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    // Every string of every call is bounded, the names of properties too.
    EXPECT_EQ(Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {QLatin1String(kBoardInterface), QString(10000, u'V')})
                  .errorName(),
              ErrorName("InvalidArgument"));
}

// In the rows with LoadRefusal::None and an error, the board would have accepted the load, so the
// service itself must find the fault in the key or effect. In the last three the board refuses,
// and its reason becomes the error name.
TEST_F(BoardServiceTest, LoadIntoKeyStartsOrSaysWhyNot) {
    struct Case {
        const char* what;
        QString effect;
        QString key;
        LoadRefusal refusal;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"key a", "Cheering applause", "a", LoadRefusal::None, nullptr},
        {"key E", "3600", "E", LoadRefusal::None, "InvalidArgument"},
        {"no key", "3600", "", LoadRefusal::None, "InvalidArgument"},
        {"a long key", "3600", QString(10000, u'A'), LoadRefusal::None, "InvalidArgument"},
        {"unknown effect", "nope", "B", LoadRefusal::None, "UnknownEffect"},
        {"a load runs", "3600", "B", LoadRefusal::LoadRunning, "LoadRunning"},
        {"no card", "3600", "B", LoadRefusal::NoCard, "NoCard"},
        {"a dialog is open", "3600", "B", LoadRefusal::DialogOpen, "DialogOpen"},
    };
    for (const Case& c : cases) {
        board_.loads.clear();
        board_.loadRefusal = c.refusal;
        const QDBusMessage reply = Board("LoadIntoKey", {c.effect, c.key});
        if (c.error) {
            EXPECT_EQ(reply.errorName(), ErrorName(c.error)) << c.what;
            // For a bad key or an unknown effect this shows that StartLoad was not reached, since
            // the board would have recorded the load.
            EXPECT_TRUE(board_.loads.empty()) << c.what;
        } else {
            // The answer says that the load has begun, not how it ends. The key letter "a" reaches
            // the board as number 1, and the name as id 3604.
            EXPECT_EQ(reply.arguments().value(0), QVariant(QStringLiteral("started"))) << c.what;
            EXPECT_EQ(board_.loads, (std::vector<std::pair<int, int>>{{3604, 1}})) << c.what;
        }
    }
}

// A QObject with a slot, because QDBusConnection::connect finds its receiver by the SLOT string.
// Taking the whole QDBusMessage lets one slot serve signals with different arguments.
class SignalCatcher : public QObject {
    Q_OBJECT
public:
    // In order of arrival; the test relies on it when it picks signals by index.
    std::vector<QDBusMessage> got;
public slots:
    void Catch(const QDBusMessage& message) { got.push_back(message); }
};

TEST_F(BoardServiceTest, BoardEventsBecomeSignals) {
    SignalCatcher catcher;
    for (const char* name : {"PlaybackStarted", "PlaybackStopped", "LoadFinished"}) {
        // The empty service name accepts the signal from whichever connection sends it on this
        // path and interface.
        ASSERT_TRUE(client_->connect(QString(), QLatin1String(kBoardObjectPath),
                                     QLatin1String(kBoardInterface), QLatin1String(name), &catcher,
                                     SLOT(Catch(QDBusMessage))));
    }
    // The match rules are in place once a call has made the round trip.
    Board("Playing");
    board_.listener.playbackStarted(3604);
    board_.listener.playbackStopped(3604);
    // Key number 3 is expected on the bus as the letter C.
    board_.listener.loadFinished(3, false, QStringLiteral("Save Failed"));
    const QDeadlineTimer deadline(10000);
    while (catcher.got.size() < 3 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(catcher.got.size(), 3u);
    // Connected only now, so the first three places hold the board's own signals and the property
    // changes start at index 3.
    ASSERT_TRUE(client_->connect(QString(), QLatin1String(kBoardObjectPath),
                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), &catcher,
                                 SLOT(Catch(QDBusMessage))));
    Board("Playing");
    // Told only what changed: nothing the first time, the switch alone the second.
    board_.listener.settingsChanged();
    board_.hotkeys = false;
    board_.listener.settingsChanged();
    board_.volume = 12;
    board_.listener.settingsChanged();
    // The deadline is the one set for the first wait, so both waits share the same 10 s.
    while (catcher.got.size() < 5 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(catcher.got.size(), 5u);
    EXPECT_EQ(catcher.got[3].arguments().value(1).value<QDBusArgument>().currentType(),
              QDBusArgument::MapType);
    // PropertiesChanged carries the interface name at 0 and the changed properties at 1. That map
    // arrives still marshalled and has to be streamed into a QVariantMap before it can be
    // compared.
    const auto changed = [&](std::size_t i) {
        QVariantMap map;
        catcher.got[i].arguments().value(1).value<QDBusArgument>() >> map;
        return map;
    };
    EXPECT_EQ(changed(3), (QVariantMap{{QStringLiteral("HotKeysEnabled"), false}}));
    EXPECT_EQ(changed(4), (QVariantMap{{QStringLiteral("Volume"), 12}}));
    EXPECT_EQ(catcher.got[0].member(), QStringLiteral("PlaybackStarted"));
    EXPECT_EQ(catcher.got[0].arguments(), QVariantList{3604});
    EXPECT_EQ(catcher.got[1].member(), QStringLiteral("PlaybackStopped"));
    EXPECT_EQ(catcher.got[2].arguments(),
              (QVariantList{QStringLiteral("C"), false, QStringLiteral("Save Failed")}));
}

// The methods of the description: name -> the signature of its in-arguments.
std::map<QString, QString> DescribedMethods(const QString& xml) {
    std::map<QString, QString> methods;
    QXmlStreamReader reader(xml);
    QString method;
    bool inBoard = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"interface") {
            // Every interface element sets the flag anew, so methods of another interface in the
            // same document are left out.
            inBoard =
                reader.attributes().value(QStringLiteral("name")) == QLatin1String(kBoardInterface);
        } else if (inBoard && reader.isStartElement() && reader.name() == u"method") {
            method = reader.attributes().value(QStringLiteral("name")).toString();
            // The bare lookup creates the entry, so a method without in-arguments is listed too,
            // with an empty signature.
            methods[method];
        } else if (inBoard && reader.isEndElement() && reader.name() == u"method") {
            // Without a current method the arg elements of the signals are passed over and not
            // added to the last method read.
            method.clear();
        } else if (inBoard && !method.isEmpty() && reader.isStartElement() &&
                   reader.name() == u"arg" &&
                   reader.attributes().value(QStringLiteral("direction")) == u"in") {
            // Types are appended in document order: two string arguments give "ss".
            methods[method] += reader.attributes().value(QStringLiteral("type")).toString();
        }
    }
    return methods;
}

TEST_F(BoardServiceTest, ServesAndTakesWhatTheCommittedDescriptionSays) {
    QFile file(QString::fromStdString(qv7test::SourceDir()) +
               QStringLiteral("/src/remote/com.brivelo.qv7.Board.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString committed = QString::fromUtf8(file.readAll());

    const QDBusMessage introspection = Call(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                            QStringLiteral("Introspect"), {});
    const QString served = introspection.arguments().value(0).toString();
    // The text is taken from the opening interface tag up to the closing one and must appear in
    // the served XML exactly, spaces included. contains() is used because the answer also
    // describes the standard interfaces.
    const qsizetype from = committed.indexOf(QStringLiteral("<interface "));
    const qsizetype to = committed.lastIndexOf(QStringLiteral("</interface>"));
    ASSERT_GT(to, from);
    EXPECT_TRUE(served.contains(committed.mid(from, to - from))) << served.toStdString();

    const std::map<QString, QString> methods = DescribedMethods(committed);
    // A method added to the description fails here until the number is changed, so it cannot slip
    // in unnoticed.
    ASSERT_EQ(methods.size(), 5u);
    for (const auto& [name, signature] : methods) {
        QVariantList args;
        for (const QChar type : signature) {
            ASSERT_EQ(type, u's') << name.toStdString() << " takes a type this test cannot make";
            // The same word serves every argument: it is a known effect id but no key. LoadIntoKey
            // may therefore answer InvalidArgument, which is accepted here.
            args << QStringLiteral("3600");
        }
        const QDBusMessage reply = Call(QLatin1String(kBoardInterface), name, args);
        // Only the two errors that tell of a missing method or a different signature count; a
        // refusal by the service proves that the call arrived.
        EXPECT_NE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            << name.toStdString();
        EXPECT_NE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
            << name.toStdString();
    }
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    return qv7test::RunDesktopTests(argc, argv, {"--no-x", "--no-pulse"});
}

#include "BoardServiceTest.moc"
