// The board of the real program driven from outside: qv7ctl and calls on the private session bus
// of the test's desktop. Effects named by id, name and resource name sound on the card's sink and
// mark their button; stop stops them; the list is the board's; the volume and the Hotkey switch
// follow and are saved; a load into a key reaches the virtual card and is told by a signal; bad
// words, a load while one runs and a call while a dialog is open are refused and change nothing.
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "library/EffectRecord.h"
#include "mainwnd/Desktop.h"
#include "playback/MonitorRecorder.h"
#include "qv7ctl/Qv7ctlRun.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace qv7::e2e {
namespace {

// Drives a real instance of the program from three sides: runs of qv7ctl, direct calls on the
// session bus, and xdotool clicks and keys. What happened is read back from window images, a
// recording of the card's sink, the settings file, the files in the virtual card's folder, and the
// signals that BoardSignals queues until a test asks for them by name. The fixture fixes the
// order: card folder first, then the program, then the signal subscription once the board is on
// the bus, then one round-trip call before a test acts. Derived fixtures change only what exists
// before the start.
const QPoint kFirstHostButton(123, 120);  // "Come to the stage" (3600, zcr_ccyx)
constexpr int kFirstButtonLeftEdge = 37;  // its outline, where the playing mark shows
const QRect kVolumeSlider(60, 405, 240, 16);
const QPoint kHotKeySwitch(347, 413);
const QPoint kHotKeyDialogOk(271, 105);  // in the hotkey dialog
const QSize kHotKeyDialogSize(340, 146);
const QPoint kStopButton(39, 412);
constexpr int kSecond = 48000;

// The signals of the board, as they arrive on the test's own connection.
class BoardSignals : public QObject {
    Q_OBJECT
public:
    // Catch takes the whole message, so one slot serves signals with different arguments.
    // PropertiesChanged belongs to the standard properties interface, not to the board's, and so
    // needs its own subscription.
    explicit BoardSignals(QDBusConnection bus) : bus_(bus) {
        for (const char* name : {"PlaybackStarted", "PlaybackStopped", "LoadFinished"}) {
            bus_.connect(QStringLiteral("com.brivelo.qv7"), QStringLiteral("/com/brivelo/qv7"),
                         QStringLiteral("com.brivelo.qv7.Board"), QLatin1String(name), this,
                         SLOT(Catch(QDBusMessage)));
        }
        bus_.connect(QStringLiteral("com.brivelo.qv7"), QStringLiteral("/com/brivelo/qv7"),
                     QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this, SLOT(Catch(QDBusMessage)));
    }
    // The arguments of the next `name` that comes within `ms` (taken off the list), else empty.
    std::optional<QVariantList> Next(const QString& name, int ms = 15000) {
        // The signals reach Catch through the event loop, so the wait has to turn that loop
        // itself; a plain sleep would deliver nothing. The list is searched before the first turn,
        // so a signal that came earlier is found at once.
        const QDeadlineTimer deadline(ms);
        do {
            for (auto it = got_.begin(); it != got_.end(); ++it) {
                if (it->member() == name) {
                    // The arguments are copied out before erase destroys the message they belong
                    // to. The oldest match goes first, and signals of other names stay queued for
                    // later calls.
                    const QVariantList arguments = it->arguments();
                    got_.erase(it);
                    return arguments;
                }
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }
    void Forget() {
        QCoreApplication::processEvents();
        got_.clear();
    }

public slots:
    void Catch(const QDBusMessage& message) { got_.push_back(message); }

private:
    // A QDBusConnection is a handle to a shared connection. This copy therefore listens on the
    // same connection the fixture calls on, which is what lets a finished call prove that the
    // subscriptions are in place.
    QDBusConnection bus_;
    std::vector<QDBusMessage> got_;
};

test::ToolRun Qv7ctl(const QStringList& arguments) {
    return test::RunQv7ctl(arguments, QProcessEnvironment::systemEnvironment());
}

// An RMS above 1000 needs samples above 1000, far over the 300 that counts as silence below, so a
// noise that passes for silence cannot pass for sound.
bool Loud(const std::vector<int16_t>& samples) {
    return test::SoundingRms(samples) > 1000;
}

// Nothing louder than a whisper in the last 0.4 s.
bool EndsSilent(const std::vector<int16_t>& samples) {
    // 48,000 * 4 / 10 = 19,200 samples. A shorter recording gives false, which also keeps the
    // iterator below from running before the beginning. A recording that never sounded gives true,
    // so a test has to see Loud first.
    const std::size_t tail = kSecond * 4 / 10;
    if (samples.size() < tail) {
        return false;
    }
    return std::all_of(samples.end() - tail, samples.end(),
                       [](int16_t s) { return std::abs(s) <= 300; });
}

// The first host effect sounds for 3.9 s (4.6 s with its quiet end): what sounded for less than
// 3 s was stopped.
bool CutShort(const std::vector<int16_t>& samples) {
    const auto loud = [](int16_t s) { return std::abs(s) > 300; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // Searching backwards gives a reverse iterator, and its distance to rend() is the index just
    // past the last loud sample.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    // A recording with no loud sample is not one that was cut short: a missing sound must not pass
    // as a successful stop.
    if (first == samples.end()) {
        return false;
    }
    // Loud from index 1,000 through 96,999 gives 97,000 - 1,000 = 96,000 samples, or 2 s, under
    // the limit of 144,000. The full 3.9 s give about 187,200 and fail. Ask only after EndsSilent:
    // an effect still playing after 2 s would look short too.
    const auto span = (samples.rend() - last) - (first - samples.begin());
    return span < kSecond * 3;
}

class RemoteE2eTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test's body, but TearDown still runs, which is why TearDown
    // checks that program_ exists.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir().mkpath(CardDir());
        if (PluggedAtStart()) {
            // The empty file named present is what makes the card plugged in. Without it the
            // folder still exists, but a load is answered with NoCard.
            QFile(CardDir() + QStringLiteral("/present")).open(QIODevice::WriteOnly);
        }
        // Not yet running: qv7ctl says so and starts nothing.
        const test::ToolRun early = Qv7ctl({QStringLiteral("play"), QStringLiteral("3600")});
        EXPECT_EQ(early.exitCode, 1);
        EXPECT_TRUE(early.err.contains("not running")) << early.err.constData();
        // This also shows that the name is free, so no program left from an earlier test can
        // answer in place of the one started next.
        EXPECT_FALSE(BoardOnTheBus());

        program_ =
            std::make_unique<Program>(home_.path() + QStringLiteral("/share"),
                                      QStringList{QStringLiteral("--virtual-card"), CardDir()});
        window_ = program_->WaitForMainWindow();
        ASSERT_FALSE(window_.isEmpty());
        // A visible window does not prove that the name is registered, so each is waited for on
        // its own.
        ASSERT_TRUE(WaitFor([&] { return BoardOnTheBus(); })) << "the board is not on the bus";
        signals_ = std::make_unique<BoardSignals>(bus_);
        // The signals' match rule is in place once a call made the round trip.
        Call(QStringLiteral("Playing"), {});
    }
    void TearDown() override {
        signals_.reset();
        if (program_) {
            // Checked before Terminate, because a program that had already ended by itself with
            // code 0 would pass the exit check below.
            EXPECT_TRUE(program_->Running()) << "the program did not keep running";
            program_->Terminate();
            EXPECT_EQ(program_->Finish(), 0);
        }
    }
    virtual bool PluggedAtStart() const { return true; }
    // Asks the bus itself whether the name has an owner, so the question needs no answer from the
    // program and does not start it.
    bool BoardOnTheBus() {
        return bus_.interface()->isServiceRegistered(QStringLiteral("com.brivelo.qv7")).value();
    }
    QString CardDir() const { return home_.path() + QStringLiteral("/card"); }
    // The virtual card reads its faults file again whenever it changed.
    void SetCardLatency(const QByteArray& line) {
        // WriteOnly empties the file first, so the new line replaces the former latency instead of
        // being added after it.
        QFile faults(CardDir() + QStringLiteral("/faults"));
        ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
        faults.write(line);
    }
    // The settings are stored as UTF-16, two bytes a unit, hence the halved size: the 18 bytes of
    // "Volume=76" make 9 units. A file that is not there yet gives an empty text, so a check that
    // something is absent means little until the text is known to be non-empty.
    QString SettingsText() const {
        QFile file(home_.path() + QStringLiteral("/share/BriveloQv7/qv2enconfig.ini"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }
    // Error replies come back as messages as well, so callers can read errorName() from the same
    // result. Callers take answers with value(0), which gives an invalid QVariant when there are
    // no arguments, so a failed call ends in a failed comparison and not in a crash.
    QDBusMessage Call(const QString& member, const QVariantList& arguments,
                      const QString& interface = QStringLiteral("com.brivelo.qv7.Board")) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("com.brivelo.qv7"),
                                           QStringLiteral("/com/brivelo/qv7"), interface, member);
        call.setArguments(arguments);
        // BlockWithGui keeps the event loop turning while it waits, so signals sent before the
        // reply can still be queued by BoardSignals.
        return bus_.call(call, QDBus::BlockWithGui, 15000);
    }
    // Moves the pointer off the controls, so that a hover look cannot be taken for the playing
    // mark or for a moved slider.
    void PointerAway() { Shell(QStringLiteral("xdotool mousemove 5 790")); }
    bool FirstButtonPlaying() {
        PointerAway();
        // Looks along row 120 in columns 35 to 39 only, a narrow strip around the outline's left
        // edge, so red elsewhere on the button does not count.
        return AnyReddish(WindowImage(window_), kFirstHostButton.y(), kFirstButtonLeftEdge - 2,
                          kFirstButtonLeftEdge + 2);
    }
    std::unique_ptr<test::MonitorRecorder> RecordCard(const QString& name) {
        return test::RecordCardSink(home_.path() + u'/' + name + QStringLiteral(".raw"));
    }

    // Declared first and so destroyed last: the folder with the settings, the card and the
    // recordings outlives the program that uses it.
    QTemporaryDir home_;
    QDBusConnection bus_ = QDBusConnection::sessionBus();
    std::unique_ptr<Program> program_;
    std::unique_ptr<BoardSignals> signals_;
    QString window_;
};

TEST_F(RemoteE2eTest, PlayByIdNameAndResourceSoundsMarksAndStops) {
    for (const QString& word : {QStringLiteral("3600"), QStringLiteral("Come to the stage"),
                                QStringLiteral("ZCR_ccyx")}) {
        SCOPED_TRACE(word.toStdString());
        // Recording begins before the effect, so its first sound is caught, and each word gets a
        // new recorder, so CutShort measures one run alone.
        auto recorder = RecordCard(QStringLiteral("play"));
        const test::ToolRun play = Qv7ctl({QStringLiteral("play"), word});
        ASSERT_EQ(play.exitCode, 0) << play.err.constData();
        // A timeout gives an empty optional, which equals no list and fails here. The braces
        // matter: QVariantList{3600} holds the one value 3600, while parentheses would make 3600
        // empty ones.
        EXPECT_EQ(signals_->Next(QStringLiteral("PlaybackStarted")), QVariantList{3600});
        EXPECT_TRUE(WaitFor([&] { return Loud(recorder->SoFar()); }))
            << "nothing on the card's sink";
        EXPECT_TRUE(WaitFor([&] { return FirstButtonPlaying(); })) << "the button is not marked";
        EXPECT_EQ(Call(QStringLiteral("Playing"), {}).arguments().value(0), QVariant(3600));

        // The checks between the start and this stop use up playing time. Together they must stay
        // under 3 s, or CutShort fails even though the stop worked.
        const test::ToolRun stop = Qv7ctl({QStringLiteral("stop")});
        ASSERT_EQ(stop.exitCode, 0) << stop.err.constData();
        EXPECT_EQ(signals_->Next(QStringLiteral("PlaybackStopped")), QVariantList{3600});
        // Silence has to come before CutShort is asked. If stop did nothing, this wait would go on
        // to the effect's own end and the span would then exceed 3 s.
        EXPECT_TRUE(WaitFor([&] { return EndsSilent(recorder->SoFar()); }));
        EXPECT_TRUE(CutShort(recorder->SoFar())) << "the effect went on after stop";
        // -1 is the board's answer when nothing plays.
        EXPECT_EQ(Call(QStringLiteral("Playing"), {}).arguments().value(0), QVariant(-1));
        EXPECT_TRUE(WaitFor([&] { return !FirstButtonPlaying(); })) << "the mark stayed";
    }
}

TEST_F(RemoteE2eTest, ListIsTheBoard) {
    const test::ToolRun list = Qv7ctl({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(list.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << list.out.constData();
    ASSERT_EQ(rows.size(), kBuiltinEffectCount) << "a first start has no custom effects";
    // Runs on across the groups, so the check covers the order of the whole list as well as the
    // ids inside each group.
    int row = 0;
    // One caption for each built-in group, in the order of kBuiltinGroups. A new group needs its
    // caption here, since tabs[group] would otherwise reach past the end.
    const QStringList tabs = {"Host", "MC", "Humor", "Human", "Living"};
    for (int group = 0; group < kBuiltinGroupCount; ++group) {
        for (int i = 0; i < kBuiltinGroups[group].count; ++i, ++row) {
            const QJsonObject effect = rows[row].toObject();
            EXPECT_EQ(effect[QStringLiteral("id")].toInt(), kBuiltinGroups[group].firstId + i);
            EXPECT_EQ(effect[QStringLiteral("tab")].toString(), tabs[group]) << row;
            EXPECT_FALSE(effect[QStringLiteral("name")].toString().isEmpty()) << row;
        }
    }
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Come to the stage"));
    EXPECT_EQ(rows[4].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Cheering applause"));
    // The first eight host effects carry the keypad keys of a first start.
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("hotkey")].toString(), QStringLiteral("Num 1"));
    EXPECT_EQ(rows[7].toObject()[QStringLiteral("hotkey")].toString(), QStringLiteral("Num 8"));
    // Passes both when the ninth effect has no hotkey field and when the field is empty, as
    // toString() gives an empty text for either.
    EXPECT_EQ(rows[8].toObject()[QStringLiteral("hotkey")].toString(), QString());

    // The plain list holds the same effects, one a line.
    const test::ToolRun plain = Qv7ctl({QStringLiteral("list")});
    EXPECT_EQ(plain.out.count('\n'), kBuiltinEffectCount);
    EXPECT_TRUE(plain.out.startsWith("3600  Host")) << plain.out.constData();
}

TEST_F(RemoteE2eTest, VolumeAndSwitchFollowAndAreSaved) {
    // Waits until the first start has written its settings, and fixes the starting value, so that
    // Volume=30 below can only come from the command.
    ASSERT_TRUE(WaitFor([&] { return SettingsText().contains(QStringLiteral("Volume=76")); }));
    PointerAway();
    const QImage before = WindowImage(window_).copy(kVolumeSlider);
    ASSERT_EQ(Qv7ctl({QStringLiteral("volume"), QStringLiteral("30")}).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return SettingsText().contains(QStringLiteral("Volume=30")); }))
        << qPrintable(SettingsText());
    EXPECT_TRUE(WaitFor([&] { return WindowImage(window_).copy(kVolumeSlider) != before; }))
        << "the slider did not move";
    EXPECT_EQ(Qv7ctl({QStringLiteral("volume")}).out, QByteArray("30\n"));
    const auto told = signals_->Next(QStringLiteral("PropertiesChanged"));
    ASSERT_TRUE(told.has_value()) << "the change was not told";
    QVariantMap changed;
    // Argument 0 is the interface's name and argument 1 the map of changed values. Qt hands a
    // nested map over still packed as a QDBusArgument, so it has to be streamed into a QVariantMap
    // before it can be compared.
    told->value(1).value<QDBusArgument>() >> changed;
    // Compares the whole map, so another property told along with the volume would fail as well.
    EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("Volume"), 30}}));

    const auto switchOn = [&] {
        // The toggle's track alone: its caption stays red.
        return AnyReddish(WindowImage(window_), kHotKeySwitch.y(), kHotKeySwitch.x() - 10,
                          kHotKeySwitch.x() + 2);
    };
    // The switch must be on to begin with, or the check for off below would pass without any
    // change.
    ASSERT_TRUE(switchOn());
    ASSERT_EQ(Qv7ctl({QStringLiteral("hotkeys"), QStringLiteral("off")}).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return SettingsText().contains(QStringLiteral("EnableHotKey=0")); }));
    EXPECT_TRUE(WaitFor([&] { return !switchOn(); })) << "the switch did not follow";
    EXPECT_EQ(Qv7ctl({QStringLiteral("hotkeys")}).out, QByteArray("off\n"));
}

TEST_F(RemoteE2eTest, LoadIntoKeyReachesTheCardAndIsTold) {
    // A quick load could end before the second call comes: slow until that call was answered.
    SetCardLatency("latency_ms 20\n");
    // The call answers "started" at once, and the outcome comes later with LoadFinished. The key
    // is given as a small "b" and reported back as "B".
    const QDBusMessage started = Call(QStringLiteral("LoadIntoKey"),
                                      {QStringLiteral("Come to the stage"), QStringLiteral("b")});
    ASSERT_EQ(started.arguments().value(0), QVariant(QStringLiteral("started")))
        << qPrintable(started.errorMessage());
    // A second load while the first runs changes nothing.
    const QDBusMessage second =
        Call(QStringLiteral("LoadIntoKey"), {QStringLiteral("3601"), QStringLiteral("C")});
    EXPECT_EQ(second.errorName(), QStringLiteral("com.brivelo.qv7.Error.LoadRunning"));
    // At 20 ms a block, the 13,790 blocks of this effect would take about 276 s, far beyond the 60
    // s waited below. It must stay after the second call, which needs the first load still
    // running.
    SetCardLatency("latency_ms 0\n");

    const auto finished = signals_->Next(QStringLiteral("LoadFinished"), 60000);
    ASSERT_TRUE(finished.has_value()) << "no LoadFinished";
    EXPECT_EQ(*finished, (QVariantList{QStringLiteral("B"), true, QString()}));
    // A plain PCM WAV header takes 44 bytes, so a larger file holds samples too. Key B is
    // key2.wav; key3.wav, for C, would show that the refused load had written something.
    EXPECT_GT(QFileInfo(CardDir() + QStringLiteral("/key2.wav")).size(), 44);
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key3.wav")));
}

// Two custom effects of one name, in the settings before the start.
class RemoteCustomE2eTest : public RemoteE2eTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        CAppConfig settings;
        const QString data = home_.path() + QStringLiteral("/share/BriveloQv7");
        QDir().mkpath(data);
        settings.LoadSettings(data, nullptr);
        for (const char* file : {"/one.mp3", "/two.mp3"}) {
            const QString path = home_.path() + QLatin1String(file);
            // Empty files are enough, since the effects are only listed and refused, not played.
            QFile(path).open(QIODevice::WriteOnly);
            ASSERT_TRUE(settings.AddCustomEffect(
                MakeEffectRecord(kEffectCustom, QStringLiteral("Twin"), path)));
        }
        // Comes last because it starts the program, which has to find both effects in its
        // settings.
        RemoteE2eTest::SetUp();
    }
};

TEST_F(RemoteCustomE2eTest, CustomEffectsAreListedAndAnAmbiguousNameIsRefused) {
    const test::ToolRun list = Qv7ctl({QStringLiteral("list"), QStringLiteral("--json")});
    const QJsonArray rows = QJsonDocument::fromJson(list.out).array();
    ASSERT_EQ(rows.size(), kBuiltinEffectCount + 2) << list.out.constData();
    for (int i = 0; i < 2; ++i) {
        // Custom effects follow the built-in ones in the list and are numbered from
        // kCustomFirstId, here 6000 and 6001, the ids that the refusal names below.
        const QJsonObject effect = rows[kBuiltinEffectCount + i].toObject();
        EXPECT_EQ(effect[QStringLiteral("id")].toInt(), kCustomFirstId + i);
        EXPECT_EQ(effect[QStringLiteral("tab")].toString(), QStringLiteral("Custom"));
        EXPECT_EQ(effect[QStringLiteral("name")].toString(), QStringLiteral("Twin"));
    }
    const test::ToolRun play = Qv7ctl({QStringLiteral("play"), QStringLiteral("Twin")});
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_TRUE(play.err.contains("(ids 6000, 6001)")) << play.err.constData();
    // Waiting for a signal that must not come takes the full time whenever the test passes, hence
    // 500 ms in place of the usual 15 s.
    EXPECT_FALSE(signals_->Next(QStringLiteral("PlaybackStarted"), 500).has_value());
}

class RemoteWithoutCardE2eTest : public RemoteE2eTest {
protected:
    bool PluggedAtStart() const override { return false; }
};

TEST_F(RemoteWithoutCardE2eTest, LoadIsRefusedAndNoDialogOpens) {
    const QDBusMessage refused =
        Call(QStringLiteral("LoadIntoKey"), {QStringLiteral("3600"), QStringLiteral("A")});
    EXPECT_EQ(refused.errorName(), QStringLiteral("com.brivelo.qv7.Error.NoCard"));
    // The one window is the main window, so the refusal went to the caller alone.
    EXPECT_EQ(VisibleWindows(program_->Pid()).size(), 1) << "a window opened";
    EXPECT_FALSE(QFileInfo::exists(CardDir() + QStringLiteral("/key1.wav")));
}

// The stop button's menu, its hotkey item, the dialog, `keys`, OK. False when a window did not
// show or go.
// Opens the stop button's menu: true once a window as wide as a menu (100 px at least) shows
// that was not there before; the button's own tip, narrower, may come and go meanwhile.
bool OpenStopMenu(const QString& window, qint64 pid) {
    // Taken before the click, so that the menu can be told from windows that were already open.
    const QStringList before = VisibleWindows(pid);
    Click(window, kStopButton, 3);
    return WaitFor([&] {
        const QStringList now = VisibleWindows(pid);
        return std::any_of(now.begin(), now.end(), [&](const QString& w) {
            return !before.contains(w) && Geometry(w).width() >= 100;
        });
    });
}

// True means that the dialog closed, not that the key was accepted: a key already in use is
// refused and still gives true. Callers have to check the settings for what was stored.
bool SetStopHotKey(const QString& window, qint64 pid, const QString& keys) {
    if (!OpenStopMenu(window, pid)) {
        ADD_FAILURE() << "the stop button's menu did not show";
        return false;
    }
    Shell(QStringLiteral("xdotool key --delay 150 Down Return"));
    QString dialog;
    if (!WaitFor([&] {
            for (const QString& w : VisibleWindows(pid)) {
                // The dialog is known by its exact size, 340 by 146, so a change of its layout
                // needs kHotKeyDialogSize and the place of its OK button changed too.
                if (w != window && Geometry(w).size() == kHotKeyDialogSize) {
                    dialog = w;
                }
            }
            return !dialog.isEmpty();
        })) {
        ADD_FAILURE() << "the hotkey dialog did not show";
        return false;
    }
    // --sync holds the keys back until the dialog has the focus; sent earlier they could go to
    // another window.
    Shell(QStringLiteral("xdotool windowfocus --sync %1 key --delay 100 %2").arg(dialog, keys));
    Click(dialog, kHotKeyDialogOk);
    if (!WaitFor([&] { return !VisibleWindows(pid).contains(dialog); })) {
        ADD_FAILURE() << "the hotkey dialog did not close";
        return false;
    }
    return true;
}

TEST_F(RemoteE2eTest, TheStopHotKeyStopsWhileAnotherWindowHasTheFocus) {
    // With Num Lock off, the keypad's 1 key acts as End, and the clash with the first effect's
    // hotkey would not be tested.
    ASSERT_EQ(Shell(QStringLiteral("numlockx on; echo $?")), QStringLiteral("0"));
    // An empty text would also lack StopHotKey, so the settings must exist before its absence
    // below proves anything.
    ASSERT_TRUE(WaitFor([&] { return !SettingsText().isEmpty(); }));
    // Keypad 1 is the first host effect's: refused, nothing stored.
    ASSERT_TRUE(SetStopHotKey(window_, program_->Pid(), QStringLiteral("KP_1")));
    EXPECT_TRUE(WaitFor([&] { return VisibleWindows(program_->Pid()).size() > 1; }))
        << "no tip said why";
    EXPECT_FALSE(SettingsText().contains(QStringLiteral("StopHotKey")));

    ASSERT_TRUE(SetStopHotKey(window_, program_->Pid(), QStringLiteral("ctrl+F12")));
    EXPECT_TRUE(WaitFor([&] {
        return SettingsText().contains(QStringLiteral("StopHotKey=131195"));
    })) << qPrintable(SettingsText());

    // Holds the focus from here on, so the key press goes to a foreign window and can stop the
    // effect only as a global hotkey.
    const OtherProgram other;
    ASSERT_FALSE(other.Window().isEmpty());
    auto recorder = RecordCard(QStringLiteral("stop-hotkey"));
    ASSERT_EQ(Qv7ctl({QStringLiteral("play"), QStringLiteral("3600")}).exitCode, 0);
    ASSERT_EQ(signals_->Next(QStringLiteral("PlaybackStarted")), QVariantList{3600});
    ASSERT_TRUE(WaitFor([&] { return Loud(recorder->SoFar()); }));
    other.Press(QStringLiteral("ctrl+F12"));
    EXPECT_EQ(signals_->Next(QStringLiteral("PlaybackStopped")), QVariantList{3600})
        << "the stop hotkey did not stop";
    EXPECT_TRUE(WaitFor([&] { return EndsSilent(recorder->SoFar()); }));
    EXPECT_TRUE(CutShort(recorder->SoFar())) << "the effect played to its end";

    // Deleted through the menu ("Modify hotkey", "Delete hotkey"): its line goes to 0.
    ASSERT_TRUE(OpenStopMenu(window_, program_->Pid()));
    Shell(QStringLiteral("xdotool key --delay 150 Down Down Return"));
    // The earlier value began with 1, so this text cannot match the old line: the entry is kept
    // and set to 0.
    EXPECT_TRUE(WaitFor([&] { return SettingsText().contains(QStringLiteral("StopHotKey=0")); }));
}

TEST_F(RemoteE2eTest, BadCallsAreRefusedAndChangeNothing) {
    const QString before = SettingsText();
    // `says` is a piece of the error text expected from qv7ctl, and `what` names the case in a
    // failure message.
    struct Case {
        const char* what;
        QStringList arguments;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"unknown", {"play", "No such effect"}, "no effect is called"},
        {"empty", {"play", ""}, "no effect named"},
        {"10,000 characters", {"play", QString(10000, u'x')}, "at most 260"},
    };
    for (const Case& c : cases) {
        const test::ToolRun run = Qv7ctl(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.err.contains(c.says)) << c.what << ": " << run.err.constData();
    }
    EXPECT_EQ(Call(QStringLiteral("LoadIntoKey"), {QStringLiteral("3600"), QStringLiteral("E")})
                  .errorName(),
              QStringLiteral("com.brivelo.qv7.Error.InvalidArgument"));
    // The standard Set call takes its value as a D-Bus variant, hence the QDBusVariant around 150;
    // a bare number would not fit the signature. A volume too high is refused, not lowered to the
    // maximum.
    EXPECT_EQ(Call(QStringLiteral("Set"),
                   {QStringLiteral("com.brivelo.qv7.Board"), QStringLiteral("Volume"),
                    QVariant::fromValue(QDBusVariant(150))},
                   QStringLiteral("org.freedesktop.DBus.Properties"))
                  .errorName(),
              QStringLiteral("com.brivelo.qv7.Error.InvalidArgument"));

    // The hotkey dialog of the first effect's menu holds the window: changes wait for it.
    Click(window_, kFirstHostButton, 3);
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows(program_->Pid()).size() > 1; }));
    // Two steps down choose the second item of the effect's menu. Keys are used because they do
    // not depend on where the menu opened.
    Shell(QStringLiteral("xdotool key --delay 150 Down Down Return"));
    QString dialog;
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& w : VisibleWindows(program_->Pid())) {
            if (w != window_ && Geometry(w).size() == kHotKeyDialogSize) {
                dialog = w;
            }
        }
        return !dialog.isEmpty();
    })) << "the hotkey dialog did not show";
    const test::ToolRun play = Qv7ctl({QStringLiteral("play"), QStringLiteral("3600")});
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_TRUE(play.err.contains("dialog")) << play.err.constData();
    EXPECT_EQ(Qv7ctl({QStringLiteral("volume"), QStringLiteral("10")}).exitCode, 1);
    // OK with the key it had: nothing changes.
    Click(dialog, kHotKeyDialogOk);
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(program_->Pid()).contains(dialog); }));

    // Signals stay queued until a test takes them, so this one check covers all the refused plays
    // above, including those from the start of the test.
    EXPECT_FALSE(signals_->Next(QStringLiteral("PlaybackStarted"), 500).has_value())
        << "a refused call played";
    // Compares the complete settings, so neither volume 150 or 10 nor the OK on an unchanged key
    // may have left a trace.
    EXPECT_EQ(SettingsText(), before);
}

}  // namespace
}  // namespace qv7::e2e

// No switches are passed, so the tests run on the desktop's default setup, which has to offer a
// session bus and sound. The moc include below must stay, because BoardSignals declares Q_OBJECT
// inside a .cpp file.
int main(int argc, char** argv) {
    return qv7::e2e::RunDesktopTests(argc, argv);
}

#include "RemoteE2eTest.moc"
