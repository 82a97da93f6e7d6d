// Request and reply exchanges through the device manager, against the virtual card.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "CardProbe.h"
#include "DeviceTestSupport.h"
#include "HidDevice/DeviceCommands.h"

namespace qv7 {
namespace {

using test::ConnectedCard;
using test::LogCapture;
using test::TrafficWith;

// Puts the command code in byte 0 and one payload byte in byte 4. The checksum in byte 39 is left
// to the manager, so a test can see it being filled in.
DeviceReport Request(uint8_t command, uint8_t payload = 0) {
    DeviceReport request;
    request[0] = command;
    request[4] = payload;
    return request;
}

// The checksum is written into the caller's own request, which is why it can be checked after the
// call: code 0x32 with payload 0xAA gives 0x16 in byte 39. An accepted reply carries the request's
// code plus one, here 0x32 + 1 = 0x33.
TEST(DeviceManager, ExchangesOneRequestAndSetsItsChecksum) {
    ConnectedCard link;
    ASSERT_TRUE(link.connected);
    EXPECT_TRUE(link.manager.IsConnected());
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA);
    DeviceReport reply;
    ASSERT_TRUE(link.manager.SendAndReceive(request, reply, 1, 5000));
    EXPECT_EQ(request[39], 0x16);
    EXPECT_EQ(reply[0], 0x33);
    EXPECT_EQ(reply[3], 0xFF);
}

// The number of tries is also the number of writes, so 0 tries must fail without a single report
// reaching the card.
TEST(DeviceManager, ZeroTriesWriteNothing) {
    ConnectedCard link;
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 0, 100));
    EXPECT_EQ(link.card->ReportsReceived(), 0);
}

TEST(DeviceManager, WithoutAnswerEveryTryIsWrittenAndLogged) {
    VirtualCardFaults faults;
    // A fault set to 0 applies from the first request on, so none of the three tries gets a reply.
    faults.noAnswerAfter = 0;
    ConnectedCard link(faults);
    // Declared after the link, so it is destroyed first and lines logged while the link
    // disconnects do not reach it.
    LogCapture log;
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0x55), reply;
    EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 3, 100));
    const auto writes = TrafficWith(link.Dir(), "> ");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], writes[2]);  // the same request, checksum included
    // The text searched for ends at the colon after the source name, so whatever follows in the
    // line can change without breaking the count.
    EXPECT_EQ(log.Count("WaitTimeout. cmd=0x32 CDeviceManager::SendAndReceive "
                        "HidDevice/DeviceManager:"),
              3);
}

TEST(DeviceManager, RejectedRepliesAreLoggedTwiceAndTheRequestIsWrittenAgain) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop body set a different fault field for each case.
        int VirtualCardFaults::*fault;
        const char* protocolLine;
    } cases[] = {
        {"bad checksum", &VirtualCardFaults::badChecksumAfter, "CheckReply error: reply crc"},
        {"bad status", &VirtualCardFaults::badStatusAfter, "CheckReply error: reply flag 0x00"},
    };
    for (const Case& c : cases) {
        VirtualCardFaults faults;
        // Member access binds tighter than the pointer-to-member operator, so this sets the field
        // that the case names. The faults must be complete before the link is built, because its
        // constructor hands them to the card.
        faults.*c.fault = 0;
        ConnectedCard link(faults);
        LogCapture log;
        DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
        EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 2, 5000)) << c.name;
        EXPECT_EQ(TrafficWith(link.Dir(), "> ").size(), 2u) << c.name;
        const auto lines = log.Lines();
        // Two tries give two lines each: the reason for the rejection at index 0 and 2, and the
        // timeout line of the same try at 1 and 3.
        ASSERT_EQ(lines.size(), 4u) << c.name;
        for (int i : {0, 2}) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            EXPECT_EQ(lines[i].rfind(c.protocolLine, 0), 0u) << c.name << ": " << lines[i];
            EXPECT_EQ(lines[i + 1].rfind("WaitTimeout. cmd=0x32", 0), 0u) << c.name;
        }
    }
}

TEST(DeviceManager, ReportsThatAnswerNothingAreDroppedWhileTheRequestWaits) {
    VirtualCardFaults faults;
    faults.unsolicitedAfter = 0;
    ConnectedCard link(faults);
    LogCapture log;
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    // With a single try, success means that the unasked report neither used up the try nor was
    // taken for the reply.
    ASSERT_TRUE(link.manager.SendAndReceive(request, reply, 1, 5000));
    EXPECT_EQ(reply[0], 0x33);
    // Proves that the card really sent the unasked report, whose code is 0x01; without this check
    // the test would also pass if the fault did nothing.
    EXPECT_EQ(TrafficWith(link.Dir(), "< 01").size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

// The expected reply code is the command plus one in a single byte, so 0xFF + 1 wraps to 0x00. The
// card does send a report with that code, yet the request still ends as a failure.
TEST(DeviceManager, CommandFFExpectsCodeZeroAndNeverSucceeds) {
    ConnectedCard link;
    DeviceReport request = Request(0xFF), reply;
    EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 1, 100));
    EXPECT_EQ(TrafficWith(link.Dir(), "< 00").size(), 1u);  // the card did answer
}

// The link is built by hand because the probe has to sit between the manager and the card, which
// ConnectedCard does not allow for.
TEST(DeviceManager, LateReplyToTheFirstTrySatisfiesTheSecond) {
    QTemporaryDir dir;
    // The temporary QFile creates the file and closes it at the end of the statement. The empty
    // file stays behind, and its presence is what makes the card count as plugged.
    QFile(CVirtualCard::PresentFile(dir.path())).open(QIODevice::WriteOnly);
    CVirtualCard card(dir.path());
    test::CardProbe probe(card);
    probe.holdFirstWrite = true;
    CParameterController protocol;
    // Declared last so that it is destroyed first, while the protocol, the probe and the card it
    // points to still exist.
    CDeviceManager manager;
    ASSERT_TRUE(manager.Connect(&probe, &protocol));
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    EXPECT_TRUE(manager.SendAndReceive(request, reply, 2, 200));
    // The manager wrote twice but only one report got through to the card, so a single reply had
    // to satisfy the second try.
    EXPECT_EQ(probe.Writes(), 2);
    EXPECT_EQ(card.ReportsReceived(), 1);
    manager.Disconnect();
}

TEST(DeviceManager, TheObserverSeesTheRequestThenTheAcceptedReply) {
    // Declared before the link, so it outlives the protocol that holds a pointer to it.
    struct Observer final : IReportObserver {
        void OnReport(const DeviceReport& r) override { codes.push_back(r[0]); }
        void OnValue(uint32_t) override {}
        std::vector<uint8_t> codes;
    } observer;
    ConnectedCard link;
    link.protocol.SetObserver(&observer);
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    ASSERT_TRUE(link.manager.SendAndReceive(request, reply, 1, 5000));
    // Detached before the codes are compared, so no further report can be added to the list while
    // it is read.
    link.protocol.SetObserver(nullptr);
    EXPECT_EQ(observer.codes, (std::vector<uint8_t>{0x32, 0x33}));
}

TEST(DeviceManager, RefusesACardWhoseOutputReportIsNot41Bytes) {
    VirtualCardFaults faults;
    // The length is checked while connecting, so the manager refuses the card before any request
    // is written. The device must end up closed again, not left open by the failed attempt.
    faults.outputLength = 64;
    ConnectedCard link(faults);
    EXPECT_FALSE(link.connected);
    EXPECT_FALSE(link.manager.IsConnected());
    EXPECT_FALSE(link.card->IsOpen());
    // Both ways of sending must refuse when no card is connected, including after a connection
    // that was attempted and failed.
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 1, 100));
    EXPECT_FALSE(link.manager.SendNotReceive(request));
}

TEST(DeviceManager, ConnectingAnotherCardDisconnectsTheFirst) {
    ConnectedCard link;
    CVirtualCard second;
    // No Disconnect comes first: Connect itself has to close the card in use before it takes the
    // new one.
    ASSERT_TRUE(link.manager.Connect(&second, &link.protocol));
    EXPECT_FALSE(link.card->IsOpen());
    EXPECT_TRUE(second.IsOpen());
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    EXPECT_TRUE(link.manager.SendAndReceive(request, reply, 1, 5000));
    EXPECT_EQ(second.ReportsReceived(), 1);
    // Needed before the end of the test: the second card is declared after the link and so is
    // destroyed before it. Without this call the link's destructor would disconnect a manager that
    // still points to a destroyed card.
    link.manager.Disconnect();
    EXPECT_FALSE(second.IsOpen());
}

TEST(DeviceManager, SendNotReceiveWritesOnceWithChecksum) {
    ConnectedCard link;
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0x55);
    // No reply is awaited here, but the checksum is set as for a normal exchange: payload 0x55
    // gives 0xF0, where 0xAA gave 0x16.
    EXPECT_TRUE(link.manager.SendNotReceive(request));
    EXPECT_EQ(request[39], 0xF0);
    link.manager.Disconnect();
    // The traffic can still be read after the disconnect because the folder belongs to the link,
    // not to the connection.
    EXPECT_EQ(TrafficWith(link.Dir(), "> ").size(), 1u);
    EXPECT_FALSE(link.manager.SendNotReceive(request));
}

TEST(DeviceManager, ConcurrentRequestersAreServedOneAfterAnother) {
    VirtualCardFaults faults;
    // Gives each exchange some duration, so that the two threads really compete for the manager.
    faults.latencyMs = 2;
    ConnectedCard link(faults);
    auto requester = [&](uint8_t command) {
        int accepted = 0;
        for (int i = 0; i < 25; ++i) {
            // A download of nothing and a remote switch: both taken by the card at any time.
            DeviceReport request =
                command == CMD_DOWNLOAD_START ? BuildDownloadStart(1, 0) : Request(command, 0xAA);
            DeviceReport reply;
            // A reply counts only if it answers this thread's own command: 0x93 for the download
            // start 0x92, 0x33 for the remote switch 0x32. With a single try per request, one
            // reply handed to the wrong thread would show up as a count below 25.
            if (link.manager.SendAndReceive(request, reply, 1, 5000) && reply[0] == command + 1) {
                ++accepted;
            }
        }
        return accepted;
    };
    // The explicit launch policy forces a separate thread. The default policy may defer the work
    // until get(), and then the two requesters would run one after the other in any case.
    auto other = std::async(std::launch::async, requester, CMD_DOWNLOAD_START);
    EXPECT_EQ(requester(CMD_REMOTE_SWITCH), 25);
    EXPECT_EQ(other.get(), 25);
}

// The UI thread disconnects (the card was unplugged) while the download worker waits for a reply:
// the request ends at once and the device is not used after it was closed.
TEST(DeviceManager, DisconnectDuringARequestFailsItWithoutUsingTheClosedDevice) {
    QTemporaryDir dir;
    QFile(CVirtualCard::PresentFile(dir.path())).open(QIODevice::WriteOnly);
    CVirtualCard card(dir.path());
    VirtualCardFaults silent;
    // The card stays silent, so the worker is certain to be waiting for a reply until the
    // disconnect ends its request.
    silent.noAnswerAfter = 0;
    card.SetFaults(silent);
    test::CardProbe probe(card);
    CParameterController protocol;
    CDeviceManager manager;
    ASSERT_TRUE(manager.Connect(&probe, &protocol));

    LogCapture log;
    // The future is declared after the manager and its destructor waits for the worker, so even an
    // early return from a failed assertion does not destroy the manager under a running request.
    auto worker = std::async(std::launch::async, [&] {
        DeviceReport request = BuildDownloadStart(1, 1000), reply;
        return manager.SendAndReceive(request, reply, kStartTries, kStartTimeoutMs);
    });
    // Disconnecting earlier could hit the worker before its write, which would test the refusal of
    // a new request and not the cancelling of a waiting one.
    ASSERT_TRUE(probe.writeSeen.Wait(30000));
    manager.Disconnect();
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_FALSE(worker.get());
    // One write, however many tries kStartTries allows: a cancelled request is not repeated.
    EXPECT_EQ(probe.Writes(), 1);
    EXPECT_EQ(probe.CallsAfterClose(), 0);
    EXPECT_EQ(log.Count("request cancelled: the card was disconnected. cmd=0x92"), 1);
    // A request after the disconnect fails at once, without touching the device.
    DeviceReport request = BuildDownloadStart(1, 1000), reply;
    EXPECT_FALSE(manager.SendAndReceive(request, reply, kStartTries, kStartTimeoutMs));
    EXPECT_EQ(probe.CallsAfterClose(), 0);
}

TEST(DeviceManager, DestroyingAConnectedManagerDisconnectsIt) {
    CVirtualCard card;
    CParameterController protocol;
    {
        // The inner scope destroys the manager while the card and the protocol still exist; the
        // destructor alone has to close the card.
        CDeviceManager manager;
        ASSERT_TRUE(manager.Connect(&card, &protocol));
    }
    EXPECT_FALSE(card.IsOpen());
}

TEST(DeviceManager, ConnectRefusesMissingArgumentsAndUnopenableDevices) {
    CDeviceManager manager;
    CParameterController protocol;
    CVirtualCard card;
    EXPECT_FALSE(manager.Connect(nullptr, &protocol));
    EXPECT_FALSE(manager.Connect(&card, nullptr));
    QTemporaryDir dir;  // no "present" file: unplugged
    CVirtualCard unplugged(dir.path());
    EXPECT_FALSE(manager.Connect(&unplugged, &protocol));
    EXPECT_FALSE(manager.IsConnected());
}

// A transport whose Read neither returns nor can be woken (a driver that hangs): the receive
// cycle on it outlives its disconnect.
class HangingCard final : public ICommunicateDevice {
public:
    bool IsOpen() override { return open_; }
    bool OpenDevice() override { return open_ = true; }
    void CloseDevice() override { open_ = false; }
    // Claims success without sending anything, so no reply ever comes from this card.
    bool Write(const uint8_t*, int) override { return true; }
    bool Read(const uint8_t**, int) override {
        // Tells the test that the receive thread is now inside Read.
        reading.Set();
        // A local event that nothing else can reach, waited on without a time limit, so the thread
        // stays here for good.
        VqEvent never{VqEvent::Mode::ManualReset, false};
        never.Wait(-1);
        return false;
    }
    // Doing nothing is the point: the manager's attempt to wake the reader has no effect.
    void AbortRead() override {}
    // Both lengths must be the ones the manager accepts, or Connect would refuse the card before
    // any read starts.
    int GetInputLength() override { return kReportLength; }
    int GetOutputLength() override { return kReportLength; }

    // Manual reset keeps it signalled, so the test sees it even if the read began before the test
    // started to wait.
    VqEvent reading{VqEvent::Mode::ManualReset, false};

private:
    // Atomic because the transport is used from the test's thread and from the receive thread.
    std::atomic<bool> open_{false};
};

TEST(DeviceManager, TheReceiveThreadStartsAgainAfterACycleThatOutlivedItsDisconnect) {
    // Both stay for the rest of the process: the hanging cycle holds on to them.
    auto* hanging = new HangingCard;
    auto* manager = new CDeviceManager;
    CParameterController protocol;
    LogCapture log;
    ASSERT_TRUE(manager->Connect(hanging, &protocol));
    // The disconnect must find the cycle already stuck in Read; if it came earlier, the loop could
    // end normally and nothing would have to be restarted.
    ASSERT_TRUE(hanging->reading.Wait(10000));
    // Returns although the loop is still stuck: it waits up to 3000 ms, logs that and gives up.
    manager->Disconnect();
    EXPECT_EQ(log.Count("the receive loop did not stop within 3000 ms"), 1);

    CVirtualCard card;
    ASSERT_TRUE(manager->Connect(&card, &protocol));
    EXPECT_EQ(log.Count("restarting the receive thread"), 1);
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0xAA), reply;
    EXPECT_TRUE(manager->SendAndReceive(request, reply, 3, 1000))
        << "the new receive thread hands the reply over";
    // The manager is never destroyed, so this call is what releases the card and the protocol
    // before they go out of scope.
    manager->Disconnect();
}

// The virtual card behind a transport whose first reads fail (a glitch of the driver).
class FailingFirstReads final : public ICommunicateDevice {
public:
    explicit FailingFirstReads(ICommunicateDevice& card) : card_(card) {}
    bool IsOpen() override { return card_.IsOpen(); }
    bool OpenDevice() override { return card_.OpenDevice(); }
    void CloseDevice() override { card_.CloseDevice(); }
    bool Write(const uint8_t* data, int length) override { return card_.Write(data, length); }
    bool Read(const uint8_t** out, int timeoutMs) override {
        // The counter goes up first, so calls 1 and 2 fail without reaching the card and call 3 (3
        // > 2) is the first one passed on.
        return ++reads_ > 2 && card_.Read(out, timeoutMs);
    }
    void AbortRead() override { card_.AbortRead(); }
    int GetInputLength() override { return card_.GetInputLength(); }
    int GetOutputLength() override { return card_.GetOutputLength(); }

private:
    // Not owned; the wrapped card has to outlive this object.
    ICommunicateDevice& card_;
    std::atomic<int> reads_{0};
};

TEST(DeviceManager, AFailedReadDoesNotEndTheReceiveLoop) {
    CVirtualCard card;
    FailingFirstReads flaky(card);
    CParameterController protocol;
    CDeviceManager manager;
    LogCapture log;
    ASSERT_TRUE(manager.Connect(&flaky, &protocol));
    DeviceReport request = Request(CMD_REMOTE_SWITCH, 0x55), reply;
    EXPECT_TRUE(manager.SendAndReceive(request, reply, 3, 1000));
    // One line for each of the two failed reads. The count is taken before the disconnect, so it
    // covers the running loop only.
    EXPECT_EQ(log.Count("RecvThreadProc() -- read return"), 2);
    manager.Disconnect();
}

}  // namespace
}  // namespace qv7
