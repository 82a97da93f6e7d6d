// The program's load dialog (SendWindow) over the card on a real kernel: a load runs to its end
// and the card stores it; a card pulled out during a load closes the dialog, then says so, and
// stores nothing; plugged in again, the card is connected and the next load works. Runs in the
// kernel lane's guest, offscreen, with the program's own resources.
#include <gtest/gtest.h>

#include <QApplication>

#include "KernelCardSupport.h"
#include "loadflow/DialogWatcher.h"
#include "loadflow/LoadFlowSupport.h"
#include "loading/SendWindow.h"
#include "toolkit/Application.h"

namespace qv7 {
namespace {

TEST(KernelLoadDialog, LoadsSaysWhenTheCardIsPulledAndLoadsAgainAfterThePlugIn) {
    KernelCard card(QStringLiteral("uhid"));
    Link link;
    ASSERT_TRUE(card.Start());
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the card's arrival did not connect";
    // 400 blocks of one sample value, scaled by the volume of 76 at a system volume of 100.
    const std::vector<uint8_t> effect = test::CardWav(std::vector<int16_t>(400 * 16 - 22, 10000));
    {
        test::DialogWatcher watcher(false);
        SendWindow dialog(*link.builder.Manager(), test::BuiltInRequest(effect, 1), test::FixedMaster(100));
        EXPECT_EQ(dialog.DoModal(), kIdCancel);
        EXPECT_TRUE(watcher.boxes.empty()) << "a message came after a good load";
        const QByteArray stored = card.StoredKey(1);
        ASSERT_EQ(stored.size(), 12800);
        EXPECT_EQ(test::SamplesOf(stored).front(), 7600);
    }

    // Pulled out after 100 blocks of the next load (the blocks count over the connection).
    card.SetFaults("remove_after_blocks 500\n");
    {
        test::DialogWatcher watcher(false);
        SendWindow dialog(*link.builder.Manager(), test::BuiltInRequest(effect, 3), test::FixedMaster(100));
        EXPECT_EQ(dialog.DoModal(), kIdCancel);
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("下载特效失败"));
        EXPECT_FALSE(watcher.boxes[0].sendWindowVisible) << "the box came before the dialog closed";
        EXPECT_FALSE(card.HasStoredKey(3)) << "a load cut short was stored";
    }
    ASSERT_TRUE(WaitFor([&] { return !link.Connected(); })) << "the removal did not disconnect";

    card.SetFaults("");
    card.Plug();
    ASSERT_TRUE(WaitFor([&] { return link.Connected(); })) << "the card plugged in again is not connected";
    test::DialogWatcher watcher(false);
    SendWindow dialog(*link.builder.Manager(), test::BuiltInRequest(effect, 3), test::FixedMaster(100));
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_EQ(card.StoredKey(3).size(), 12800);
}

}  // namespace
}  // namespace qv7

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<qv7::SApplication> toolkit = qv7::test::MakeToolkit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
