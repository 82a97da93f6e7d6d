// The program on Wayland (headless Weston) with the tests' GlobalShortcuts portal, which keeps
// to the documented interface: the shortcuts offered, a press that plays on the card's sink, the
// labels from the portal's descriptions, the switch closing the session, a changed hotkey bound
// again, a held key playing once.
#include "wayland/WaylandDesktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv7::wayland {
namespace {

constexpr uint32_t kCtrlShiftF9 = (6u << 16) | 0x78;
constexpr uint32_t kCtrlAltF3 = (3u << 16) | 0x72;
constexpr uint32_t kKeypad2 = 0x62;

class StandInPortalE2eTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    QString DataHome() const { return home_.path() + QStringLiteral("/share"); }

    // The stand-in's log, one object per call.
    static QList<QJsonObject> Calls() {
        QList<QJsonObject> calls;
        for (const QString& line :
             ReadText(qEnvironmentVariable("PORTAL_STANDIN_LOG")).split(u'\n', Qt::SkipEmptyParts)) {
            calls << QJsonDocument::fromJson(line.toUtf8()).object();
        }
        return calls;
    }
    static QList<QJsonObject> CallsOf(const QString& event) {
        QList<QJsonObject> found;
        for (const QJsonObject& c : Calls()) {
            if (c.value(QStringLiteral("event")).toString() == event) {
                found << c;
            }
        }
        return found;
    }
    static bool StandIn(const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/qv7/test/StandIn"),
            QStringLiteral("org.qv7.test.StandIn"), method);
        m.setArguments(args);
        const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
        return !r.arguments().isEmpty() && r.arguments().first().toBool();
    }
    // The shortcuts of the last BindShortcuts: id -> preferred trigger.
    static std::map<QString, QString> LastBound() {
        std::map<QString, QString> bound;
        const QList<QJsonObject> binds = CallsOf(QStringLiteral("BindShortcuts"));
        if (binds.isEmpty()) {
            return bound;
        }
        for (const QJsonValue& s : binds.last().value(QStringLiteral("shortcuts")).toArray()) {
            const QJsonArray pair = s.toArray();
            bound[pair[0].toString()] =
                pair[1].toObject().value(QStringLiteral("preferred_trigger")).toString();
        }
        return bound;
    }
    void ExpectNoViolations() {
        for (const QJsonObject& c : Calls()) {
            EXPECT_TRUE(c.value(QStringLiteral("violations")).toArray().isEmpty())
                << QJsonDocument(c).toJson().toStdString();
        }
    }

    QTemporaryDir home_;
};

TEST_F(StandInPortalE2eTest, ShortcutsPlayOnTheCardAndFollowTheSwitchAndTheUser) {
    WriteSettings(DataHome(), {{3600, kCtrlShiftF9}, {3601, kKeypad2}});
    const int before = CallsOf(QStringLiteral("BindShortcuts")).size();
    Program program(DataHome(), QStringLiteral("wayland"));
    ASSERT_TRUE(program.WaitForLog(QStringLiteral("through the GlobalShortcuts portal")))
        << program.Log().toStdString();
    Board board;
    ASSERT_TRUE(WaitFor([&] { return board.Up(); }));
    ASSERT_TRUE(WaitFor([&] { return board.Label(3600) == u"StandIn CTRL+SHIFT+F9"; }))
        << "the label shows the portal's description: " << board.Label(3600).toStdString();
    EXPECT_EQ(board.Label(3601), QStringLiteral("StandIn KP_2"));

    // One session under the fixed token, the shortcuts offered by effect id and name.
    const QList<QJsonObject> creates = CallsOf(QStringLiteral("CreateSession"));
    ASSERT_FALSE(creates.isEmpty());
    EXPECT_EQ(creates.last()
                  .value(QStringLiteral("options"))
                  .toObject()
                  .value(QStringLiteral("session_handle_token"))
                  .toString(),
              QStringLiteral("qv7_hotkeys"));
    ASSERT_EQ(CallsOf(QStringLiteral("BindShortcuts")).size(), before + 1);
    const auto bound = LastBound();
    EXPECT_EQ(bound, (std::map<QString, QString>{{QStringLiteral("effect-3600"), QStringLiteral("CTRL+SHIFT+F9")},
                                                 {QStringLiteral("effect-3601"), QStringLiteral("KP_2")}}));
    const QJsonArray first = CallsOf(QStringLiteral("BindShortcuts"))
                                 .last()
                                 .value(QStringLiteral("shortcuts"))
                                 .toArray()[0]
                                 .toArray();
    EXPECT_EQ(first[1].toObject().value(QStringLiteral("description")).toString(),
              QStringLiteral("Come to the stage"));
    EXPECT_FALSE(CallsOf(QStringLiteral("ListShortcuts")).isEmpty());

    // A press plays the effect on the card's sink; while the key is held nothing replays.
    CardSink sink(home_.path() + QStringLiteral("/card.raw"));
    ASSERT_TRUE(sink.Ready());
    ASSERT_TRUE(StandIn(QStringLiteral("Activate"), {QStringLiteral("effect-3600")}));
    EXPECT_TRUE(WaitFor([&] { return board.Playing() == 3600; })) << "the press played nothing";
    EXPECT_TRUE(WaitFor([&] { return sink.Sounded(); })) << "nothing reached the card's sink";
    const auto stop = [&] {
        board.Stop();
        ASSERT_TRUE(WaitFor([&] { return board.Playing() == -1; }));
    };
    stop();
    // A second press whose release the desktop did not report plays again. A hand presses again
    // no sooner than a few tenths of a second later; sooner, it would be the desktop's repeat.
    QThread::msleep(300);
    int starts = board.Starts();
    ASSERT_TRUE(StandIn(QStringLiteral("Activate"), {QStringLiteral("effect-3600")}));
    EXPECT_TRUE(WaitFor([&] { return board.Playing() == 3600; })) << "the second press played nothing";
    EXPECT_EQ(board.Starts(), starts + 1);
    ASSERT_TRUE(StandIn(QStringLiteral("Release"), {QStringLiteral("effect-3600")}));
    stop();
    // A key held down, repeated by the desktop, plays once.
    starts = board.Starts();
    ASSERT_TRUE(StandIn(QStringLiteral("Hold"), {QStringLiteral("effect-3600"), QVariant::fromValue(10u)}));
    EXPECT_TRUE(WaitFor([&] { return !CallsOf(QStringLiteral("Released")).isEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return board.Starts() > starts; }));
    EXPECT_FALSE(WaitFor([&] { return board.Starts() > starts + 1; }, 500))
        << board.Starts() - starts << " starts for one held key";

    // The user gives the shortcut another key in the desktop's settings: the label follows.
    ASSERT_TRUE(StandIn(QStringLiteral("Rebind"), {QStringLiteral("effect-3600"), QStringLiteral("LOGO+F2")}));
    EXPECT_TRUE(WaitFor([&] { return board.Label(3600) == u"StandIn LOGO+F2"; }))
        << board.Label(3600).toStdString();

    // The switch off closes the session; on again binds again; the keys' own names meanwhile.
    const int closes = CallsOf(QStringLiteral("Close")).size();
    board.SetHotKeysEnabled(false);
    EXPECT_TRUE(WaitFor([&] { return CallsOf(QStringLiteral("Close")).size() == closes + 1; }));
    EXPECT_EQ(board.Label(3600), QStringLiteral("Ctrl+Shift+F9"));
    EXPECT_FALSE(StandIn(QStringLiteral("Activate"), {QStringLiteral("effect-3600")}))
        << "a closed session has no shortcuts";
    board.SetHotKeysEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return CallsOf(QStringLiteral("BindShortcuts")).size() == before + 2; }));
    EXPECT_TRUE(WaitFor([&] { return board.Label(3600) == u"StandIn CTRL+SHIFT+F9"; }));

    // Quitting closes the session too.
    const int closesBeforeQuit = CallsOf(QStringLiteral("Close")).size();
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_TRUE(WaitFor([&] { return CallsOf(QStringLiteral("Close")).size() == closesBeforeQuit + 1; }));
    ExpectNoViolations();
}

TEST_F(StandInPortalE2eTest, ChangedHotKeyIsOfferedAndBoundAgain) {
    WriteSettings(DataHome(), {{3600, kCtrlShiftF9}});
    {
        Program program(DataHome(), QStringLiteral("wayland"));
        Board board;
        ASSERT_TRUE(WaitFor([&] { return board.Up() && board.Label(3600) == u"StandIn CTRL+SHIFT+F9"; }));
        EXPECT_EQ(program.Stop(), 0);
    }
    WriteSettings(DataHome(), {{3600, kCtrlAltF3}});
    Program program(DataHome(), QStringLiteral("wayland"));
    Board board;
    ASSERT_TRUE(WaitFor([&] { return board.Up() && board.Label(3600) == u"StandIn CTRL+ALT+F3"; }))
        << board.Label(3600).toStdString();
    EXPECT_EQ(LastBound(), (std::map<QString, QString>{{QStringLiteral("effect-3600"), QStringLiteral("CTRL+ALT+F3")}}));
    ASSERT_TRUE(StandIn(QStringLiteral("Activate"), {QStringLiteral("effect-3600")}));
    EXPECT_TRUE(WaitFor([&] { return board.Playing() == 3600; }));
    StandIn(QStringLiteral("Release"), {QStringLiteral("effect-3600")});
    EXPECT_EQ(program.Stop(), 0);
    ExpectNoViolations();
}

}  // namespace
}  // namespace qv7::wayland

int main(int argc, char** argv) {
    return qv7::wayland::RunDesktopTests(argc, argv, {"--wayland", "--portal-standin"});
}
