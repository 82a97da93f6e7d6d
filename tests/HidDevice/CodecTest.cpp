// The checksum table and the reply check of the report codec.
#include <gtest/gtest.h>

#include <cstring>

#include "DeviceTestSupport.h"
#include "HidDevice/Checksum.h"
#include "HidDevice/Protocol.h"

namespace qv7 {
namespace {

// Pins the report codec at three levels: the checksum table, the checksum over a buffer, and the
// acceptance of a reply. StartReply builds a sealed 40-byte reply that the CheckReply tests alter
// and, where only a later check should fail, seal again. Log lines are captured to tell which
// check refused a reply. The last test registers a recording observer to see what the protocol
// object forwards.
TEST(ChecksumTable, IsTheLinearTableOfItsEightSingleBitEntries) {
    const uint8_t bits[8] = {0x31, 0x62, 0xC4, 0x88, 0x21, 0x73, 0xE6, 0xCC};
    for (int index = 0; index < 256; ++index) {
        uint8_t expected = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (index & (1 << bit)) {
                // Each set bit of the index contributes its own entry by XOR: index 0x09 has bits
                // 0 and 3, so 0x31 ^ 0x88 = 0xB9.
                expected ^= bits[bit];
            }
        }
        EXPECT_EQ(kChecksumTable[index], expected) << "index " << index;
    }
    // A standard CRC-8 table (polynomial 0x31) has 0xB9 at 0x08; the card's has it at 0x09.
    EXPECT_EQ(kChecksumTable[0x08], 0x88);
    EXPECT_EQ(kChecksumTable[0x09], 0xB9);
}

TEST(Checksum, OfShortInputs) {
    const uint8_t zeros[39] = {};
    EXPECT_EQ(ComputeChecksum(zeros, sizeof zeros), 0xFF);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(ComputeChecksum(abc, sizeof abc), 0xB9);
}

DeviceReport StartReply(uint8_t status = 0xFF) {
    DeviceReport reply;
    reply[0] = 0x93;
    reply[3] = status;
    // Sealed last, since the checksum in byte 39 depends on the bytes set above; a caller that
    // changes one must seal again.
    CParameterController().SetChecksum(reply);
    return reply;
}

// For a refused case, a null logLine means only that exactly one line is expected, whatever its
// text.
struct ReplyCase {
    const char* name;
    DeviceReport reply;
    bool accepted;
    const char* logLine;  // the line CheckReply writes, or nullptr
};

TEST(CheckReply, TestsChecksumThenCodeThenStatus) {
    DeviceReport wrongCode = StartReply();
    wrongCode[0] = 0x95;
    // Sealed again so that the code is the only thing wrong.
    CParameterController().SetChecksum(wrongCode);
    DeviceReport wrongChecksumAndCode = wrongCode;
    // One flipped bit breaks the checksum while the code stays 0x95, so the logged line shows
    // which check ran first.
    wrongChecksumAndCode[39] ^= 0x01;
    DeviceReport payloadIgnored = StartReply();
    payloadIgnored[1] = 0x12;
    payloadIgnored[20] = 0x34;
    CParameterController().SetChecksum(payloadIgnored);

    const ReplyCase cases[] = {
        {"accepted", StartReply(), true, nullptr},
        {"bytes 1, 2 and the payload are not examined", payloadIgnored, true, nullptr},
        {"status 0x00", StartReply(0x00), false,
         "CheckReply error: reply flag 0x00 != 0xff  cmd=0x93 CProtocol::CheckReply "
         "HidDevice/Protocol:"},
        {"wrong code", wrongCode, false,
         "CheckReply error: reply cmd 0x95 != 0x93 CProtocol::CheckReply HidDevice/Protocol:"},
        {"checksum is tested first", wrongChecksumAndCode, false, nullptr},
    };
    for (const ReplyCase& c : cases) {
        // A fresh capture per case keeps the line count from including earlier cases.
        test::LogCapture log;
        EXPECT_EQ(CParameterController().CheckReply(c.reply, 0x93), c.accepted) << c.name;
        const std::vector<std::string> lines = log.Lines();
        if (c.accepted) {
            EXPECT_TRUE(lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        if (c.logLine) {
            // rfind from position 0 matches only a prefix, so the rest of the line is left open.
            EXPECT_EQ(lines[0].rfind(c.logLine, 0), 0u) << c.name << ": " << lines[0];
        }
    }
    test::LogCapture log;
    EXPECT_FALSE(CParameterController().CheckReply(wrongChecksumAndCode, 0x93));
    char expected[96];
    // The received byte comes first, then the computed one, which equals wrongCode's because the
    // other bytes are the same.
    std::snprintf(expected, sizeof expected,
                  "CheckReply error: reply crc 0x%02x != 0x%02x  cmd=0x95 ",
                  wrongChecksumAndCode[39], wrongCode[39]);
    EXPECT_EQ(log.Lines().at(0).rfind(expected, 0), 0u) << log.Lines().at(0);
}

TEST(CheckReply, ComparesOnlyTheLowByteOfTheExpectedCode) {
    // 0x193 & 0xFF is 0x93, the code StartReply carries.
    EXPECT_TRUE(CParameterController().CheckReply(StartReply(), 0x193));
}

TEST(CheckReply, AcceptedStartReplyHasChecksum0x9E) {
    EXPECT_EQ(StartReply()[39], 0x9E);
}

class RecordingObserver final : public IReportObserver {
public:
    void OnReport(const DeviceReport& report) override { reports.push_back(report); }
    void OnValue(uint32_t value) override { values.push_back(value); }
    std::vector<DeviceReport> reports;
    std::vector<uint32_t> values;
};

TEST(Protocol, PassesReportsAndValuesToTheObserverAndReportsLength40) {
    CParameterController protocol;
    DeviceReport report;
    protocol.NotifyReport(report);  // no observer: nothing happens
    RecordingObserver observer;
    protocol.SetObserver(&observer);
    report[0] = 0x32;
    protocol.NotifyReport(report);
    protocol.NotifyValue(7);
    ASSERT_EQ(observer.reports.size(), 1u);
    EXPECT_EQ(observer.reports[0][0], 0x32);
    // The braces make a list of one element, 7, not seven zeros.
    EXPECT_EQ(observer.values, std::vector<uint32_t>{7});
    EXPECT_EQ(protocol.GetReportLength(), 40);
    EXPECT_EQ(protocol.Detach(), 0);
}

}  // namespace
}  // namespace qv7
