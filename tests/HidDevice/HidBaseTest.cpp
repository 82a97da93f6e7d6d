// The hidraw transport, run over a FIFO that stands in for the device node (the descriptor
// source is the one thing replaced), and the selection of enumerated nodes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DeviceTestSupport.h"
#include "HidDevice/Device/HidBase.h"

namespace qv7 {
namespace {

// A descriptor with `in` input and `out` output bytes (report size 8), optionally with report id 1.
std::vector<uint8_t> Descriptor(uint8_t in, uint8_t out, bool numbered = false) {
    std::vector<uint8_t> d = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
    if (numbered) {
        d.insert(d.end(), {0x85, 0x01});
    }
    d.insert(d.end(), {0x75, 0x08});
    // A count of 0 leaves the whole item out, so the descriptor then declares no report in that
    // direction.
    if (in) {
        d.insert(d.end(), {0x95, in, 0x81, 0x02});
    }
    if (out) {
        d.insert(d.end(), {0x95, out, 0x91, 0x02});
    }
    d.push_back(0xC0);
    return d;
}

// The FIFO is one queue shared by both directions: bytes the transport writes wait in the same
// place as bytes the test writes for it to read. A test therefore drains what was sent before it
// relies on the content again.
class FifoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path() + QStringLiteral("/hidraw");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The test's own end: also keeps the FIFO open for readers and writers.
        peer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(peer, 0);
    }
    void TearDown() override { ::close(peer); }

    // The bytes are captured by value, so the device can ask for them after the argument is gone.
    // The object is built directly in the caller's variable, so CHidBase needs no copy or move.
    CHidBase Make(std::vector<uint8_t> descriptor) {
        return CHidBase(path, [descriptor](int, std::vector<uint8_t>* out) {
            *out = descriptor;
            return true;
        });
    }
    // What is waiting in the FIFO (what the transport wrote).
    std::vector<uint8_t> Drain() {
        // Much larger than one 41-byte report. A FIFO keeps no message borders, so a second report
        // would come out in the same read and show up in the size.
        uint8_t buffer[512];
        // The peer is non-blocking, so an empty FIFO makes read fail at once and the result is an
        // empty vector.
        const ssize_t n = ::read(peer, buffer, sizeof buffer);
        return n > 0 ? std::vector<uint8_t>(buffer, buffer + n) : std::vector<uint8_t>{};
    }

    QTemporaryDir dir;
    QString path;
    int peer = -1;
};

TEST_F(FifoDevice, OpensWithTheDescriptorsLengthsWithoutTheReportId) {
    CHidBase hid = Make(Descriptor(40, 40));
    ASSERT_TRUE(hid.OpenDevice());
    EXPECT_TRUE(hid.IsOpen());
    EXPECT_EQ(hid.GetInputLength(), 40);
    EXPECT_EQ(hid.GetOutputLength(), 40);
    hid.CloseDevice();
    EXPECT_FALSE(hid.IsOpen());
    // The lengths belong to the open device; closing resets them.
    EXPECT_EQ(hid.GetOutputLength(), 0);
}

// The upper limit counts the id byte in front of the report: 127 + 1 = 128 is accepted, while 128
// + 1 = 129 is refused. A direction with no report at all is refused too, and each direction is
// tested alone with 40 bytes in the other.
TEST_F(FifoDevice, RefusesReportLengthsOutside1To128) {
    const std::vector<uint8_t> descriptors[] = {Descriptor(0, 40), Descriptor(40, 0),
                                                Descriptor(40, 128), Descriptor(128, 40)};
    for (const auto& descriptor : descriptors) {
        // Created anew for each descriptor, so every refusal has to log its own line and counts do
        // not add up across cases.
        test::LogCapture log;
        CHidBase hid = Make(descriptor);
        EXPECT_FALSE(hid.OpenDevice());
        EXPECT_FALSE(hid.IsOpen());
        EXPECT_EQ(log.Count("invalide device report byte length. CHidBase::OpenDevice "
                            "HidDevice/Device/HidBase:"),
                  1);
    }
    CHidBase largest = Make(Descriptor(127, 127));
    EXPECT_TRUE(largest.OpenDevice());
}

TEST_F(FifoDevice, OpenFailsCleanlyWithoutNodeOrDescriptor) {
    CHidBase missing(dir.path() + QStringLiteral("/nothing"));
    EXPECT_FALSE(missing.OpenDevice());
    // Starts after the missing node was tried, so the one line counted belongs to the descriptor
    // source that reports failure.
    test::LogCapture log;
    CHidBase noDescriptor(path, [](int, std::vector<uint8_t>*) { return false; });
    EXPECT_FALSE(noDescriptor.OpenDevice());
    EXPECT_EQ(log.Count("report descriptor"), 1);
    CHidBase malformed = Make({0xA1, 0x01});
    EXPECT_FALSE(malformed.OpenDevice());
    EXPECT_FALSE(malformed.IsOpen());
}

TEST_F(FifoDevice, WriteSendsReportIdZeroThenTheReport) {
    CHidBase hid = Make(Descriptor(40, 40));
    ASSERT_TRUE(hid.OpenDevice());
    // One byte longer than a report, so the refused call with length 41 still names memory that
    // exists.
    uint8_t report[41];
    for (int i = 0; i < 41; ++i) {
        // The values run from 0xA0 to 0xC8, all different and none zero, so a shifted byte or a
        // stray id shows up in the comparison.
        report[i] = static_cast<uint8_t>(0xA0 + i);
    }
    ASSERT_TRUE(hid.Write(report, 40));
    const std::vector<uint8_t> sent = Drain();
    ASSERT_EQ(sent.size(), 41u);
    EXPECT_EQ(sent[0], 0x00);
    EXPECT_EQ(std::memcmp(sent.data() + 1, report, 40), 0);

    test::LogCapture log;
    // The three refusals are a length above the output length of 40, a null pointer and a length
    // of 0. Each logs one line, and nothing may reach the device.
    EXPECT_FALSE(hid.Write(report, 41));
    EXPECT_FALSE(hid.Write(nullptr, 40));
    EXPECT_FALSE(hid.Write(report, 0));
    EXPECT_EQ(log.Count("invalide parameter. CHidBase::Write"), 3);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(FifoDevice, ShortReportsAreZeroFilledToTheOutputLength) {
    CHidBase hid = Make(Descriptor(40, 40));
    ASSERT_TRUE(hid.OpenDevice());
    const uint8_t report[2] = {0x32, 0x01};
    ASSERT_TRUE(hid.Write(report, 2));
    // 41 bytes: the id 0, the two bytes given and 38 zeros. The device always gets a full report.
    std::vector<uint8_t> expected(41, 0);
    expected[1] = 0x32;
    expected[2] = 0x01;
    EXPECT_EQ(Drain(), expected);
}

// The same 40 bytes must come out whether or not the device numbers its reports. An unnumbered
// report arrives as 40 bytes, a numbered one as 41 with the id in front.
TEST_F(FifoDevice, ReadHandsOutTheReportAfterItsIdByte) {
    for (const bool numbered : {false, true}) {
        CHidBase hid = Make(Descriptor(40, 40, numbered));
        ASSERT_TRUE(hid.OpenDevice());
        std::vector<uint8_t> incoming;
        if (numbered) {
            incoming.push_back(0x01);  // hidraw keeps the id of numbered reports
        }
        for (int i = 0; i < 40; ++i) {
            incoming.push_back(static_cast<uint8_t>(i + 1));
        }
        ASSERT_EQ(::write(peer, incoming.data(), incoming.size()),
                  static_cast<ssize_t>(incoming.size()));
        const uint8_t* report = nullptr;
        ASSERT_TRUE(hid.Read(&report, 5000)) << numbered;
        for (int i = 0; i < 40; ++i) {
            // Had the id 0x01 been left in, report[1] would be 1 and not 2, so the rising values
            // catch an offset of one.
            EXPECT_EQ(report[i], i + 1) << numbered;
        }
        hid.CloseDevice();
    }
}

TEST_F(FifoDevice, ReadTimesOutAndAbortReadWakesItWithZeros) {
    CHidBase hid = Make(Descriptor(40, 40));
    ASSERT_TRUE(hid.OpenDevice());
    const uint8_t* report = nullptr;
    EXPECT_FALSE(hid.Read(&report, 10));

    bool woken = false;
    // The wait has no time limit, so only the abort can end this read.
    std::thread reader([&] { woken = hid.Read(&report, -1); });
    // Nothing makes sure that the reader is already waiting. An abort that comes first has to be
    // remembered for the next read, or the join below would hang.
    hid.AbortRead();
    reader.join();
    // An aborted read counts as a success and hands out a report of zeros, so a caller cannot tell
    // it from a real one by the return value.
    EXPECT_TRUE(woken);
    ASSERT_NE(report, nullptr);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(report[i], 0);
    }
}

TEST_F(FifoDevice, SecondOpenFailsAndLeavesTheFirstIntact) {
    CHidBase hid = Make(Descriptor(40, 40));
    ASSERT_TRUE(hid.OpenDevice());
    test::LogCapture log;
    // The refusal must leave the open handle and its lengths alone; the write below proves this
    // with a full report of 1 + 40 bytes.
    EXPECT_FALSE(hid.OpenDevice());
    EXPECT_EQ(log.Count("One device is already opened."), 1);
    EXPECT_TRUE(hid.IsOpen());
    const uint8_t report[40] = {0x32};
    EXPECT_TRUE(hid.Write(report, 40));
    EXPECT_EQ(Drain().size(), 41u);
}

TEST_F(FifoDevice, ClosedDeviceRefusesWritesAndReads) {
    // Never opened, so both calls meet a device without a node behind it. Each logs its own
    // message once.
    CHidBase hid = Make(Descriptor(40, 40));
    test::LogCapture log;
    const uint8_t report[40] = {};
    const uint8_t* out = nullptr;
    EXPECT_FALSE(hid.Write(report, 40));
    EXPECT_FALSE(hid.Read(&out, 0));
    EXPECT_EQ(log.Count("invalide parameter."), 1);
    EXPECT_EQ(log.Count("Please OpenDevice before Read."), 1);
}

// Twelve nodes match and can be opened, so the count is 12, but the list stops at ten, hidraw0 to
// hidraw9 in their given order. The return value can thus be larger than the list.
TEST(EnumDevices, CountsEveryMatchingOpenableNodeAndKeepsTen) {
    std::vector<HidrawNode> nodes;
    for (int i = 0; i < 12; ++i) {
        nodes.push_back({QStringLiteral("/dev/hidraw%1").arg(i), 0x319D, 0x0033});
    }
    nodes.insert(nodes.begin() + 3, {QStringLiteral("/dev/hidraw-keyboard"), 0x046D, 0xC31C});
    nodes.insert(nodes.begin() + 5, {QStringLiteral("/dev/hidraw-other-card"), 0x319D, 0x0034});
    // Has the right ids but cannot be opened, so it must not be counted; otherwise the result
    // would be 13.
    nodes.push_back({QStringLiteral("/dev/hidraw-locked"), 0x319D, 0x0033});
    auto canOpen = [](const QString& path) { return !path.endsWith(QLatin1String("locked")); };

    // The old entry proves that the list is emptied first and not appended to.
    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(SelectDevicePaths(nodes, 0x319D, 0x0033, &list, canOpen), 12);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("/dev/hidraw0"));
    EXPECT_EQ(list.last(), QStringLiteral("/dev/hidraw9"));
    // The list is optional: with null the nodes are only counted.
    EXPECT_EQ(SelectDevicePaths(nodes, 0x319D, 0x0033, nullptr, canOpen), 12);
    EXPECT_EQ(SelectDevicePaths(nodes, 0x319D, 0x0099, &list, canOpen), 0);
    EXPECT_TRUE(list.isEmpty());
}

// Both ids are hexadecimal in either letter case and must fit 16 bits, so 0001319D is refused and
// not cut down to 319D. Missing parts and trailing characters are refused as well.
TEST(ParseHidId, ReadsUdevsBusVendorProduct) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t vendor, product;
    } cases[] = {
        {"0003:0000319D:00000033", true, 0x319D, 0x0033},
        {"0003:0000046d:0000c31c", true, 0x046D, 0xC31C},
        {"0003:0001319D:00000033", false, 0, 0},  // beyond 16 bits
        {"0003:0000319D", false, 0, 0},
        {"0003:0000319D:00000033x", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint16_t vendor = 0, product = 0;
        EXPECT_EQ(ParseHidId(c.text, &vendor, &product), c.ok) << c.text;
        // After a refusal the outputs are not looked at, so callers should not rely on their
        // content then.
        if (c.ok) {
            EXPECT_EQ(vendor, c.vendor) << c.text;
            EXPECT_EQ(product, c.product) << c.text;
        }
    }
    // Null text is refused before anything is read or stored, so the null outputs do no harm.
    EXPECT_FALSE(ParseHidId(nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace qv7
