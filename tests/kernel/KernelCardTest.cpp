// The device link's Linux glue against the card on a real kernel: libudev's list of hidraw nodes,
// the HID device's ids, the report descriptor from HIDIOCGRDESC, the udev monitor's events, a
// node that vanishes during a download. Runs in the kernel lane's guest (tests/kernel/lane.sh)
// as root, with systemd-udevd running, and qv7-kernel-card beside this program; each case is
// run once per transport: uhid (no USB parent) and a USB gadget (a real USB parent).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include "HidDevice/Device/HidBase.h"
#include "HidDevice/Device/HidrawBus.h"
#include "HidDevice/Device/ReportDescriptor.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DevicePresence.h"
#include "HidDevice/HidDeviceBuilder.h"
#include "HidDevice/PresenceNotifier.h"
#include "HidDevice/Protocol.h"
#include "HidDevice/Transfer.h"
#include "HidDevice/VirtualCard/CardModel.h"
#include "KernelCardSupport.h"

namespace qv7 {
namespace {

// Whether the hidraw node has a USB device among its parents (a gadget card does, uhid does not).
bool HasUsbParent(const QString& node) {
    udev* context = udev_new();
    struct stat info{};
    bool found = false;
    if (context && ::stat(QFile::encodeName(node).constData(), &info) == 0) {
        if (udev_device* device = udev_device_new_from_devnum(context, 'c', info.st_rdev)) {
            found = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
            udev_device_unref(device);
        }
    }
    udev_unref(context);
    return found;
}

QByteArray Audio(int length) {
    QByteArray audio(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        audio[i] = static_cast<char>((i * 7 + i / 300) & 0xFF);
    }
    return audio;
}

class NoMessages final : public ITransferReceiver {
public:
    void PostTransferMessage(unsigned, uint64_t, int64_t) override {}
};

// One download on a worker thread, as the load dialog runs it; 0 when it succeeded. A download
// that does not end within the wait counts as a hang (the worker is then left to the process).
int Download(ICommDeviceMgmt& manager, const QByteArray& audio, int key) {
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> done = result->get_future();
    std::thread([&manager, audio, key, result] {
        NoMessages messages;
        TransferTask task;
        task.key = static_cast<uint16_t>(key);
        task.data = reinterpret_cast<const uint8_t*>(audio.constData());
        task.length = static_cast<uint32_t>(audio.size());
        task.window = &messages;
        result->set_value(static_cast<int>(TransferThreadProc(manager, task)));
    }).detach();
    if (!WaitFor([&done] {
            return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        })) {
        ADD_FAILURE() << "the download did not end (it hangs)";
        return -1;
    }
    return done.get();
}

class Kernel : public ::testing::TestWithParam<const char*> {
protected:
    QString Transport() const { return QString::fromLatin1(GetParam()); }
    bool IsGadget() const { return Transport() == QLatin1String("gadget"); }
};

TEST_P(Kernel, EnumerationFindsTheCardByItsHidDeviceAndReadsItsReportSizes) {
    // uhid also carries a keyboard beside the card; the gadget is the card alone.
    KernelCard card(Transport(), IsGadget() ? QStringList{} : QStringList{"--keyboard"});
    ASSERT_TRUE(card.Start());
    const std::vector<HidrawNode> nodes = NodesOf(0x319D, 0x0033);
    ASSERT_EQ(nodes.size(), 1u);
    const QString path = nodes[0].path;
    EXPECT_TRUE(path.startsWith(QStringLiteral("/dev/hidraw"))) << path.toStdString();
    EXPECT_EQ(HasUsbParent(path), IsGadget());
    if (!IsGadget()) {
        // The keyboard was created first, but udev may still be working through its events.
        EXPECT_TRUE(WaitFor([] { return NodesOf(0x046D, 0xC31C).size() == 1u; }))
            << "the keyboard is not listed";
    }

    CHidrawBus bus;
    QStringList paths;
    EXPECT_EQ(bus.EnumDevices(&paths, 0x319D, 0x0033), 1);
    EXPECT_EQ(paths, QStringList{path});
    const std::vector<FoundDevice> described = bus.DescribeDevices(0x319D, 0x0033);
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].path, path);
    EXPECT_TRUE(described[0].canOpen) << described[0].problem.toStdString();
    EXPECT_EQ(described[0].inputLength, 40);
    EXPECT_EQ(described[0].outputLength, 40);

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> descriptor;
    EXPECT_TRUE(ReadHidrawDescriptor(fd, &descriptor));
    ::close(fd);
    ReportLengths lengths;
    std::string problem;
    ASSERT_TRUE(ParseReportDescriptor(descriptor.data(), descriptor.size(), &lengths, &problem))
        << problem;
    EXPECT_EQ(lengths.input, 41);
    EXPECT_EQ(lengths.output, 41);
    EXPECT_FALSE(lengths.numbered);
}

TEST_P(Kernel, ACardPresentAtStartIsConnectedWithoutAnEvent) {
    KernelCard card(Transport());
    ASSERT_TRUE(card.Start());
    Link link(false);
    EXPECT_TRUE(link.presence->ConnectFirstPresent());
    ASSERT_TRUE(link.Connected());
    EXPECT_EQ(link.builder.CurrentPath(), NodesOf(0x319D, 0x0033).at(0).path);
    EXPECT_EQ(link.identity.kind, kDeviceKindQv7);
    EXPECT_TRUE(SendRemoteSwitch(*link.builder.Manager(), true));
}

TEST_P(Kernel, HotPlugArrivalsAndRemovalsReachThePresenceHandler) {
    Link link;
    EXPECT_FALSE(link.presence->ConnectFirstPresent());
    KernelCard card(Transport());
    ASSERT_TRUE(card.Start());
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the arrival did not connect";
    EXPECT_EQ(link.builder.CurrentPath(), NodesOf(0x319D, 0x0033).at(0).path);
    EXPECT_EQ(link.skins, std::vector<uint32_t>{kDeviceKindQv7});
    EXPECT_TRUE(SendRemoteSwitch(*link.builder.Manager(), true));

    card.Unplug();
    ASSERT_TRUE(WaitFor([&] { return !link.Connected(); })) << "the removal did not disconnect";
    card.Plug();
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the second arrival did not connect";
    EXPECT_TRUE(SendRemoteSwitch(*link.builder.Manager(), false));
    EXPECT_EQ(link.identity.kind, kDeviceKindQv7);
}

bool Udevadm(const QStringList& arguments) {
    QProcess udevadm;
    udevadm.start(QStringLiteral("udevadm"), arguments);
    return udevadm.waitForFinished(kWaitMs) && udevadm.exitStatus() == QProcess::NormalExit &&
           udevadm.exitCode() == 0;
}

// What happens when the package's rule is applied to a card the program could not open before:
// udev's change event of the node is taken as an arrival.
TEST_P(Kernel, RulesAppliedAgainToAnUnconnectedCardConnectIt) {
    KernelCard card(Transport());
    ASSERT_TRUE(card.Start());
    // The card's arrival is over before the program follows udev: it is there, not connected.
    ASSERT_TRUE(Udevadm({QStringLiteral("settle")}));
    Link link;
    QCoreApplication::processEvents();
    ASSERT_FALSE(link.Connected()) << "an arrival came after all";
    ASSERT_TRUE(Udevadm({QStringLiteral("trigger"), QStringLiteral("--action=change"),
                         QStringLiteral("--subsystem-match=hidraw")}));
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the change event did not connect";
    EXPECT_EQ(link.builder.CurrentPath(), NodesOf(0x319D, 0x0033).at(0).path);
}

TEST_P(Kernel, ACardWithTwoHidInterfacesIsReachedThroughItsOwn) {
    KernelCard card(Transport(), {QStringLiteral("--second-interface")});
    ASSERT_TRUE(card.Start(2));
    {
        Link link(false);
        EXPECT_TRUE(link.presence->ConnectFirstPresent());
        ASSERT_TRUE(link.Connected());
        ASSERT_EQ(link.builder.FoundPaths().size(), 2);
        // The other interface is listed first: the connection went past it to the card's own.
        EXPECT_EQ(link.builder.CurrentPath(), link.builder.FoundPaths()[1]);
        EXPECT_TRUE(SendRemoteSwitch(*link.builder.Manager(), true));
    }
    Link link;
    card.Unplug();
    ASSERT_TRUE(WaitFor([] { return NodesOf(0x319D, 0x0033).empty(); }));
    card.Plug();
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); }))
        << "neither arrival of the two interfaces connected";
    EXPECT_TRUE(SendRemoteSwitch(*link.builder.Manager(), true));
}

TEST_P(Kernel, UnplugDuringADownloadFailsItAndTheNextPlugInLoads) {
    KernelCard card(Transport());
    card.SetFaults("remove_after_blocks 40\n");
    Link link;
    ASSERT_TRUE(card.Start());
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); }));
    const QByteArray audio = Audio(12000);
    EXPECT_NE(Download(*link.builder.Manager(), audio, 2), 0);
    EXPECT_FALSE(card.HasStoredKey(2)) << "a download cut short was stored";
    ASSERT_TRUE(WaitFor([&] { return !link.Connected(); })) << "the removal did not disconnect";

    card.SetFaults("");
    card.Plug();
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the card plugged in again is not connected";
    EXPECT_EQ(Download(*link.builder.Manager(), audio, 2), 0);
    EXPECT_EQ(card.StoredKey(2), audio);
}

INSTANTIATE_TEST_SUITE_P(Transports, Kernel, ::testing::Values("uhid", "gadget"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
