// System-wide hotkeys against a real X server: keys sent with xdotool while no window of ours has
// the focus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include "common/TestEnvironment.h"
#include "library/hotkeys/GlobalHotKeys.h"

namespace {

using qv7::kModControl;
using qv7::kModShift;

// Windows virtual-key codes. Letters equal their ASCII capitals, so 0x41 is A; the keypad digits
// run from 0x60.
constexpr unsigned kVkNumpad1 = 0x61;
constexpr unsigned kVkF5 = 0x74;
constexpr unsigned kVkA = 0x41;
constexpr unsigned kVkQ = 0x51;

// The X environment and the application are shared by the whole suite, while each test gets its
// own service and an empty press list. Lock key state lives in the X server, so a test that
// toggles a lock passes it on to the next one.
class GlobalHotKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        environment = new qv7test::TestEnvironment({"--no-pulse"});
        // The platform must be in the environment before QGuiApplication is built, because its
        // constructor picks the platform plugin.
        ASSERT_TRUE(environment->ok());
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // QGuiApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "hotkeys_test";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        // Torn down in the reverse order of creation, so the application goes while its
        // environment still exists.
        delete app;
        delete environment;
    }

    void SetUp() override {
        hotkeys = qv7::CreateGlobalHotKeys();
        ASSERT_TRUE(hotkeys->IsAvailable());
        hotkeys->SetPressHandler([this](int id) { pressed.push_back(id); });
        // Num Lock may still be on from an earlier test; each one starts with it off.
        Shell("numlockx off");
    }

    void Shell(const std::string& command) { ASSERT_EQ(environment->shell(command), 0) << command; }

    // Sends keys and keeps the event loop running until the X server has delivered them.
    void SendKeys(const QStringList& xdotoolArgs) {
        QProcess xdotool;
        xdotool.start("xdotool", xdotoolArgs);
        ASSERT_TRUE(xdotool.waitForStarted());
        // Waits in slices of 10 ms, because this thread also has to run the event loop that
        // delivers the presses.
        while (!xdotool.waitForFinished(10)) {
            app->processEvents();
        }
        QElapsedTimer settle;
        settle.start();
        // xdotool may exit before its last event has come back through the server. The extra 150
        // ms also gives weight to the tests that expect no press: a stray one would have had time
        // to arrive.
        while (settle.elapsed() < 150) {
            app->processEvents(QEventLoop::AllEvents, 10);
        }
    }

    static qv7test::TestEnvironment* environment;
    static QGuiApplication* app;
    std::unique_ptr<qv7::IGlobalHotKeys> hotkeys;
    std::vector<int> pressed;
};

qv7test::TestEnvironment* GlobalHotKeysTest::environment = nullptr;
QGuiApplication* GlobalHotKeysTest::app = nullptr;

TEST_F(GlobalHotKeysTest, KeypadDigitFiresOnlyWithNumLock) {
    ASSERT_TRUE(hotkeys->RegisterHotKey(3600, 0, kVkNumpad1));
    // Keycode 87 is [KP_End, KP_1]; sending the raw code keeps Num Lock where it was.
    SendKeys({"key", "87"});
    EXPECT_TRUE(pressed.empty()) << "with Num Lock off the key is End, not Num 1";
    Shell("numlockx on");
    SendKeys({"key", "87"});
    // Comparing the whole list also proves that the key fired once and that the first attempt
    // added nothing.
    EXPECT_EQ(pressed, std::vector<int>{3600});
}

TEST_F(GlobalHotKeysTest, ModifiersMustMatchExactly) {
    ASSERT_TRUE(hotkeys->RegisterHotKey(3801, kModControl | kModShift, kVkF5));
    SendKeys({"key", "F5"});
    SendKeys({"key", "ctrl+F5"});
    EXPECT_TRUE(pressed.empty());
    SendKeys({"key", "ctrl+shift+F5"});
    EXPECT_EQ(pressed, std::vector<int>{3801});
}

TEST_F(GlobalHotKeysTest, LockKeysDoNotDisableAHotkey) {
    ASSERT_TRUE(hotkeys->RegisterHotKey(4000, kModControl, kVkA));
    Shell("numlockx on");
    // X counts Caps Lock and Num Lock as modifier bits, so a grab on plain Ctrl alone would miss
    // this Ctrl+A. The second Caps_Lock turns the lock off again, which SetUp does not do.
    SendKeys({"key", "Caps_Lock"});
    SendKeys({"key", "ctrl+a"});
    SendKeys({"key", "Caps_Lock"});
    EXPECT_EQ(pressed, std::vector<int>{4000});
}

TEST_F(GlobalHotKeysTest, UnregisteredKeyNoLongerFires) {
    ASSERT_TRUE(hotkeys->RegisterHotKey(4001, kModControl, kVkQ));
    // The refused call names another key, yet the first registration stays: the removal below
    // still finds the id.
    EXPECT_FALSE(hotkeys->RegisterHotKey(4001, kModControl, kVkA)) << "an id is registered once";
    ASSERT_TRUE(hotkeys->UnregisterHotKey(4001));
    EXPECT_FALSE(hotkeys->UnregisterHotKey(4001));
    SendKeys({"key", "ctrl+q"});
    EXPECT_TRUE(pressed.empty());
}

TEST_F(GlobalHotKeysTest, KeyHeldByAnotherProgramIsRefusedAndOthersStillWork) {
    // Another client of the same display takes Ctrl+Shift+A first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    // Key grabs are made on the root window, here that of the display's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 'a');
    ASSERT_NE(codes, nullptr);
    // The check waits for the server's answer, so the grab is surely in place before our service
    // asks for the same combination. A null result means that the grab succeeded.
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                    codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    // X refuses a grab of a key and modifier combination that another client holds; the service
    // has to turn that into a refusal with a reason.
    EXPECT_FALSE(hotkeys->RegisterHotKey(4200, kModControl | kModShift, kVkA));
    const qv7::HotKeyBinding refused = hotkeys->BindingOf(4200);
    EXPECT_EQ(refused.state, qv7::HotKeyBinding::State::kNotBound);
    EXPECT_TRUE(refused.reason.contains(QStringLiteral("Another program"))) << refused.reason.toStdString();
    ASSERT_TRUE(hotkeys->RegisterHotKey(4201, kModControl, kVkF5));
    SendKeys({"key", "ctrl+F5"});
    EXPECT_EQ(pressed, std::vector<int>{4201});

    // The keycode list is allocated by the library and is the caller's to free.
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_disconnect(other);
}

TEST_F(GlobalHotKeysTest, KeysBeyondLettersAndFunctionKeysFireAndLockKeysAreRefused) {
    struct Case {
        unsigned vk;
        const char* keysym;
        bool onEveryKeyboard;  // the media keys depend on the keyboard's layout
    };
    const Case cases[] = {
        {0x91, "Scroll_Lock", true}, {0x5D, "Menu", true},           {0x13, "Pause", true},
        {0x2C, "Print", true},       {0xAD, "XF86AudioMute", false}, {0xB3, "XF86AudioPlay", false},
    };
    int id = 4500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysym);
        const qv7::HotKeyRefusal refusal = hotkeys->RefusalOf(kModControl, c.vk);
        // A keyboard without this media key is no failure, but registering must then agree with
        // RefusalOf. The id is not advanced, since nothing was registered under it.
        if (!c.onEveryKeyboard && refusal == qv7::HotKeyRefusal::kNoKey) {
            EXPECT_FALSE(hotkeys->RegisterHotKey(id, kModControl, c.vk));
            continue;
        }
        ASSERT_EQ(refusal, qv7::HotKeyRefusal::kNone);
        ASSERT_TRUE(hotkeys->RegisterHotKey(id, kModControl, c.vk));
        EXPECT_EQ(hotkeys->BindingOf(id).state, qv7::HotKeyBinding::State::kBound);
        // Drops the presses of earlier cases, so the comparison below sees this key's alone.
        pressed.clear();
        SendKeys({"key", QStringLiteral("ctrl+%1").arg(QLatin1String(c.keysym))});
        EXPECT_EQ(pressed, std::vector<int>{id});
        ASSERT_TRUE(hotkeys->UnregisterHotKey(id));
        ++id;
    }
    // Caps Lock and Num Lock, refused even without modifiers.
    for (unsigned lock : {0x14u, 0x90u}) {
        EXPECT_EQ(hotkeys->RefusalOf(0, lock), qv7::HotKeyRefusal::kLockKey);
        EXPECT_FALSE(hotkeys->RegisterHotKey(4600, 0, lock));
        EXPECT_EQ(hotkeys->BindingOf(4600).state, qv7::HotKeyBinding::State::kNotBound);
    }
}

TEST_F(GlobalHotKeysTest, KeysWithoutEquivalentAreRefused) {
    EXPECT_EQ(hotkeys->RefusalOf(0, 0xFF), qv7::HotKeyRefusal::kNoKey);
    EXPECT_FALSE(hotkeys->RegisterHotKey(4400, 0, 0xFF));
    // Key 0 means no key at all, and is refused like a code without an equivalent.
    EXPECT_FALSE(hotkeys->RegisterHotKey(4401, 0, 0));
}

}  // namespace
