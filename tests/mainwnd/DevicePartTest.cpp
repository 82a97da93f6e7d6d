// The device part on the virtual card: the switch that names its folder, the start-up
// connection with the card's ids and kind in the context, and plug and unplug followed while a
// main window watches.
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "app/AppContext.h"
#include "app/DevicePart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace qv7 {
namespace {

// One command line with the folder it must give; name labels the case in a failure message.
struct SwitchCase {
    const char* name;
    QStringList arguments;
    QString expected;  // relative to the current folder when not absolute; "" for none
};

// The first argument is the program's own name, so a switch in that place does not count. A
// relative folder is joined to the current one, a repeated switch overrides the earlier one, and a
// switch without a folder reads as none.
TEST(VirtualCardDirFromArguments, ReadsTheSwitchInBothForms) {
    const QString here = QDir::currentPath();
    const SwitchCase cases[] = {
        {"none", {"qv7", "-hide"}, ""},
        {"separate", {"qv7", "--virtual-card", "/tmp/card"}, "/tmp/card"},
        {"joined", {"qv7", "--virtual-card=/tmp/card"}, "/tmp/card"},
        {"relative", {"qv7", "--virtual-card", "card"}, here + "/card"},
        {"lastWins", {"qv7", "--virtual-card=/a", "--virtual-card", "/b"}, "/b"},
        {"missingFolder", {"qv7", "--virtual-card"}, ""},
        {"emptyFolder", {"qv7", "--virtual-card", ""}, ""},
        {"programNameIsNotTheSwitch", {"--virtual-card=/x"}, ""},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(VirtualCardDirFromArguments(c.arguments), c.expected) << c.name;
    }
}

// Each test has its own folder and context. Both belong to the fixture, so they outlive a part
// that a test body creates on its stack.
class DevicePartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // This subfolder does not exist until Plug(true) makes it, so a part can be built on a folder
    // that is still to come.
    QString CardDir() const { return dir_.path() + "/card"; }
    // Being plugged in is the mere existence of the present file, which stays empty. A failed
    // assertion in here leaves this helper but not the calling test.
    void Plug(bool plugged) {
        const QString present = CVirtualCard::PresentFile(CardDir());
        if (plugged) {
            QDir().mkpath(CardDir());
            QFile file(present);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            // Removing a file that is not there fails, so an unplug needs a plug before it.
            ASSERT_TRUE(QFile::remove(present));
        }
    }
    // A context without a manager counts as not connected, so this may also be asked before Start.
    bool Connected() const {
        return context_.deviceManager && context_.deviceManager->IsConnected();
    }

    QTemporaryDir dir_;
    CAppContext context_;
};

TEST_F(DevicePartTest, StartConnectsAPresentCardAndRecordsItsKind) {
    Plug(true);
    {
        // The inner block ends the part's life, so that the context can be checked after it.
        CDevicePart part(CardDir());
        ASSERT_TRUE(part.Start(context_));
        EXPECT_TRUE(Connected());
        EXPECT_EQ(context_.deviceVendorId, 0x319D);
        EXPECT_EQ(context_.deviceProductId, 0x0033);
        EXPECT_EQ(context_.deviceKind, 2);
        EXPECT_EQ(part.Builder()->CurrentPath(), QDir(CardDir()).absolutePath());
    }
    EXPECT_EQ(context_.deviceManager, nullptr) << "the manager went with the part";
}

TEST_F(DevicePartTest, AConnectionLeftForLaterIsMadeOnce) {
    Plug(true);
    CDevicePart part(CardDir());
    // This has to come before Start, which otherwise connects at once to the card that is already
    // present.
    part.SetConnectLater(true);
    ASSERT_TRUE(part.Start(context_));
    ASSERT_NE(context_.deviceManager, nullptr);
    EXPECT_FALSE(Connected());
    EXPECT_EQ(context_.deviceKind, 0);
    EXPECT_TRUE(part.HasPendingConnect());
    EXPECT_TRUE(part.ConnectPending());
    EXPECT_TRUE(Connected());
    EXPECT_EQ(context_.deviceKind, 2);
    EXPECT_FALSE(part.HasPendingConnect());
    // The card is still present, so a second connection would succeed and show in the last check
    // if the pending one were not used up.
    context_.deviceManager->Disconnect();
    EXPECT_FALSE(part.ConnectPending()) << "only once";
    EXPECT_FALSE(Connected());
}

TEST_F(DevicePartTest, StartWithoutACardIsNoFailure) {
    CDevicePart part(CardDir());
    ASSERT_TRUE(part.Start(context_));
    ASSERT_NE(context_.deviceManager, nullptr);
    EXPECT_FALSE(context_.deviceManager->IsConnected());
    EXPECT_EQ(context_.deviceKind, 0);
}

TEST_F(DevicePartTest, PlugAndUnplugAreFollowedWhileWatching) {
    CDevicePart part(CardDir());
    ASSERT_TRUE(part.Start(context_));
    // The pause between steps becomes a function that returns at once, so the test does not sit
    // through it.
    part.Presence()->SetPause([](int) {});
    std::vector<uint32_t> skins;
    // The callback refers to skins, which is destroyed before part; the watching is therefore
    // stopped while skins still lives.
    part.WatchPresence([&skins](uint32_t kind) { skins.push_back(kind); });
    ASSERT_TRUE(part.IsWatchingPresence());

    Plug(true);
    // The plug is noticed through the event loop, which this macro keeps running until the
    // condition holds or its time is up.
    QTRY_VERIFY(Connected());
    EXPECT_EQ(context_.deviceKind, 2);
    EXPECT_EQ(skins, std::vector<uint32_t>{2});

    Plug(false);
    QTRY_VERIFY(!Connected());
    EXPECT_EQ(context_.deviceKind, 2) << "the kind of the card last found stays";

    part.StopWatchingPresence();
    EXPECT_FALSE(part.IsWatchingPresence());
}

TEST_F(DevicePartTest, ArrivalOfAnotherDeviceIsIgnored) {
    CDevicePart part(CardDir());
    ASSERT_TRUE(part.Start(context_));
    DeviceChange change;
    change.event = DeviceChange::kArrival;
    // The vendor is the card's 319D, but the product is 0034 where the card has 0033. The change
    // is handed over directly, so no watching is needed.
    change.name = QStringLiteral("\\\\?\\HID#VID_319D&PID_0034#7&1");
    part.OnDeviceChange(change);
    EXPECT_FALSE(Connected());
    EXPECT_EQ(context_.deviceKind, 0);
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QTemporaryDir home;
    // The data folder is redirected before the application object exists, so nothing the tests
    // store lands in the user's own.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
