// The program on Wayland (headless Weston) with KDE Plasma 5.27's real GlobalShortcuts portal:
// xdg-desktop-portal, xdg-desktop-portal-kde and kglobalaccel5, which grabs the keys on the
// virtual X display where xdotool presses them. Fixed pauses stand for a hand's timing only.
#include "wayland/WaylandDesktop.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace qv7::wayland {
namespace {

constexpr uint32_t kCtrlShiftF9 = (6u << 16) | 0x78;
constexpr int kFKeyEffect = 3608;

// The defaults of a first start (keypad 1 to 8) and one function key.
std::map<int, uint32_t> Hotkeys() {
    std::map<int, uint32_t> keys;
    for (int i = 0; i < 8; ++i) {
        keys[3600 + i] = 0x61 + static_cast<uint32_t>(i);
    }
    keys[kFKeyEffect] = kCtrlShiftF9;
    return keys;
}

class KdePortalE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        WriteSettings(DataHome(), Hotkeys());
    }
    QString DataHome() const { return home_.path() + QStringLiteral("/share"); }
    static QString Shortcuts() { return ReadText(qEnvironmentVariable("KDE_SHORTCUTS_FILE")); }
    // The program's log and the ends of the desktop's: where a lost key press stopped.
    QString Logs() const {
        return ReadText(DataHome() + QStringLiteral("/BriveloQv7/qv7.log")) +
               Shell(QStringLiteral(
                   "tail -n 20 \"$(dirname \"$KDE_SHORTCUTS_FILE\")\"/../../log/*.log"));
    }
    static void Press(const QString& keys) {
        Shell(QStringLiteral("xdotool key --delay 0 %1").arg(keys));
    }
    // Started and its shortcut bound by the desktop (as the label says).
    std::unique_ptr<Program> Start(Board& board) {
        auto program = std::make_unique<Program>(DataHome(), QStringLiteral("wayland"));
        EXPECT_TRUE(WaitFor([&] {
            return board.Up() && board.Label(kFKeyEffect) == u"Ctrl+Shift+F9";
        })) << board.Label(kFKeyEffect).toStdString()
            << program->Log().toStdString();
        return program;
    }
    void ExpectPlays(Board& board, int id, const QString& keys) {
        board.Stop();
        ASSERT_TRUE(WaitFor([&] { return board.Playing() == -1; }));
        Press(keys);
        EXPECT_TRUE(WaitFor([&] { return board.Playing() == id; })) << keys.toStdString() << "\n"
                                                                    << Logs().toStdString();
    }

    QTemporaryDir home_;
};

TEST_F(KdePortalE2eTest, FunctionKeyFiresKeypadIsNotBoundTopRowStaysFreeHeldKeyPlaysOnce) {
    Board board;
    CardSink sink(home_.path() + QStringLiteral("/card.raw"));
    ASSERT_TRUE(sink.Ready());
    auto program = Start(board);

    // Keypad keys would be bound as the digits of the top row here: they are not offered.
    for (int id = 3600; id < 3608; ++id) {
        EXPECT_EQ(board.Label(id), QStringLiteral("not bound")) << id;
    }
    // kglobalaccel writes its file a moment after it changed.
    EXPECT_TRUE(WaitFor([&] {
        return Shortcuts().contains(QStringLiteral("effect-3608=Ctrl+Shift+F9,Ctrl+Shift+F9,"));
    })) << Shortcuts().toStdString();
    EXPECT_FALSE(Shortcuts().contains(QStringLiteral("effect-3600"))) << Shortcuts().toStdString();

    QElapsedTimer keyToPlay;
    keyToPlay.start();
    ExpectPlays(board, kFKeyEffect, QStringLiteral("ctrl+shift+F9"));
    std::printf("key press to playing (xdotool, D-Bus polls included): %lld ms\n",
                static_cast<long long>(keyToPlay.elapsed()));
    EXPECT_TRUE(WaitFor([&] { return sink.Sounded(); })) << "nothing reached the card's sink";

    // The digit 1 of the top row still reaches the window that has the focus.
    QProcess xev;
    // Line-buffered, so that each event can be read as it comes.
    xev.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("xev"),
                                         QStringLiteral("-event"), QStringLiteral("keyboard")});
    ASSERT_TRUE(xev.waitForStarted());
    QString output;
    QString window;
    ASSERT_TRUE(WaitFor([&] {
        output += QString::fromUtf8(xev.readAllStandardOutput());
        window = QRegularExpression(QStringLiteral("Outer window is (0x[0-9a-f]+)"))
                     .match(output)
                     .captured(1);
        return !window.isEmpty();
    }));
    board.Stop();
    ASSERT_TRUE(WaitFor([&] { return board.Playing() == -1; }));
    Shell(QStringLiteral("xdotool windowfocus --sync %1 key 1").arg(window));
    EXPECT_TRUE(WaitFor([&] {
        output += QString::fromUtf8(xev.readAllStandardOutput());
        return output.contains(QStringLiteral("(keysym 0x31, 1)"));
    })) << "the top-row 1 did not reach the focused window";
    EXPECT_EQ(board.Playing(), -1);
    xev.kill();
    xev.waitForFinished(5000);

    // A key held down (the X server repeats it) plays the effect once.
    const int starts = board.Starts();
    Shell(QStringLiteral("xdotool keydown ctrl+shift+F9 sleep 1.5 keyup ctrl+shift+F9"));
    EXPECT_TRUE(WaitFor([&] { return board.Starts() > starts; }));
    EXPECT_FALSE(WaitFor([&] { return board.Starts() > starts + 1; }, 1000))
        << board.Starts() - starts << " starts for one held key";

    // Taps a third of a second apart each play, also those whose release the desktop does not
    // report (Plasma 5.27 drops one now and then).
    const int tapsBefore = board.Starts();
    Shell(
        QStringLiteral("for i in 1 2 3 4 5 6 7 8; do xdotool key --delay 0 ctrl+shift+F9; "
                       "sleep 0.33; done"));
    EXPECT_TRUE(WaitFor([&] { return board.Starts() == tapsBefore + 8; }))
        << board.Starts() - tapsBefore << " of 8 taps played";
    EXPECT_EQ(program->Stop(), 0);
}

TEST_F(KdePortalE2eTest, RestartFiresWithoutASecondBindingAndTheUsersRebindingIsFollowed) {
    Board board;
    {
        auto first = Start(board);
        ExpectPlays(board, kFKeyEffect, QStringLiteral("ctrl+shift+F9"));
        EXPECT_EQ(first->Stop(), 0);
    }
    auto program = Start(board);
    ExpectPlays(board, kFKeyEffect, QStringLiteral("ctrl+shift+F9"));
    ASSERT_TRUE(WaitFor([&] { return Shortcuts().contains(QStringLiteral("effect-3608=")); }));
    const QString shortcuts = Shortcuts();
    EXPECT_EQ(shortcuts.count(
                  QRegularExpression(QStringLiteral("^\\["), QRegularExpression::MultilineOption)),
              1)
        << "one component of the program: " << shortcuts.toStdString();
    EXPECT_EQ(shortcuts.count(QStringLiteral("effect-3608=")), 1) << shortcuts.toStdString();

    // The user gives it Ctrl+Shift+F10, as the desktop's settings do through kglobalaccel.
    const QString name = QRegularExpression(QStringLiteral("effect-3608=[^,]*,[^,]*,(.*)"))
                             .match(shortcuts)
                             .captured(1)
                             .trimmed();
    int status = -1;
    Shell(QStringLiteral(
              "gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel "
              "--method org.kde.KGlobalAccel.setForeignShortcut "
              "\"['qv7_hotkeys','effect-3608','qv7_hotkeys','%1']\" \"[%2]\"")
              .arg(name)
              .arg(0x07000039),
          &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(WaitFor([&] { return board.Label(kFKeyEffect) == u"Ctrl+Shift+F10"; }))
        << board.Label(kFKeyEffect).toStdString();
    ExpectPlays(board, kFKeyEffect, QStringLiteral("ctrl+shift+F10"));
    EXPECT_EQ(program->Stop(), 0);
}

TEST_F(KdePortalE2eTest, HotKeyChangedInTheProgramReplacesTheBindingTheDesktopKept) {
    Board board;
    // The key the desktop keeps for the shortcut: Ctrl+Shift+F9 as first offered, or the one a
    // user gave it in the desktop's settings (the test before does that), which is followed.
    QString kept;
    {
        Program first(DataHome(), QStringLiteral("wayland"));
        ASSERT_TRUE(WaitFor([&] {
            kept = board.Up() ? board.Label(kFKeyEffect) : QString();
            return kept.startsWith(u"Ctrl+Shift+F");
        })) << kept.toStdString()
            << first.Log().toStdString();
        EXPECT_EQ(first.Stop(), 0);
    }
    // The desktop keeps Ctrl+Shift+F9 for the shortcut; the program now asks for Ctrl+Shift+F7.
    auto keys = Hotkeys();
    keys[kFKeyEffect] = (6u << 16) | 0x76;
    WriteSettings(DataHome(), keys);
    Program program(DataHome(), QStringLiteral("wayland"));
    EXPECT_TRUE(WaitFor([&] { return board.Up() && board.Label(kFKeyEffect) == u"Ctrl+Shift+F7"; }))
        << board.Label(kFKeyEffect).toStdString();
    ExpectPlays(board, kFKeyEffect, QStringLiteral("ctrl+shift+F7"));
    board.Stop();
    ASSERT_TRUE(WaitFor([&] { return board.Playing() == -1; }));
    Press(kept.replace(QStringLiteral("Ctrl"), QStringLiteral("ctrl"))
              .replace(QStringLiteral("Shift"), QStringLiteral("shift")));
    EXPECT_FALSE(WaitFor([&] { return board.Playing() != -1; }, 1000)) << "the old key still plays";
    EXPECT_EQ(Shortcuts().count(QStringLiteral("effect-3608=")), 1) << Shortcuts().toStdString();
    EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace qv7::wayland

int main(int argc, char** argv) {
    return qv7::wayland::RunDesktopTests(argc, argv, {"--wayland", "--kde-portal"});
}
