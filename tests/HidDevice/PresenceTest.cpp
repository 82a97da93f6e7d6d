// Finding the card at start-up and following it as it comes and goes, on virtual cards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

#include <poll.h>

#include "HidDevice/DevicePresence.h"
#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/PresenceNotifier.h"
#include "HidDevice/PresencePoller.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/Transfer.h"
#include "HidDevice/VirtualCard/VirtualCard.h"
#include "HidDevice/VirtualCard/VirtualCardBus.h"
#include "HidDevice/VqEvent.h"

namespace qv7 {
namespace {

// The ids sit at fixed places after the marker: the vendor at positions 5 to 8 and the product at
// 14 to 17, counted from the # sign. A name must therefore reach position 17; one ending in
// PID_003 stops at 16 and is refused. The hex digits may be in either case, the marker may not.
TEST(ParseVidPid, ReadsTheIdsOfInterfaceNames) {
    struct Case {
        const char* name;
        bool ok;
        uint16_t vendor, product;
    } cases[] = {
        {R"(\\?\HID#VID_319D&PID_0033#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
         true, 0x319D, 0x0033},
        {R"(\\?\HID#VID_046d&PID_c31c&MI_00#8&2f1e&0&0000#{4d1e55b2})", true, 0x046D, 0xC31C},
        {"#VID_319DXXXXX0033", true, 0x319D, 0x0033},          // positions 9-13 are not compared
        {R"(\\?\hid#vid_319d&pid_0033#7&1a2b)", false, 0, 0},  // the marker is upper case
        {R"(\\?\HID#VID_31G9&PID_0033#7)", false, 0, 0},
        {R"(\\?\HID#VID_319D&PID_00#)", false, 0, 0},
        {"#VID_319D&PID_003", false, 0, 0},  // ends before position 17
        {"/dev/hidraw3", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint16_t vendor = 0, product = 0;
        EXPECT_EQ(ParseVidPid(QString::fromLatin1(c.name), &vendor, &product), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(vendor, c.vendor) << c.name;
            EXPECT_EQ(product, c.product) << c.name;
        }
    }
}

TEST(SupportedDevices, TableAndSkins) {
    // A new row in the table needs this count raised along with it.
    ASSERT_EQ(SupportedDeviceTable().size(), 1u);
    const SupportedDevice* row = FindSupportedDevice(0x319D, 0x0033);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, 2u);
    EXPECT_EQ(FindSupportedDevice(0x319D, 0x0034), nullptr);
    EXPECT_STREQ(DeviceBackgroundSkin(2), "image_pro_bg");
    // A kind other than 2 is tested with 0, the value an identity holds before any card was found.
    EXPECT_STREQ(DeviceBackgroundSkin(0), "image_bg_bg_png");
}

// The assertion leaves only this helper, not the calling test, which runs on after a failure.
void Plug(const QString& dir) {
    QFile file(CVirtualCard::PresentFile(dir));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
void Unplug(const QString& dir) {
    // Fails if the file is not there, so a card has to be plugged in before it can be unplugged.
    ASSERT_TRUE(QFile::remove(CVirtualCard::PresentFile(dir)));
}

// The ids are filled in even when withIds is false, and only the flag says that they do not count.
// Code that ignored the flag would therefore accept changes that a test expects to be judged by
// name.
DeviceChange Change(uint32_t event, const QString& name, bool withIds = true,
                    uint16_t product = 0x0033) {
    DeviceChange change;
    change.event = event;
    change.name = name;
    change.hasIds = withIds;
    change.vendorId = 0x319D;
    change.productId = product;
    return change;
}

// Two virtual cards; the second one's folder name is an interface name of the other platform.
class Presence : public ::testing::Test {
protected:
    void SetUp() override {
        first = root.path() + QStringLiteral("/card-a");
        second = root.path() + QStringLiteral("/HID#VID_319D&PID_0033#card-b");
        // The order of the two folders is the order in which the bus offers the cards. Neither is
        // plugged yet.
        builder = std::make_unique<CHidDeviceBuilder>(
            std::make_unique<CVirtualCardBus>(QStringList{first, second}));
        ASSERT_TRUE(builder->Init(&protocol));
        presence = std::make_unique<CDevicePresence>(*builder, identity);
        presence->SetSkinHook(
            [this](uint32_t kind) { skins.push_back(DeviceBackgroundSkin(kind)); });
        // Records the requested pause and returns at once, so the tests check its length without
        // waiting for it.
        presence->SetPause([this](int ms) { pauses.push_back(ms); });
    }
    void TearDown() override {
        // Goes first because it refers to the builder. Doing this here also ends it while the
        // vectors that its hooks write to still exist: they are declared after it and would be
        // destroyed before it.
        presence.reset();
        builder.reset();
    }
    bool Connected() { return builder->Manager()->IsConnected(); }

    QTemporaryDir root;
    QString first, second;
    CParameterController protocol;
    DeviceIdentity identity;
    std::unique_ptr<CHidDeviceBuilder> builder;
    std::unique_ptr<CDevicePresence> presence;
    std::vector<std::string> skins;
    std::vector<int> pauses;
};

TEST_F(Presence, NoCardAtStartUpIsNoFailure) {
    EXPECT_FALSE(presence->ConnectFirstPresent());
    EXPECT_FALSE(Connected());
    EXPECT_EQ(identity.kind, 0u);
}

TEST_F(Presence, StartUpConnectsTheFirstCardAndRemovalsFollowIt) {
    Plug(first);
    Plug(second);
    EXPECT_TRUE(presence->ConnectFirstPresent());
    EXPECT_TRUE(Connected());
    EXPECT_EQ(builder->CurrentPath(), first);
    EXPECT_EQ(identity.kind, 2u);
    EXPECT_EQ(identity.vendorId, 0x319Du);

    // The other card goes: nothing changes.
    Unplug(second);
    // The name differs from the current path, so there is no disconnect and no pause.
    presence->OnDeviceChange(Change(DeviceChange::kRemoveComplete, second, false));
    EXPECT_EQ(builder->CurrentPath(), first);
    EXPECT_TRUE(pauses.empty());

    // The connected card goes (named in other letter case): disconnect, pause, find the other.
    Plug(second);
    Unplug(first);
    // Paths are compared without regard to letter case.
    presence->OnDeviceChange(Change(DeviceChange::kRemoveComplete, first.toUpper(), false));
    // Exactly one pause of 500 ms comes between the disconnect and the search for another card.
    EXPECT_EQ(pauses, std::vector<int>{500});
    EXPECT_TRUE(Connected());
    EXPECT_EQ(builder->CurrentPath(), second);
    // One entry after two connections: connecting at start-up does not call the skin hook, moving
    // to another card does.
    EXPECT_EQ(skins, std::vector<std::string>{"image_pro_bg"});

    // The last card goes: disconnected, the kind stays.
    Unplug(second);
    presence->OnDeviceChange(Change(DeviceChange::kRemoveComplete, second, false));
    EXPECT_FALSE(Connected());
    // The kind of the last card is kept after it has gone, and the hook is not called again.
    EXPECT_EQ(identity.kind, 2u);
    EXPECT_EQ(skins.size(), 1u);
}

TEST_F(Presence, ArrivalsConnectOnlyWhileDisconnectedAndOnlySupportedCards) {
    Plug(first);
    Plug(second);
    // The ids stored in this change are those of a supported card, but it is flagged as having
    // none, so only the name decides, and its marker fails to parse.
    const QString lowerCaseName = root.path() + QStringLiteral("/hid#vid_319d&pid_0033#x");
    // Ignored: lower-case marker, other product, other device type.
    presence->OnDeviceChange(Change(DeviceChange::kArrival, lowerCaseName, false));
    presence->OnDeviceChange(Change(DeviceChange::kArrival, first, true, 0x0034));
    DeviceChange otherType = Change(DeviceChange::kArrival, first);
    // Everything else about this change would be accepted, so the device type alone makes it
    // ignored.
    otherType.deviceType = 3;
    presence->OnDeviceChange(otherType);
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(skins.empty());

    // The ids come from the name when the notification has none.
    presence->OnDeviceChange(Change(DeviceChange::kArrival, second, false));
    EXPECT_TRUE(Connected());
    EXPECT_EQ(builder->CurrentPath(), second);
    EXPECT_EQ(identity.kind, 2u);
    EXPECT_EQ(skins, std::vector<std::string>{"image_pro_bg"});

    // While connected, another arrival changes nothing.
    presence->OnDeviceChange(Change(DeviceChange::kArrival, first));
    // The first card is plugged and supported, and still the working connection is kept.
    EXPECT_EQ(builder->CurrentPath(), second);
}

TEST_F(Presence, AnArrivalThatCannotConnectLeavesTheManagerDisconnected) {
    Plug(first);
    QFile faults(CVirtualCard::FaultsFile(first));
    ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
    // Written before the arrival is reported, since the connection attempt is what runs into it:
    // the card opens but has the wrong output length.
    faults.write("output_length 64\n");
    faults.close();
    presence->OnDeviceChange(Change(DeviceChange::kArrival, first));
    EXPECT_FALSE(Connected());
    // The path is cleared too, so a refused card is not taken for the current one later.
    EXPECT_TRUE(builder->CurrentPath().isEmpty());
}

// The card is unplugged while the download worker sends blocks: the UI thread's removal handling
// fails the download, reconnects to the other card and replaces the transport, all without the
// worker ever using the transport it loses.
TEST_F(Presence, RemovalDuringADownloadFailsItAndMovesToTheOtherCard) {
    Plug(first);
    Plug(second);
    QFile faults(CVirtualCard::FaultsFile(first));
    ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
    // 3200 bytes in 100 blocks are 32 bytes each. At 20 ms a block the download takes at least 2
    // seconds, which leaves time to pull the card in the middle.
    faults.write("latency_ms 20\n");
    faults.close();
    ASSERT_TRUE(presence->ConnectFirstPresent());
    ASSERT_EQ(builder->CurrentPath(), first);

    // Messages arrive on the worker's thread, hence the event and the atomic. A result of -1 means
    // that none has come yet.
    struct Receiver final : ITransferReceiver {
        void PostTransferMessage(unsigned message, uint64_t wParam, int64_t) override {
            if (message == UM_SENDDATA_PROGRESS) {
                progressing.Set();
            } else if (message == UM_SENDDATA_RESULT) {
                result = static_cast<int>(wParam);
            }
        }
        VqEvent progressing{VqEvent::Mode::ManualReset, false};
        std::atomic<int> result{-1};
    } receiver;
    // The task only points into this buffer, so it must stay alive until the worker has been
    // joined.
    const QByteArray audio(3200, 'x');  // 100 blocks of 20 ms
    TransferTask task;
    task.key = 1;
    task.data = reinterpret_cast<const uint8_t*>(audio.constData());
    task.length = static_cast<uint32_t>(audio.size());
    task.window = &receiver;
    ASSERT_TRUE(StartTransfer(*builder->Manager(), task));
    // The first progress message shows that blocks are flowing, so the removal hits a running
    // download and not its start.
    ASSERT_TRUE(receiver.progressing.Wait(30000));

    Unplug(first);
    // Runs on this thread, which plays the UI thread, and returns with the other card already
    // connected.
    presence->OnDeviceChange(Change(DeviceChange::kRemoveComplete, first, false));
    // The result is read only after the join, when the worker can send no more messages.
    task.thread.join();
    EXPECT_EQ(receiver.result, 1);
    EXPECT_EQ(builder->CurrentPath(), second);
    EXPECT_TRUE(Connected());
    // A download that was broken off leaves no key file behind on the card.
    EXPECT_FALSE(QFile::exists(CVirtualCard::KeyFile(first, 1)));
}

// Waits (bounded, as a guard against a hang) until the monitor's descriptor is readable.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // Exactly 1 means that the descriptor is ready; a timeout gives 0 and an error -1, and both
    // count as not readable.
    return ::poll(&p, 1, 10000) == 1;
}

TEST_F(Presence, EveryPathFoundIsTriedAtStartUp) {
    Plug(first);
    Plug(second);
    // The first card found refuses the connection (a report the program does not speak).
    QFile faults(CVirtualCard::FaultsFile(first));
    ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
    faults.write("output_length 64\n");
    faults.close();
    // A refused connection moves the search on to the next path, so one unusable card does not
    // hide a good one.
    EXPECT_TRUE(presence->ConnectFirstPresent());
    EXPECT_TRUE(Connected());
    EXPECT_EQ(builder->CurrentPath(), second);
}

TEST_F(Presence, WithoutAMonitorTheBusIsAskedAndUnplugAndPlugAreFollowed) {
    Plug(first);
    ASSERT_TRUE(presence->ConnectFirstPresent());
    std::vector<DeviceChange> seen;
    // Must be created after the first card was plugged in: it takes what it finds then as its
    // starting point and reports only differences from it.
    CPresencePoller poller(builder->Bus(), [&](const DeviceChange& change) {
        // Recorded before it is handed on, so the test sees the change whatever the presence code
        // makes of it.
        seen.push_back(change);
        presence->OnDeviceChange(change);
    });
    poller.Poll();
    EXPECT_TRUE(seen.empty()) << "what was there at the start is no change";

    Unplug(first);
    poller.Poll();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, DeviceChange::kRemoveComplete);
    EXPECT_EQ(seen[0].name, first);
    EXPECT_FALSE(Connected()) << "the card pulled out does not stay connected";

    Plug(second);
    poller.Poll();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, DeviceChange::kArrival);
    // The poller supplies the ids itself. The name is a plain path on the bus, so the handler need
    // not read them from it.
    EXPECT_TRUE(seen[1].hasIds);
    EXPECT_EQ(seen[1].vendorId, 0x319D);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(builder->CurrentPath(), second);
    poller.Poll();
    // A poll without a change in between reports nothing, so the same card is not announced twice.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(VirtualCardPresence, CreatingAndDeletingThePresentFileArePlugAndUnplug) {
    QTemporaryDir root;
    const QString dir = root.path() + QStringLiteral("/card");
    CVirtualCardBus bus({dir});
    // The bus creates missing card folders itself, so there is a place to put the present file.
    EXPECT_TRUE(QDir(dir).exists());
    const auto monitor = bus.CreatePresenceMonitor();
    ASSERT_NE(monitor, nullptr);

    Plug(dir);
    // The change comes in from the file system, so the test waits for the descriptor before it
    // reads.
    ASSERT_TRUE(Readable(monitor->Fd()));
    auto changes = monitor->ReadChanges();
    // Creating, opening and closing the file must add up to one arrival.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].event, DeviceChange::kArrival);
    EXPECT_EQ(changes[0].name, dir);
    EXPECT_TRUE(changes[0].hasIds);
    EXPECT_EQ(changes[0].productId, 0x0033);

    QFile(CVirtualCard::TrafficFile(dir)).open(QIODevice::WriteOnly);  // other files: no change
    Unplug(dir);
    ASSERT_TRUE(Readable(monitor->Fd()));
    changes = monitor->ReadChanges();
    // The traffic file created just before is not reported, which leaves the removal as the only
    // change.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].event, DeviceChange::kRemoveComplete);
    // Each change is handed out once, and reading with nothing waiting returns an empty list.
    EXPECT_TRUE(monitor->ReadChanges().empty());
}

TEST(PresenceNotifier, DeliversChangesOnTheEventLoop) {
    // QCoreApplication keeps references to argc and argv, so both have to live as long as the
    // application object.
    int argc = 1;
    char name[] = "presence-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    CVirtualCardBus bus({root.path()});
    std::vector<DeviceChange> seen;
    // Needs the application to exist already, because the changes are delivered through its event
    // loop. Declared later, it is also destroyed earlier.
    CPresenceNotifier notifier(bus.CreatePresenceMonitor(),
                               [&](const DeviceChange& change) { seen.push_back(change); });
    ASSERT_TRUE(notifier.IsWatching());
    Plug(root.path());
    QElapsedTimer guard;
    guard.start();
    // Ends with the first change delivered; the 10 seconds only keep a failure from hanging the
    // run.
    while (seen.empty() && guard.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, DeviceChange::kArrival);
}

}  // namespace
}  // namespace qv7
