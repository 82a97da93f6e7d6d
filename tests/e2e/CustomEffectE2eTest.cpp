// A custom effect added the way a user does it in the real program: the "+" button of the custom
// page, the file dialog (Qt's own under Xvfb: the path typed into its file name field), the name
// dialog's OK. Its button shows on the custom page, a restart reads it back, and loaded into keys B
// and A of the virtual card the 20-second MP3 is cut to what each key holds (15 and 10 seconds),
// with the capacity notice; renamed and deleted through its menu; a WAV and a FLAC file load as
// qv7ctl prepares them; a text file named .mp3 is refused with a message when it is chosen.
// Screenshots go to the build folder's artifacts/mainwnd (e2e-*).
#include "CardProgramFixture.h"
#include "mainwnd/Desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

// Places in the English main window (window coordinates), as its layout puts them.
const QPoint kCustomTab(373, 81);
const QPoint kFirstCell(123, 120);  // the "+" of an empty custom page, then the first effect
const QRect kFirstCellArea(40, 100, 170, 40);
const QPoint kDialogOk(271, 105);  // OK of the name dialog, in its coordinates
const QSize kNameDialogSize(340, 145);
const QSize kLoadDialogSize(352, 152);
constexpr qint64 kKeyBBytes = 1400000;  // 15 s in the card's format, header included

class CustomEffectE2eTest : public CardProgramFixture {
protected:
    void SetUp() override {
        CardProgramFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Plug();
        Start();
    }

    void PointerAway() { Shell(QStringLiteral("xdotool mousemove 5 790")); }
    QImage FirstCell() {
        PointerAway();
        QThread::msleep(300);
        return WindowImage(window_).copy(kFirstCellArea);
    }
    QString MakeMp3() {
        const QString wav = home_.path() + QStringLiteral("/tone.wav");
        const QString mp3 = home_.path() + QStringLiteral("/tone.mp3");
        int status = -1;
        Shell(QStringLiteral("sox -n -r 44100 -c 2 '%1' synth 20 sine 440 && lame --quiet '%1' "
                             "'%2'")
                  .arg(wav, mp3),
              &status);
        return status == 0 ? mp3 : QString();
    }

    // The "+" of the custom page, the file dialog with `mp3` typed in, the name dialog's OK;
    // `empty` gets the first cell of the page before, the result is that cell after.
    QImage AddThroughThePlusButton(const QString& mp3, QImage* empty) {
        Click(window_, kCustomTab);
        *empty = FirstCell();
        Screenshot(QStringLiteral("e2e-custom-empty"));
        Click(window_, kFirstCell);
        const QString files = WaitForWindow([](QSize s) { return s.width() > 400; });
        if (files.isEmpty()) {
            ADD_FAILURE() << "no file dialog";
            return {};
        }
        QThread::msleep(500);
        Screenshot(QStringLiteral("e2e-custom-file-dialog"));
        Shell(QStringLiteral("xdotool windowfocus --sync %1 type --delay 20 '%2'").arg(files, mp3));
        Shell(QStringLiteral("xdotool key Return"));
        if (!ConfirmNameDialog(QString(), QStringLiteral("e2e-custom-name-dialog"))) {
            return {};
        }
        QImage added;
        EXPECT_TRUE(WaitFor([&] {
            added = FirstCell();
            return added != *empty;
        })) << "no button for the new effect";
        return added;
    }
    // The name dialog once it shows: `text` typed over the proposed name (none: kept), OK.
    bool ConfirmNameDialog(const QString& text, const QString& shotName) {
        const QString name = WaitForWindow([](QSize s) { return s == kNameDialogSize; });
        if (name.isEmpty()) {
            ADD_FAILURE() << "no name dialog";
            return false;
        }
        if (!text.isEmpty()) {
            Shell(QStringLiteral("xdotool windowfocus --sync %1 key ctrl+a type '%2'")
                      .arg(name, text));
        }
        QThread::msleep(300);
        Screenshot(shotName);
        Click(name, kDialogOk);
        if (!WaitFor([&] { return OtherWindows().isEmpty(); })) {
            ADD_FAILURE() << "a dialog stayed";
            return false;
        }
        return true;
    }
    // The custom effect menu of the first cell, its `downs`-th item.
    void ChooseFromFirstMenu(int downs) {
        Click(window_, kFirstCell, 3);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().isEmpty(); })) << "no effect menu";
        QString keys;
        for (int i = 0; i < downs; ++i) {
            keys += QStringLiteral(" Down");
        }
        Shell(QStringLiteral("xdotool key --delay 150 %1 Return").arg(keys));
    }
};

TEST_F(CustomEffectE2eTest, AddedThroughThePlusButtonKeptOverARestartAndCutToTheKeys) {
    const QString mp3 = MakeMp3();
    ASSERT_FALSE(mp3.isEmpty()) << "sox or lame failed";

    QImage empty;
    const QImage added = AddThroughThePlusButton(mp3, &empty);
    ASSERT_FALSE(added.isNull());
    Screenshot(QStringLiteral("e2e-custom-added"));

    Stop();
    Start();
    Click(window_, kCustomTab);
    EXPECT_EQ(FirstCell(), added) << "the effect was not there after a restart";
    Screenshot(QStringLiteral("e2e-custom-after-restart"));

    // Its menu, "Save to device", then the key: B keeps 15 seconds, A 10 (a card-format WAV of
    // 44 bytes of header and 96,000 bytes a second, cut at a whole block of 2508 at most).
    const struct {
        int key;
        qint64 minBytes;
        qint64 maxBytes;
    } cases[] = {
        {2, kKeyBBytes, kKeyBBytes},
        {1, 44 + 960000, 44 + 960000 + 2508},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Click(window_, kFirstCell, 3);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().isEmpty(); })) << "no effect menu";
        QString keys = QStringLiteral("Down Right");
        for (int i = 1; i < c.key; ++i) {
            keys += QStringLiteral(" Down");
        }
        Shell(QStringLiteral("xdotool key --delay 150 %1 Return").arg(keys));
        const QString notice =
            WaitForWindow([](QSize s) { return s.width() > 200 && s != kLoadDialogSize; }, 120000);
        ASSERT_FALSE(notice.isEmpty()) << "no capacity notice";
        QThread::msleep(300);
        Screenshot(QStringLiteral("e2e-custom-capacity-notice-key%1").arg(c.key));
        Shell(QStringLiteral("xdotool windowfocus --sync %1 key Return").arg(notice));
        const QString stored = CardDir() + QStringLiteral("/key%1.wav").arg(c.key);
        EXPECT_TRUE(WaitFor(
            [&] {
                const qint64 size = QFileInfo(stored).size();
                return OtherWindows().isEmpty() && size >= c.minBytes && size <= c.maxBytes;
            },
            120000))
            << QFileInfo(stored).size() << " bytes in the key";
    }
    EXPECT_TRUE(program_->Running());
}

TEST_F(CustomEffectE2eTest, RenamedAndDeletedThroughItsMenuAndKeptOverRestarts) {
    const QString mp3 = MakeMp3();
    ASSERT_FALSE(mp3.isEmpty()) << "sox or lame failed";
    QImage empty;
    const QImage added = AddThroughThePlusButton(mp3, &empty);
    ASSERT_FALSE(added.isNull());

    // "Rename" comes after "Save to device" and "Set hotkey".
    ChooseFromFirstMenu(3);
    ASSERT_TRUE(ConfirmNameDialog(QStringLiteral("Fanfare & <b>"),
                                  QStringLiteral("e2e-custom-rename-dialog")));
    QImage renamed;
    EXPECT_TRUE(WaitFor([&] {
        renamed = FirstCell();
        return renamed != added;
    })) << "the button kept its old name";
    Screenshot(QStringLiteral("e2e-custom-renamed"));
    Stop();
    Start();
    Click(window_, kCustomTab);
    EXPECT_EQ(FirstCell(), renamed) << "the new name was not kept";

    // "Delete file" is the fourth item; the MP3 itself stays.
    ChooseFromFirstMenu(4);
    EXPECT_TRUE(WaitFor([&] { return FirstCell() == empty; })) << "the button stayed";
    Stop();
    Start();
    Click(window_, kCustomTab);
    EXPECT_EQ(FirstCell(), empty) << "the deleted effect came back";
    Screenshot(QStringLiteral("e2e-custom-deleted"));
    EXPECT_TRUE(QFileInfo::exists(mp3));
}

// A WAV and a FLAC file typed into the file dialog load into a key exactly as "qv7ctl prepare"
// makes them from the same settings and system volume.
TEST_F(CustomEffectE2eTest, WavAndFlacLoadAsQv7ctlPreparesThem) {
    const struct {
        const char* name;
        const char* sox;
    } cases[] = {
        {"tone.wav", "-r 22050 -c 2 -b 16"},
        {"tone.flac", "-r 96000 -c 1 -b 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = home_.path() + u'/' + QString::fromLatin1(c.name);
        int status = -1;
        Shell(QStringLiteral("sox -n %1 '%2' synth 3 sine 660 vol 0.5")
                  .arg(QString::fromLatin1(c.sox), file),
              &status);
        ASSERT_EQ(status, 0) << "sox failed";
        QImage empty;
        ASSERT_FALSE(AddThroughThePlusButton(file, &empty).isNull());

        // "Save to device", "Button C".
        const QString stored = CardDir() + QStringLiteral("/key3.wav");
        QFile::remove(stored);
        Click(window_, kFirstCell, 3);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().isEmpty(); })) << "no effect menu";
        Shell(QStringLiteral("xdotool key --delay 150 Down Right Down Down Return"));
        // 3 s of card audio.
        ASSERT_TRUE(WaitFor(
            [&] { return OtherWindows().isEmpty() && QFileInfo(stored).size() == 44 + 3 * 96000; },
            60000))
            << QFileInfo(stored).size() << " bytes in the key";

        const QString out = home_.path() + QStringLiteral("/prepared.wav");
        QProcess qv7ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/share"));
        qv7ctl.setProcessEnvironment(env);
        qv7ctl.start(
            QString::fromStdString(qv7test::BinaryDir()) + QStringLiteral("/bin/qv7ctl"),
            {QStringLiteral("prepare"), QStringLiteral("C"), file, QStringLiteral("-o"), out});
        ASSERT_TRUE(qv7ctl.waitForFinished(60000));
        ASSERT_EQ(qv7ctl.exitCode(), 0) << qv7ctl.readAllStandardError().constData();
        QFile a(stored), b(out);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << "the key holds another image";

        // "Delete File" is the fourth item.
        ChooseFromFirstMenu(4);
        EXPECT_TRUE(WaitFor([&] { return FirstCell() == empty; })) << "not deleted";
    }
    EXPECT_TRUE(program_->Running());
}

TEST_F(CustomEffectE2eTest, TextFileNamedMp3IsRefusedWhenAddedWithAMessage) {
    const QString notes = home_.path() + QStringLiteral("/notes.mp3");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello\n");
    }
    Click(window_, kCustomTab);
    const QImage empty = FirstCell();
    Click(window_, kFirstCell);
    const QString files = WaitForWindow([](QSize s) { return s.width() > 400; });
    ASSERT_FALSE(files.isEmpty()) << "no file dialog";
    QThread::msleep(500);
    Shell(QStringLiteral("xdotool windowfocus --sync %1 type --delay 20 '%2'").arg(files, notes));
    Shell(QStringLiteral("xdotool key Return"));
    // The message instead of the name dialog.
    const QString box = WaitForWindow(
        [](QSize s) { return s.width() > 200 && s.width() <= 400 && s != kNameDialogSize; }, 60000);
    ASSERT_FALSE(box.isEmpty()) << "no message";
    QThread::msleep(300);
    Screenshot(QStringLiteral("e2e-custom-not-audio"));
    Shell(QStringLiteral("xdotool windowfocus --sync %1 key Return").arg(box));
    EXPECT_TRUE(WaitFor([&] { return OtherWindows().isEmpty(); }));
    EXPECT_EQ(FirstCell(), empty) << "the file was added";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace qv7::e2e

int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}
