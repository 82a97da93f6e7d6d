// Files and folders dropped onto the real board with real drag and drop events, delivered to the
// main window as the window system delivers them: every audio file becomes a custom effect in
// one go, named after its title, the custom page shows, and the files refused are told in one
// message; a folder of 10,000 files, a link loop and a full custom page are no trouble.
#include "ui/PanelFixture.h"

#include "library/EffectCatalog.h"
#include "loading/AudioFixtures.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"
#include "ui/DroppedFiles.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <unistd.h>

namespace qv7::test {
namespace {

class PanelDropTest : public PanelTest {
protected:
    // The name is relative to the test's temporary folder and may be nested: mkpath makes the
    // missing parents and also succeeds when the folder already exists.
    QString Folder(const QString& name) {
        const QString path = m_dir.path() + u'/' + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // Unlike Folder, this takes a complete path, so its parent folder has to exist first.
    QString Wav(const QString& path) {
        EXPECT_TRUE(WriteBytes(path, ToneWav(MakePcmFormat(1, 44100, 16), 0.2, 440)));
        return path;
    }
    // The content is 100 bytes of "x" whatever the extension, so a file named notes.mp3 made here
    // still holds no audio.
    QString Text(const QString& path) {
        EXPECT_TRUE(WriteBytes(path, std::vector<uint8_t>(100, 'x')));
        return path;
    }
    // A drag of `paths` onto the board at the middle of its page, entered, moved and dropped:
    // whether the board took the drag, and whether it took the drop.
    std::pair<bool, bool> Drop(const QStringList& paths) {
        // The events keep a pointer to this object, not a copy, so it has to outlive all three. A
        // local is enough because sendEvent returns after delivery.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        mime.setUrls(urls);
        SWindow* board = m_host->FindChildByName(QStringLiteral("moodwnd"));
        EXPECT_TRUE(board);
        // windowHandle is null until the native window exists, so Open has to come before Drop.
        QWindow* window = m_host->Widget()->windowHandle();
        EXPECT_TRUE(window);
        if (!board || !window) {
            return {false, false};
        }
        // The point is in the coordinates of the top-level widget, because the events go to its
        // window and Qt itself looks up the widget beneath.
        const QPointF at = board->mapTo(m_host->Widget(), board->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::NoButton,
                              Qt::NoModifier);
        // The enter event comes first because Qt remembers the target it finds here; a drop
        // without it would reach no widget.
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        // Qt creates these events as ignored, so true means that a handler accepted them.
        return {enter.isAccepted(), drop.isAccepted()};
    }
    // Keeps the order of the settings list, which the tests compare as well as the names.
    QStringList Names() const {
        QStringList names;
        for (const EffectRecord& record : m_context->settings.CustomList()) {
            names << EffectName(record);
        }
        return names;
    }
    int CurrentTab() const {
        return m_host->FindChildByName2<STabCtrl>(QStringLiteral("moodwndtab"))->GetCurSel();
    }
};

TEST_F(PanelDropTest, FilesAndAFolderAreAddedInOneGoAndTheRefusedToldOnce) {
    AddCustom({QStringLiteral("Old")});
    // Taken before the drop so that a file which is already an effect can be dropped again.
    // AddCustom numbered it by the empty list, hence custom0.mp3 in the message.
    const QString old = EffectPath(m_context->settings.CustomList()[0]);
    const QString folder = Folder(QStringLiteral("sounds"));
    Wav(folder + QStringLiteral("/b applause.wav"));
    // Written after "b applause" but expected before it, so the order of creation does not explain
    // the order of the list.
    const QString flac = MakeAudioFile(QDir(folder), QStringLiteral("a drum roll.flac"),
                                       MakePcmFormat(2, 48000, 16), 0.3);
    ASSERT_FALSE(flac.isEmpty()) << "flac failed";
    Text(folder + QStringLiteral("/cover.txt"));
    Folder(QStringLiteral("sounds/inner"));
    Wav(folder + QStringLiteral("/inner/never.wav"));
    // The two links point at each other, so following either never reaches a file. The targets are
    // relative to the folder of the link, and symlink does not need its target to exist yet.
    ASSERT_EQ(::symlink("loop2", QFile::encodeName(folder + "/loop1").constData()), 0);
    ASSERT_EQ(::symlink("loop1", QFile::encodeName(folder + "/loop2").constData()), 0);
    const QString single =
        Wav(m_dir.path() + QStringLiteral("/The very long name of a laughing crowd.wav"));
    const QString notes = Text(m_dir.path() + QStringLiteral("/notes.mp3"));
    Open();
    // Starts from a known page, so that the later check of the current tab does not depend on
    // where Open leaves the window.
    ShowTab(0);

    const auto [entered, dropped] =
        Drop({single, folder, notes, old, m_dir.path() + QStringLiteral("/gone.ogg")});
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    // The old effect stays first, then the dropped paths follow in drop order, with the folder's
    // files in its place. The long title is cut to its first 21 characters, which end exactly
    // after "of".
    EXPECT_EQ(Names(), (QStringList{"Old", "The very long name of", "a drum roll", "b applause"}));
    EXPECT_EQ(CurrentTab(), kCustomTab);
    // Ids count from zero, so +3 is the fourth effect, the last one added.
    EXPECT_TRUE(Control(kCustomFirstId + 3)) << "the page shows the new effects";
    EXPECT_TRUE(m_ui.messages.empty()) << "the message waits until the drop is over";
    // Runs the event loop until the message arrives or the time limit passes; Drop itself has
    // returned without one.
    QTRY_COMPARE(m_ui.messages.size(), 1u);
    const QString message = m_ui.messages[0].text;
    for (const char* part :
         {"custom0.mp3", "gone.ogg", "loop1", "loop2", "notes.mp3", "cover.txt"}) {
        EXPECT_TRUE(message.contains(QLatin1String(part))) << part << " in " << qPrintable(message);
    }
    EXPECT_FALSE(message.contains(QLatin1String("never.wav"))) << "a subfolder was entered";
    // Kept at once, in one write.
    EXPECT_EQ(Reload()->CustomList().size(), 4u);
}

TEST_F(PanelDropTest, DragsWithoutLocalFilesAreRefused) {
    Open();
    QMimeData mime;
    mime.setText(QStringLiteral("just text"));
    QDragEnterEvent enter(QPoint(100, 150), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    // The enter event alone is enough here, as refusal is already decided when the drag comes in.
    QCoreApplication::sendEvent(m_host->Widget()->windowHandle(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(PanelDropTest, TenThousandFilesAndAFullPage) {
    const QString folder = Folder(QStringLiteral("many"));
    for (int i = 0; i < 10000; ++i) {
        // The temporary QFile closes at the end of the statement, so 10,000 files do not use up
        // the file handles. The number is padded to five digits, as in junk00042.dat.
        QFile(folder + QStringLiteral("/junk%1.dat").arg(i, 5, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
    }
    for (int i = 0; i < 12; ++i) {
        Wav(folder + QStringLiteral("/tone%1.wav").arg(i, 2, 10, QLatin1Char('0')));
    }
    // 995 effects already: room for five more.
    std::vector<EffectRecord> records;
    // These effects point at junk00000.dat to junk00994.dat in the folder to be dropped. They go
    // straight into the settings, so it does not matter that the files are empty.
    for (int i = 0; i < 995; ++i) {
        records.push_back(MakeEffectRecord(
            kEffectCustom, QStringLiteral("e%1").arg(i),
            folder + QStringLiteral("/junk%1.dat").arg(i, 5, 10, QLatin1Char('0'))));
    }
    ASSERT_EQ(m_context->settings.AddCustomEffects(records), 995);
    Open();
    // Called directly, not through a drop event, so the report can be checked and the message is
    // already there on return.
    const DropReport report = m_handler->AddDroppedFiles({folder});
    // The four counts cover all 10,012 files: 5 added, 995 present, 9005 not audio and 7 of the 12
    // tones left over at the limit of 1000.
    EXPECT_EQ(report.added, 5);
    EXPECT_EQ(report.present.size(), 995);
    EXPECT_EQ(report.notAudio.size(), 10000 - 995);
    EXPECT_EQ(report.noRoom.size(), 7);
    EXPECT_EQ(m_context->settings.CustomList().size(), 1000u);
    // Of the 9005 files that are not audio the message names eight, which leaves 8997 to be
    // counted.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    // "and 8997 more" in the English interface.
    EXPECT_TRUE(m_ui.messages[0].text.contains(QStringLiteral("and %1 more").arg(10000 - 995 - 8)))
        << "the long lists are counted, not listed: "
        << qPrintable(m_ui.messages[0].text.left(300));
    // Naming all 9005 would take over 117,000 characters at 13 for a name such as junk00995.dat.
    EXPECT_LT(m_ui.messages[0].text.size(), 2000);
}

TEST(DroppedEffectNameTest, CutAtAWordBoundaryWherePossible) {
    // With a limit of 21, "big_crowd_cheering_lo" goes back to the last underscore. "a
    // b_averyveryverylong" is cut hard instead, since going back would leave just "a b". A title
    // of exactly 21 characters stays whole.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"applause", "applause"},
        {"exactly twenty-one ch", "exactly twenty-one ch"},
        {"The very long name of a laughing crowd", "The very long name of"},
        {"big_crowd_cheering_loudly_v2", "big_crowd_cheering"},
        {"Supercalifragilisticexpialidocious", "Supercalifragilistice"},
        {"a b_averyveryverylongword", "a b_averyveryverylong"},
        {"  spaced  ", "spaced"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DroppedEffectName(QString::fromUtf8(c.title), 21), QString::fromUtf8(c.name))
            << c.title;
    }
    // The limit counts characters, not UTF-8 bytes: the five kept here take 13 bytes. Going back
    // to the space would leave two of five, so the cut is hard.
    EXPECT_EQ(DroppedEffectName(QStringLiteral("掌声 很响亮的"), 5), QStringLiteral("掌声 很响"));
}

}  // namespace
}  // namespace qv7::test
