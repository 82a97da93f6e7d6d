// The load dialog on the toolkit with the program's own resources: its window, the progress bar
// that advances while the dialog answers, that it cannot be dismissed, and the message boxes of
// the notice and of each failure, driven through a virtual card.
#include "loadflow/DialogWatcher.h"
#include "loadflow/LoadFlowSupport.h"

#include "HidDevice/DeviceTestSupport.h"
#include "loading/AudioFixtures.h"
#include "loading/SendWindow.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace qv7 {
namespace {

using test::ConnectedCard;
using test::DialogWatcher;
using test::FixedMaster;

// Shows the load dialog modally over a virtual card while a DialogWatcher records the dialog and
// the message boxes, then compares the record with what reached the card. The watcher has to be
// created before DoModal, which does not return until the load has ended. DoModal gives kIdCancel
// after success and failure alike, so the boxes and the key file tell them apart. Effects are
// sized in whole blocks: blocks x 16 - 22 samples of 2 bytes plus the 44-byte header make blocks x
// 32 bytes, which needs at least 2 blocks, as the unsigned subtraction would otherwise wrap.
std::vector<uint8_t> Effect(int blocks) {
    return test::CardWav(std::vector<int16_t>(static_cast<std::size_t>(blocks) * 16 - 22, 10000));
}

TEST(SendWindowTest, AdvancesPerBlockAndCannotBeDismissed) {
    VirtualCardFaults faults;
    faults.latencyMs = 1;  // long enough for the dialog to be seen between blocks
    ConnectedCard link(faults);
    const std::vector<uint8_t> effect = Effect(400);  // 12,800 bytes

    DialogWatcher watcher;
    // The picture goes below the folder named by the environment variable, or below the current
    // one when it is not set.
    watcher.SaveScreenshotHalfWay(qEnvironmentVariable("QV7_BINARY_DIR", QStringLiteral(".")) +
                                  QStringLiteral("/tests/loadflow/screenshots/load_dialog.png"));
    SendWindow dialog(link.manager, test::BuiltInRequest(effect, 1), FixedMaster(51));
    EXPECT_EQ(dialog.DoModal(), kIdCancel);

    // The dialog ended only with the load: the key holds all of it.
    const QByteArray stored = test::ReadBytes(CVirtualCard::KeyFile(link.Dir(), 1));
    ASSERT_EQ(stored.size(), 12800);
    // The 10000 of the effect arrives as 10000 x 0.76 x 0.51 = 3876, so the request's volume here
    // is 76.
    EXPECT_EQ(test::SamplesOf(stored).front(), 3876);

    const test::SeenDialog& seen = watcher.dialog;
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.size, QSize(352, 152));
    EXPECT_TRUE(seen.toolWindow);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.captionText);
    EXPECT_EQ(seen.max, 12800);
    EXPECT_TRUE(std::is_sorted(seen.values.begin(), seen.values.end()));
    // Seen moving: values strictly between the ends, each a whole number of blocks.
    const auto between = std::count_if(seen.values.begin(), seen.values.end(),
                                       [](int v) { return v > 0 && v < 12800; });
    EXPECT_GE(between, 2);
    for (const int v : seen.values) {
        // Holds for the end value too, because 12,800 is exactly 400 blocks.
        EXPECT_EQ(v % 32, 0) << v;
    }
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST(SendWindowTest, FailuresCloseTheDialogThenSaySo) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.mp3"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an mp3\n");
    // Closed before the dialog opens, so the text is on disk when the decoder reads it.
    file.close();
    const std::vector<uint8_t> effect = Effect(300);
    const auto broken = [] {
        MasterVolumeReading reading;
        reading.error = "pa_context_connect: Connection refused";
        return reading;
    };

    // `sent` says whether download traffic is expected: the first two cases fail before a block
    // goes out, the pulled card after some have.
    const struct {
        const char* what;
        LoadRequest request;
        CLoadFlow::MasterVolumeReader master;
        bool pullCard;
        const char* caption;
        const char* message;
        bool sent;
    } cases[] = {
        {"text named .mp3", LoadRequest{2, false, {}, text, 76}, FixedMaster(100), false, "提示",
         "特效解码失败", false},
        {"system volume unreadable", test::BuiltInRequest(effect, 1), broken, false, "错误",
         "无法读取系统音量，特效没有载入设备", false},
        {"card pulled", test::BuiltInRequest(effect, 3), FixedMaster(100), true, "提示", "下载特效失败", true},
    };
    for (const auto& c : cases) {
        VirtualCardFaults faults;
        if (c.pullCard) {
            // 100 of the effect's 300 blocks, so the card vanishes in the middle of the download.
            faults.removeAfterBlocks = 100;
        }
        ConnectedCard link(faults);
        DialogWatcher watcher(false);
        SendWindow dialog(link.manager, c.request, c.master);
        EXPECT_EQ(dialog.DoModal(), kIdCancel) << c.what;
        // Exactly one box, and the test stops otherwise, because the next lines read the first
        // entry.
        ASSERT_EQ(watcher.boxes.size(), 1u) << c.what;
        EXPECT_EQ(watcher.boxes[0].caption, QString::fromUtf8(c.caption)) << c.what;
        EXPECT_EQ(watcher.boxes[0].text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_FALSE(watcher.boxes[0].sendWindowVisible) << c.what << ": closed before the box";
        EXPECT_EQ(!test::TrafficWith(link.Dir(), "> 92").empty(), c.sent) << c.what;
    }
}

// Twenty seconds for key 2 are cut to 15, which raises the notice. Unlike a failure's box, this
// one appears while the dialog is still visible, and the full 1,400,000 bytes must reach the key
// all the same.
TEST(SendWindowTest, CapacityNoticeComesWhileTheLoadGoesOn) {
    QTemporaryDir dir;
    const QString mp3 = test::MakeMp3(QDir(dir.path()), QStringLiteral("long.mp3"),
                                      MakePcmFormat(1, 44100, 16), 20, {"-m", "m", "-b", "64"});
    ASSERT_FALSE(mp3.isEmpty()) << "lame failed";
    ConnectedCard link;
    DialogWatcher watcher(false);
    SendWindow dialog(link.manager, LoadRequest{2, false, {}, mp3, 76}, FixedMaster(100));
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(watcher.boxes[0].text,
              QStringLiteral("由于声卡容量限制，加载到声卡里的音频文件只保留了前15秒钟的内容！"));
    EXPECT_TRUE(watcher.boxes[0].sendWindowVisible);
    EXPECT_EQ(test::ReadBytes(CVirtualCard::KeyFile(link.Dir(), 2)).size(), 1400000);
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Created after the QApplication, which Qt requires before any widget, and so destroyed before
    // it. It has to be kept in a variable to live through the tests.
    const std::unique_ptr<qv7::SApplication> toolkit = qv7::test::MakeToolkit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
