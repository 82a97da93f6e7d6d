// Loads into the keys of the virtual card through the effect menu of the real program ("Save to
// device" > "Button A".."Button D"): a built-in effect arrives with its header and its samples
// scaled by the settings' volume and the system volume; a card pulled out in the middle of a
// download ends with a message and the program goes on; plugged in again, the next load works.
// Screenshots go to the build folder's artifacts/mainwnd (e2e-*).
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <vector>

namespace qv7::e2e {
namespace {

const QPoint kFirstHostButton(123, 120);  // "Come to the stage" (3600, res/wave/ZCR_CCYX.wav)
constexpr int kWavHeaderBytes = 44;
// The sizes of the load dialog, told apart from a message box by them.
const QSize kLoadDialogSize(352, 152);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<int16_t> Samples(const QByteArray& wav) {
    std::vector<int16_t> samples((wav.size() - kWavHeaderBytes) / 2);
    std::memcpy(samples.data(), wav.constData() + kWavHeaderBytes, samples.size() * 2);
    return samples;
}

class LoadMenuE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir().mkpath(CardDir());
        if (PluggedAtStart()) {
            Plug();
        }
        program_ =
            std::make_unique<Program>(home_.path() + QStringLiteral("/share"),
                                      QStringList{QStringLiteral("--virtual-card"), CardDir()});
        window_ = program_->WaitForMainWindow();
        ASSERT_FALSE(window_.isEmpty());
    }
    void TearDown() override {
        if (program_) {
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
        }
    }
    virtual bool PluggedAtStart() const { return true; }
    QString CardDir() const { return home_.path() + QStringLiteral("/card"); }
    QString KeyFile(int key) const { return CardDir() + QStringLiteral("/key%1.wav").arg(key); }
    void Plug() { QFile(CardDir() + QStringLiteral("/present")).open(QIODevice::WriteOnly); }
    void Unplug() { QFile::remove(CardDir() + QStringLiteral("/present")); }

    // The visible windows of the program other than the main window.
    QStringList OtherWindows() { return OtherWindowsOf(program_->Pid(), window_); }
    // A message box (a window of the program neither the main window, the menu nor the load
    // dialog) once one shows within `ms`; else empty.
    QString WaitForMessageBox(int ms) {
        QString box;
        WaitFor(
            [&] {
                for (const QString& w : OtherWindows()) {
                    const QSize size = Geometry(w).size();
                    if (size.width() > 200 && size != kLoadDialogSize) {
                        box = w;
                        return true;
                    }
                }
                return false;
            },
            ms);
        return box;
    }
    bool LoadDialogShown() {
        for (const QString& w : OtherWindows()) {
            if (Geometry(w).size() == kLoadDialogSize) {
                return true;
            }
        }
        return false;
    }
    // The first host effect's menu, "Save to device", then the key's item.
    void ChooseLoadInto(int key) {
        Click(window_, kFirstHostButton, 3);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().isEmpty(); }))
            << "the effect menu did not show";
        QString keys = QStringLiteral("Down Right");
        for (int i = 1; i < key; ++i) {
            keys += QStringLiteral(" Down");
        }
        Shell(QStringLiteral("xdotool key --delay 150 %1 Return").arg(keys));
    }
    void DismissBox(const QString& box) {
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key Return").arg(box));
        EXPECT_TRUE(WaitFor([&] { return !OtherWindows().contains(box); }))
            << "the message box stayed";
    }

    QTemporaryDir home_;
    std::unique_ptr<Program> program_;
    QString window_;
};

TEST_F(LoadMenuE2eTest, BuiltInEffectIntoKeyAIsScaledByTheVolumes) {
    // The system reads 51 % for this; the settings' volume of a first start is 76.
    ASSERT_EQ(Shell(QStringLiteral("pactl set-sink-volume @DEFAULT_SINK@ 50%; echo $?")),
              QStringLiteral("0"));
    constexpr double kGain = 76.0 * 51.0 / 10000.0;
    const QByteArray effect = ReadAll(QString::fromStdString(qv7test::SourceDir()) +
                                      QStringLiteral("/res/wave/ZCR_CCYX.wav"));
    ASSERT_GT(effect.size(), kWavHeaderBytes);

    ChooseLoadInto(1);
    // A quick load can open and close its dialog between two looks: the stored key tells it ran.
    ASSERT_TRUE(WaitFor([&] { return LoadDialogShown() || QFileInfo::exists(KeyFile(1)); }))
        << "no load dialog";
    Screenshot(QStringLiteral("e2e-load-dialog"));
    ASSERT_TRUE(WaitFor([&] { return !LoadDialogShown(); }, 120000)) << "the load never ended";
    EXPECT_TRUE(WaitForMessageBox(500).isEmpty()) << "a message came after a good load";

    const QByteArray stored = ReadAll(KeyFile(1));
    ASSERT_EQ(stored.size(), effect.size());
    EXPECT_EQ(stored.left(kWavHeaderBytes), effect.left(kWavHeaderBytes));
    const std::vector<int16_t> original = Samples(effect);
    const std::vector<int16_t> scaled = Samples(stored);
    int wrong = 0;
    int loud = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (std::abs(scaled[i] - original[i] * kGain) > 1.0 && ++wrong <= 5) {
            ADD_FAILURE() << "sample " << i << ": " << original[i] << " arrived as " << scaled[i];
        }
        loud += std::abs(original[i]) > 5000;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(loud, 1000) << "the effect is too quiet to tell a gain";
    for (int key : {2, 3, 4}) {
        EXPECT_FALSE(QFileInfo::exists(KeyFile(key))) << key;
    }
}

TEST_F(LoadMenuE2eTest, CardPulledOutDuringADownloadThenPluggedInAgain) {
    // Slow enough that the download is surely still running when the card goes.
    {
        QFile faults(CardDir() + QStringLiteral("/faults"));
        ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
        faults.write("latency_ms 5\n");
    }
    ChooseLoadInto(1);
    ASSERT_TRUE(WaitFor([&] { return LoadDialogShown(); })) << "no load dialog";
    QThread::msleep(500);
    Unplug();
    const QString failed = WaitForMessageBox(60000);
    ASSERT_FALSE(failed.isEmpty()) << "no message after the card went";
    QThread::msleep(300);
    Screenshot(QStringLiteral("e2e-load-card-pulled"));
    EXPECT_FALSE(LoadDialogShown());
    DismissBox(failed);
    EXPECT_TRUE(program_->Running());

    QFile::remove(CardDir() + QStringLiteral("/faults"));
    Plug();
    const qint64 expected = QFileInfo(QString::fromStdString(qv7test::SourceDir()) +
                                      QStringLiteral("/res/wave/ZCR_CCYX.wav"))
                                .size();
    // The program hears of the card within moments; until then the menu says it is absent.
    bool loaded = false;
    for (int attempt = 0; attempt < 10 && !loaded; ++attempt) {
        ChooseLoadInto(2);
        if (WaitFor([&] { return LoadDialogShown() || QFileInfo::exists(KeyFile(2)); }, 3000)) {
            loaded = WaitFor([&] { return !LoadDialogShown(); }, 120000) &&
                     QFileInfo(KeyFile(2)).size() == expected;
            break;
        }
        const QString box = WaitForMessageBox(1000);
        if (!box.isEmpty()) {
            DismissBox(box);
        }
    }
    EXPECT_TRUE(loaded) << "the card plugged in again took no load";
    EXPECT_TRUE(WaitForMessageBox(500).isEmpty());
}

class UnpluggedLoadMenuE2eTest : public LoadMenuE2eTest {
protected:
    bool PluggedAtStart() const override { return false; }
};

TEST_F(UnpluggedLoadMenuE2eTest, WithoutTheCardTheMenuSaysSoAndNoDialogRuns) {
    ChooseLoadInto(1);
    bool dialog = false;
    QString box;
    WaitFor([&] {
        dialog = dialog || LoadDialogShown();
        box = WaitForMessageBox(0);
        return !box.isEmpty();
    });
    ASSERT_FALSE(box.isEmpty()) << "no message came";
    QThread::msleep(300);
    Screenshot(QStringLiteral("e2e-load-not-connected"));
    EXPECT_FALSE(dialog) << "a load dialog ran without the card";
    DismissBox(box);
    EXPECT_FALSE(LoadDialogShown());
    EXPECT_TRUE(QDir(CardDir()).isEmpty()) << "something was stored";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}
