// The card's commands as they appear on the wire (the virtual card's traffic log), and the
// download worker's messages.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <mutex>

#include "DeviceTestSupport.h"
#include "HidDevice/DeviceCommands.h"
#include "HidDevice/LoadLock.h"
#include "HidDevice/Transfer.h"

namespace qv7 {
namespace {

using test::ConnectedCard;
using test::TrafficWith;

// Runs downloads, remote switches and load locks against a virtual card and checks them from both
// ends. Download starts a TransferTask on its worker thread and joins it; Recorder gathers the
// messages the worker posts, while TrafficWith picks lines from the card's traffic log, requests
// under "> " and answers under "< ". A new ConnectedCard has no requests in its log yet, which the
// exact counts rely on. Faults reach a card through its constructor or through its faults file.
struct Message {
    unsigned message;
    uint64_t wParam;
    int64_t lParam;
    bool operator==(const Message&) const = default;
};

// The worker posts from its own thread, so both methods take the mutex, and Messages returns a
// copy that later posts cannot change.
class Recorder final : public ITransferReceiver {
public:
    void PostTransferMessage(unsigned message, uint64_t wParam, int64_t lParam) override {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({message, wParam, lParam});
    }
    std::vector<Message> Messages() {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

QByteArray Audio(uint32_t length) {
    QByteArray audio(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (uint32_t i = 0; i < length; ++i) {
        // i * 31 alone would repeat after 256 bytes; i / 256 shifts each page by one, so byte 0 is
        // 0 and byte 256 is 1.
        audio[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
    }
    return audio;
}

// Runs one download on its own worker thread, as the load dialog does.
std::vector<Message> Download(ConnectedCard& link, uint16_t key, const QByteArray& audio) {
    // The task holds bare pointers to the recorder and the audio, so the worker must be joined
    // before either goes away.
    Recorder recorder;
    TransferTask task;
    task.key = key;
    task.data = reinterpret_cast<const uint8_t*>(audio.constData());
    task.length = static_cast<uint32_t>(audio.size());
    task.window = &recorder;
    EXPECT_TRUE(StartTransfer(link.manager, task));
    task.thread.join();
    return recorder.Messages();
}

// The checksum comes in as a literal, so the expected line does not depend on the code under test.
// Bytes beyond head stay zero.
std::string Line(const std::string& direction, std::initializer_list<uint8_t> head, uint8_t sum) {
    DeviceReport report;
    std::size_t i = 0;
    for (uint8_t b : head) {
        report[i++] = b;
    }
    report[39] = sum;
    return direction + test::Hex(report);
}

// In startHead, byte 4 is the key, bytes 5-6 the block count and bytes 7-8 the length, low byte
// first. 1000 bytes make 32 blocks (0x20, 0x00) and a length of 0x03E8 (0xE8, 0x03). 960000 is
// 0xEA600, of which only 0xA600 is sent. The block count always fits its field: 1400000 bytes need
// 43750 blocks, below 65536.
struct DownloadCase {
    const char* name;
    uint16_t key;
    uint32_t length;
    std::initializer_list<uint8_t> startHead;  // bytes 0-8 of the start request
    uint32_t total;
    int blocks;
};

TEST(Download, StartRequestBlocksProgressAndStoredKey) {
    const DownloadCase cases[] = {
        {"1000 bytes into key 1", 1, 1000, {0x92, 0, 0, 0, 0x01, 0x20, 0x00, 0xE8, 0x03}, 1000, 32},
        {"960000 bytes into key 2: the length field keeps 16 bits",
         2,
         960000,
         {0x92, 0, 0, 0, 0x02, 0x30, 0x75, 0x00, 0xA6},
         960000,
         30000},
        {"1400001 bytes are cut to 1400000",
         3,
         1400001,
         {0x92, 0, 0, 0, 0x03, 0xE6, 0xAA, 0xC0, 0x5C},
         1400000,
         43750},
        {"31 bytes: one short block", 4, 31, {0x92, 0, 0, 0, 0x04, 0x01, 0x00, 0x1F, 0x00}, 31, 1},
        {"nothing: only the start", 1, 0, {0x92, 0, 0, 0, 0x01, 0x00, 0x00, 0x00, 0x00}, 0, 0},
    };
    for (const DownloadCase& c : cases) {
        ConnectedCard link;
        ASSERT_TRUE(link.connected);
        const QByteArray audio = Audio(c.length);
        const std::vector<Message> messages = Download(link, c.key, audio);

        DeviceReport start;
        std::size_t i = 0;
        for (uint8_t b : c.startHead) {
            start[i++] = b;
        }
        link.protocol.SetChecksum(start);
        const auto requests = TrafficWith(link.Dir(), "> ");
        // The exact count also proves that no request was repeated.
        ASSERT_EQ(requests.size(), static_cast<std::size_t>(1 + c.blocks)) << c.name;
        EXPECT_EQ(requests[0], "> " + test::Hex(start)) << c.name;
        // An answer carries the request's code plus one, here 0x93, and 0xFF in byte 3 for
        // accepted.
        EXPECT_EQ(TrafficWith(link.Dir(), "< 93 00 00 ff")[0], Line("< ", {0x93, 0, 0, 0xFF}, 0x9E))
            << c.name;

        // One total, one progress message for each block and one result; an empty download has no
        // progress message.
        ASSERT_EQ(messages.size(), static_cast<std::size_t>(c.blocks + 2)) << c.name;
        EXPECT_EQ(messages.front(), (Message{UM_SENDDATA_TOTAL, 0, c.total})) << c.name;
        for (int b = 0; b < c.blocks; ++b) {
            // The last block counts only its real bytes: for 1000 bytes, block 31 reports 1000 and
            // not 1024.
            const uint64_t sent = std::min<uint64_t>((b + 1) * 32ull, c.total);
            // ASSERT stops at the first wrong message; EXPECT could print tens of thousands of
            // failures.
            ASSERT_EQ(messages[b + 1], (Message{UM_SENDDATA_PROGRESS, sent, 0})) << c.name << b;
        }
        EXPECT_EQ(messages.back(), (Message{UM_SENDDATA_RESULT, 0, 0})) << c.name;

        QFile stored(CVirtualCard::KeyFile(link.Dir(), c.key));
        // An empty download must leave a key file too, with 0 bytes in it.
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(stored.readAll() == audio.left(c.total)) << c.name;
    }
}

TEST(Download, BlocksCarryTheirCounterAndTheLastIsZeroFilled) {
    ConnectedCard link;
    const QByteArray audio = Audio(1000);
    Download(link, 1, audio);
    const auto blocks = TrafficWith(link.Dir(), "> 94");
    ASSERT_EQ(blocks.size(), 32u);
    DeviceReport last;
    last[0] = 0x94;
    last.PutU16(1, 31);
    // 31 blocks carry 992 bytes, so 8 remain. Data starts at byte 4, and the 24 data bytes after
    // these stay zero.
    std::memcpy(last.data() + 4, audio.constData() + 992, 8);
    link.protocol.SetChecksum(last);
    EXPECT_EQ(blocks[31], "> " + test::Hex(last));
    EXPECT_EQ(blocks[1].substr(0, 11), "> 94 01 00 ");
}

TEST(Download, NoReplyToBlockFiveEndsItAfterThreeTries) {
    VirtualCardFaults faults;
    faults.noAnswerAfter = 6;  // the start and blocks 0 to 4
    ConnectedCard link(faults);
    const std::vector<Message> messages = Download(link, 2, Audio(1000));
    const auto sixth = TrafficWith(link.Dir(), "> 94 05 00");
    EXPECT_EQ(sixth.size(), 3u);
    EXPECT_TRUE(TrafficWith(link.Dir(), "> 94 06 00").empty());
    // The total, five progress messages and the result make 7; entry 5 is the fifth progress
    // message, at 5 * 32 = 160 bytes.
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[5], (Message{UM_SENDDATA_PROGRESS, 160, 0}));
    EXPECT_EQ(messages.back(), (Message{UM_SENDDATA_RESULT, 1, 0}));
    EXPECT_FALSE(QFile::exists(CVirtualCard::KeyFile(link.Dir(), 2)));
}

TEST(Download, FailsWithoutSendingBlocksWhenTheStartIsRefused) {
    VirtualCardFaults faults;
    faults.badStatusAfter = 0;
    ConnectedCard link(faults);
    const std::vector<Message> messages = Download(link, 1, Audio(1000));
    EXPECT_EQ(TrafficWith(link.Dir(), "> 92").size(), 3u);
    EXPECT_TRUE(TrafficWith(link.Dir(), "> 94").empty());
    // No total is posted here: the receiver hears of a size only once the card has accepted the
    // start.
    EXPECT_EQ(messages, (std::vector<Message>{{UM_SENDDATA_RESULT, 1, 0}}));
}

TEST(Download, CardRemovedDuringTheDownloadFailsIt) {
    VirtualCardFaults faults;
    faults.removeAfterBlocks = 10;
    ConnectedCard link(faults);
    const std::vector<Message> messages = Download(link, 3, Audio(1000));
    EXPECT_FALSE(CVirtualCard::IsPresent(link.Dir()));
    // The fault counts blocks and not the start, so the log ends at ten of the 32.
    EXPECT_EQ(TrafficWith(link.Dir(), "> 94").size(), 10u);
    EXPECT_EQ(messages.back(), (Message{UM_SENDDATA_RESULT, 1, 0}));
    EXPECT_FALSE(QFile::exists(CVirtualCard::KeyFile(link.Dir(), 3)));
}

TEST(Download, SlowCardWithinTheTimeOutsStillGetsEverything) {
    VirtualCardFaults faults;
    // 100 bytes take the start and four blocks, and each answer comes 20 ms late without using up
    // its try.
    faults.latencyMs = 20;
    ConnectedCard link(faults);
    const QByteArray audio = Audio(100);
    EXPECT_EQ(Download(link, 4, audio).back(), (Message{UM_SENDDATA_RESULT, 0, 0}));
    EXPECT_EQ(link.card->StoredKey(4), audio);
}

TEST(Download, AnotherLoaderOfTheCardMakesItBusyAndNothingIsSent) {
    ConnectedCard link;
    // With an empty name Take gives kUnknown and holds nothing, so the busy case below could not
    // arise.
    ASSERT_FALSE(link.manager.DeviceName().isEmpty());
    {
        CLoadLock other;
        ASSERT_EQ(other.Take(link.manager.DeviceName()), CLoadLock::Result::kTaken);
        const std::vector<Message> messages = Download(link, 1, Audio(100));
        EXPECT_EQ(messages, (std::vector<Message>{{UM_SENDDATA_RESULT, kTransferBusy, 0}}));
        EXPECT_TRUE(TrafficWith(link.Dir(), "> 92").empty());
    }
    // Released (as when the other loader ends, however it ends): the card is free again.
    EXPECT_EQ(Download(link, 1, Audio(100)).back(), (Message{UM_SENDDATA_RESULT, 0, 0}));
    CLoadLock again;
    EXPECT_EQ(again.Take(link.manager.DeviceName()), CLoadLock::Result::kTaken)
        << "the download let go of the card";
}

TEST(Download, AStoppedDownloadSendsNoFurtherRequest) {
    ConnectedCard link;
    Recorder recorder;
    const QByteArray audio = Audio(1000);
    TransferTask task;
    task.key = 2;
    task.data = reinterpret_cast<const uint8_t*>(audio.constData());
    task.length = static_cast<uint32_t>(audio.size());
    task.window = &recorder;
    // Set before the worker function runs, which is called on this thread, so the outcome does not
    // depend on timing.
    task.stop = true;
    EXPECT_EQ(TransferThreadProc(link.manager, task), static_cast<uint32_t>(kTransferFailed));
    EXPECT_TRUE(task.ended);
    // The prefix "> 9" covers both the start (92) and the blocks (94).
    EXPECT_TRUE(TrafficWith(link.Dir(), "> 9").empty());
}

TEST(LoadLock, OneHolderPerCardAndNamesThatStayInTheRuntimeFolder) {
    CLoadLock first;
    CLoadLock second;
    CLoadLock other;
    // The locks live in one process, so they must exclude each other as objects and not just as
    // processes.
    EXPECT_EQ(first.Take("/dev/hidraw3"), CLoadLock::Result::kTaken);
    EXPECT_EQ(second.Take("/dev/hidraw3"), CLoadLock::Result::kBusy);
    EXPECT_EQ(other.Take("/dev/hidraw4"), CLoadLock::Result::kTaken);
    first.Release();
    EXPECT_EQ(second.Take("/dev/hidraw3"), CLoadLock::Result::kTaken);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_EQ(CLoadLock::LockPath("/dev/hidraw3"), runtime + "/qv7-load-dev-hidraw3.lock");
    // A long name with ".." in it must still give a short file name directly in the runtime
    // folder, here under 60 characters with its slash.
    const QString longName = CLoadLock::LockPath("/tmp/" + QString(200, 'x') + "/../card");
    EXPECT_TRUE(longName.startsWith(runtime + "/qv7-load-"));
    EXPECT_LT(longName.size() - runtime.size(), 60);
    EXPECT_EQ(CLoadLock::LockPath(QString()), QString());
    CLoadLock nameless;
    EXPECT_EQ(nameless.Take(QString()), CLoadLock::Result::kUnknown);
}

TEST(LoadLock, TheDeviceItselfIsLockedForLoadersOfAnotherRuntimeFolder) {
    QTemporaryDir card;  // a virtual card's folder stands in for the device node
    CLoadLock mine;
    ASSERT_EQ(mine.Take(card.path()), CLoadLock::Result::kTaken);
    // Another user's loader (or one without XDG_RUNTIME_DIR) has another lock file.
    QTemporaryDir elsewhere;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // Changed before the second lock exists, so its lock file lies elsewhere; kBusy can then only
    // come from the lock on the card itself. The old value is put back for later tests.
    qputenv("XDG_RUNTIME_DIR", elsewhere.path().toLocal8Bit());
    CLoadLock theirs;
    EXPECT_EQ(theirs.Take(card.path()), CLoadLock::Result::kBusy);
    mine.Release();
    EXPECT_EQ(theirs.Take(card.path()), CLoadLock::Result::kTaken);
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(RemoteSwitch, OnAndOffOnTheWire) {
    ConnectedCard link;
    EXPECT_TRUE(SendRemoteSwitch(link.manager, true));
    EXPECT_TRUE(SendRemoteSwitch(link.manager, false));
    const auto requests = TrafficWith(link.Dir(), "> ");
    ASSERT_EQ(requests.size(), 2u);
    // Byte 4 carries the switch: 0xAA for on, 0x55 for off.
    EXPECT_EQ(requests[0], Line("> ", {0x32, 0, 0, 0, 0xAA}, 0x16));
    EXPECT_EQ(requests[1], Line("> ", {0x32, 0, 0, 0, 0x55}, 0xF0));
    QFile remote(CVirtualCard::RemoteFile(link.Dir()));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), "off\n");
}

TEST(RemoteSwitch, UnansweredSwitchIsTriedFiveTimes) {
    VirtualCardFaults faults;
    faults.noAnswerAfter = 0;
    ConnectedCard link(faults);
    EXPECT_FALSE(SendRemoteSwitch(link.manager, true));
    // A switch gets five tries, where a download request gets three.
    EXPECT_EQ(TrafficWith(link.Dir(), "> 32").size(), 5u);
}

TEST(Wire, AllZeroRequestOfCommandZeroEndsIn0xFF) {
    ConnectedCard link;
    DeviceReport request, reply;
    EXPECT_FALSE(link.manager.SendAndReceive(request, reply, 1, 100));  // not a command of the card
    // The checksum of 39 zero bytes is 0xFF, so a report of zeros alone does not pass the check.
    EXPECT_EQ(TrafficWith(link.Dir(), "> ").at(0), Line("> ", {}, 0xFF));
}

TEST(VirtualCardFaults, FileSwitchesAndTheLinesThatAreNotUnderstood) {
    QStringList problems;
    const VirtualCardFaults faults = VirtualCardFaults::Parse(
        "# a comment\n"
        "no_answer_after 5\n"
        "latency_ms=20   # trailing comment\n"
        "\n"
        "output_length 64\n"
        "bad_status_after\n"
        "remove_after_blocks -3\n"
        "teleport 1\n",
        &problems);
    EXPECT_EQ(faults.noAnswerAfter, 5);
    EXPECT_EQ(faults.latencyMs, 20);
    EXPECT_EQ(faults.outputLength, 64);
    EXPECT_EQ(faults.badStatusAfter, VirtualCardFaults::kOff);
    EXPECT_EQ(faults.removeAfterBlocks, VirtualCardFaults::kOff);
    ASSERT_EQ(problems.size(), 3);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("faults line 6:")));
    EXPECT_TRUE(problems[2].contains(QStringLiteral("unknown switch \"teleport\"")));
}

TEST(VirtualCardFaults, AChangedFaultsFileTakesEffectOnTheRunningCard) {
    ConnectedCard link;
    EXPECT_TRUE(SendRemoteSwitch(link.manager, true));
    QFile file(CVirtualCard::FaultsFile(link.Dir()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bad_status_after 0\n");
    // QFile buffers its writes, so the file must be closed before the next request for the card to
    // see the fault.
    file.close();
    EXPECT_FALSE(SendRemoteSwitch(link.manager, true));
}

// An unsolicited report must be passed over while the real answer is awaited; the other three
// faults spoil the answer itself, on each try. A new card per case keeps one case's faults file
// from reaching the next.
TEST(VirtualCardFaults, BadAnswersFailARequestAndUnsolicitedReportsDoNot) {
    const struct {
        const char* faults;
        bool accepted;
    } cases[] = {
        {"bad_checksum_after 0\n", false},
        {"bad_status_after 0\n", false},
        {"short_answer_after 0\n", false},
        {"unsolicited_after 0\n", true},
    };
    for (const auto& c : cases) {
        ConnectedCard link;
        QFile file(CVirtualCard::FaultsFile(link.Dir()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.faults);
        file.close();
        EXPECT_EQ(SendRemoteSwitch(link.manager, true), c.accepted) << c.faults;
    }
}

}  // namespace
}  // namespace qv7
