// The tray of a Wayland desktop: the program's icon as a StatusNotifierItem with a status
// notifier host on the bus; a left click (Activate) shows and hides the window of a start in
// the tray, a right click (ContextMenu) opens its menu.
#include "wayland/WaylandDesktop.h"

namespace qv7::wayland {
namespace {

TEST(StatusNotifierTrayE2eTest, IconRegistersAndItsClickTogglesTheWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Program program(home.path() + QStringLiteral("/share"), QStringLiteral("wayland"),
                    {QStringLiteral("-hide")});
    QString item;
    ASSERT_TRUE(WaitFor([&] {
        item = ReadText(qEnvironmentVariable("STATUS_NOTIFIER_LOG")).section(u'\n', 0, 0);
        return !item.isEmpty();
    })) << "no item registered: " << program.Log().toStdString();
    const QString service = item.section(u' ', 0, 0);
    const QString path = item.section(u' ', 1, 1);
    const auto click = [&](const char* method = "Activate") {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path,
                                                        QStringLiteral("org.kde.StatusNotifierItem"),
                                                        QString::fromLatin1(method));
        m << 10 << 10;
        return QDBusConnection::sessionBus().call(m, QDBus::Block, 5000).type() ==
               QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(click());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("tray icon clicked: the window shows")))
        << "the window was not hidden in the tray, or the click did not arrive";
    ASSERT_TRUE(click());
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("tray icon clicked: the window hides")));
    EXPECT_FALSE(program.Log().contains(QStringLiteral("no notification area")))
        << program.Log().toStdString();
    // The right click: the host's call is answered, then the menu runs.
    ASSERT_TRUE(click("ContextMenu")) << "the tray host got no answer";
    EXPECT_TRUE(program.WaitForLog(QStringLiteral("tray icon right-clicked: its menu opens")));
    EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace qv7::wayland

int main(int argc, char** argv) {
    return qv7::wayland::RunDesktopTests(argc, argv, {"--wayland", "--status-notifier"});
}
