// Host windows and dialogs: their look from the layout, events reaching the host, the message
// map (close, commands, timers, posted messages from other threads), message filters and the
// loops of the main window and of modal dialogs.
#include "ToolkitFixture.h"

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/HostDialog.h"
#include "toolkit/HostWnd.h"
#include "toolkit/VirtualKeys.h"
#include "toolkit/XmlDoc.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

namespace qv7::test {
namespace {

// A host that writes down what reaches it, so that tests can check order, ids and thread
// afterwards. Two of its handlers also act: the timer stops itself on its second tick, and closing
// can be refused.
class RecordingHost : public SHostWnd {
public:
    using SHostWnd::SHostWnd;
    std::vector<int> events;
    std::vector<int> eventIds;
    std::vector<int> timers;
    std::vector<std::pair<unsigned, quintptr>> messages;
    // Runs parallel to messages: entry i tells whether message i was handled on the application's
    // thread.
    std::vector<bool> onUiThread;
    unsigned checkedState = 0;
    QPoint menuPoint;
    bool inited = false;
    int closeCount = 0;
    bool refuseClose = false;

protected:
    bool OnInitDialog() override {
        inited = true;
        return true;
    }
    // The id has to be compared before each cast, as the event's concrete type is known only from
    // it. Just the latest state and menu point are kept, while ids pile up until a test clears
    // them.
    bool OnEvent(SEvent& evt) override {
        events.push_back(evt.Id());
        eventIds.push_back(evt.IdFrom());
        if (evt.Id() == kEvtStateChanged) {
            checkedState = static_cast<EventStateChanged&>(evt).newState;
        }
        if (evt.Id() == kEvtCtxMenu) {
            menuPoint = static_cast<EventCtxMenu&>(evt).pt;
        }
        return true;
    }
    void OnTimer(int id) override {
        timers.push_back(id);
        // Stopping the timer from within its own handler holds the count at two, however long the
        // loop goes on.
        if (timers.size() == 2) {
            KillTimer(id);
        }
    }
    // The window goes only if this handler calls DestroyWindow; returning without it is how a
    // close is refused.
    void OnClose() override {
        ++closeCount;
        if (!refuseClose) {
            DestroyWindow();
        }
    }
    bool ProcessMessage(SMsg& msg, qintptr* result) override {
        // Messages from kUser up are recorded and end here. The others must go on to the base
        // class, or close and the rest of the built-in handling would stop working.
        if (msg.message >= wm::kUser) {
            messages.emplace_back(msg.message, msg.wParam);
            onUiThread.push_back(QThread::currentThread() == qApp->thread());
            *result = 0;
            return true;
        }
        return SHostWnd::ProcessMessage(msg, result);
    }
};

class HostTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        LoadUiDef();
    }
};

TEST_F(HostTest, WindowTakesItsLookFromTheLayout) {
    RecordingHost host(QStringLiteral("LAYOUT:TESTWND"));
    ASSERT_TRUE(host.Create());
    EXPECT_TRUE(host.inited);
    // A second Create fails while the window exists; after DestroyWindow, further down, it
    // succeeds again.
    EXPECT_FALSE(host.Create());
    QWidget* w = host.Widget();
    EXPECT_EQ(w->size(), QSize(300, 200));
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool is made of several bits, some shared with other window types, so the masked value
    // is compared with the whole of it; a test for non-zero would pass for a plain window too.
    EXPECT_TRUE((w->windowFlags() & Qt::Tool) == Qt::Tool);
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    // The icon is not part of the first frame: it comes after it.
    EXPECT_TRUE(w->windowIcon().isNull());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test Title"));
    EXPECT_EQ(host.Name(), QStringLiteral("testwnd"));
    EXPECT_EQ(host.GetRoot()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("cap"))->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("btn_close"))->geometry(),
              QRect(285, 10, 10, 10));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("body"))->geometry(), QRect(0, 30, 300, 170));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("btn_close"))->GetToolTipText(),
              QStringLiteral("Close"));
    // The shadow skin is drawn with its alpha into a translucent window.
    host.ShowWindow(sw::kShowNoActivate);
    EXPECT_TRUE(host.IsVisible());
    // The icon arrives through the event loop, so events are pumped until it is there, for at most
    // five seconds.
    const QDeadlineTimer deadline(5000);
    while (w->windowIcon().isNull() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(w->windowIcon().isNull());
    host.DestroyWindow();
    EXPECT_FALSE(host.IsWindow());
    // The controls go with the window, and looking one up afterwards gives null.
    EXPECT_EQ(host.FindChildByName(QStringLiteral("cap")), nullptr);
    // And it can be made again.
    EXPECT_TRUE(host.Create());
}

TEST_F(HostTest, AMissingOrForeignLayoutGivesAnEmptyWindow) {
    // Whether the layout is absent or unusable, Create still succeeds with a childless root. Its
    // result therefore doesn't tell a caller that the layout was found; the log does.
    for (const char* name : {"LAYOUT:NONE", "NOT_A_LAYOUT", "MALFORMED"}) {
        SCOPED_TRACE(name);
        SHostWnd host(QString::fromLatin1(name));
        ASSERT_TRUE(host.Create());
        EXPECT_TRUE(host.IsWindow());
        EXPECT_TRUE(host.GetRoot()->GetChildWindows().isEmpty());
    }
    EXPECT_TRUE(Logged({"window LAYOUT:NONE has no layout"})) << LogText();
    EXPECT_TRUE(Logged({"root <menu>, not <SOUI>"}));
}

TEST_F(HostTest, ControlEventsReachTheControlsSubscribersThenTheHost) {
    RecordingHost host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    host.ShowWindow(sw::kShow);
    SWindow* ok = host.FindChildByName(QStringLiteral("btnOK"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
    // Pushed, released (state changes), then the command.
    ASSERT_EQ(host.events.size(), 3u);
    EXPECT_EQ(host.events[0], kEvtStateChanged);
    EXPECT_EQ(host.events[2], kEvtCmd);
    EXPECT_EQ(host.eventIds[2], 77);
    host.events.clear();

    // A subscriber that handles the event keeps it from the host.
    int seen = 0;
    const int token = ok->SubscribeEvent(kEvtCmd, [&](SEvent& e) {
        ++seen;
        EXPECT_EQ(e.SenderWindow(), ok);
        return true;
    });
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen, 1);
    // Counts commands alone, since the state changes of a press and release still reach the host
    // when the command is held back.
    const auto commands = [&host] {
        return std::count(host.events.begin(), host.events.end(), kEvtCmd);
    };
    EXPECT_EQ(commands(), 0);
    // The handler has to go before the next check: it would keep a command from the host, and the
    // count would be 0 even if the outside release did click.
    ok->UnsubscribeEvent(token);
    // Released outside: no click.
    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(commands(), 0);

    // The check changes state before its command event; the state change carries the checked
    // bit.
    host.events.clear();
    auto* chk = host.FindChildByName2<SCheckBox>(QStringLiteral("chk"));
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(chk->IsChecked());
    EXPECT_TRUE(host.checkedState & kStateChecked);
    // How many state changes a click on the box raises is left open; what matters is that there is
    // one and that the command comes last.
    ASSERT_GE(host.events.size(), 2u);
    EXPECT_EQ(host.events.back(), kEvtCmd);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), kEvtStateChanged),
              host.events.end());

    // Right click: the point is in the host window's client coordinates.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 4), ok->mapToGlobal(QPoint(3, 4)));
    QApplication::sendEvent(ok, &menu);
    EXPECT_EQ(host.events.back(), kEvtCtxMenu);
    EXPECT_EQ(host.menuPoint, ok->mapTo(host.Widget(), QPoint(3, 4)));
}

TEST_F(HostTest, TimersCloseAndPostedMessagesFromOtherThreads) {
    RecordingHost host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    EXPECT_TRUE(host.SetTimer(1004, 1));
    // The macro runs the event loop until the second tick, by which time OnTimer has killed the
    // timer.
    QTRY_COMPARE(host.timers.size(), 2u);
    EXPECT_FALSE(host.HasTimer(1004));
    EXPECT_EQ(host.timers[0], 1004);

    std::thread worker([&host] {
        for (quintptr i = 0; i < 3; ++i) {
            host.PostMessage(wm::kUser + 1, i);
        }
    });
    // Joining first means that the three messages are posted while this thread runs no loop. They
    // have to wait in a queue and are handled here, in the order posted, not on the worker.
    worker.join();
    QTRY_COMPARE(host.messages.size(), 3u);
    for (quintptr i = 0; i < 3; ++i) {
        EXPECT_EQ(host.messages[i].second, i);
        EXPECT_TRUE(host.onUiThread[i]);
    }
    // A message for a window that went meanwhile is dropped.
    host.PostMessage(wm::kUser + 2, 9);
    // close() asks through OnClose; with refuseClose set the window stays and only the count goes
    // up.
    host.refuseClose = true;
    host.Widget()->close();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_TRUE(host.IsWindow());
    host.refuseClose = false;
    // SendMessage is handled before it returns, so the window is already gone on the next line.
    host.SendMessage(wm::kClose);
    EXPECT_FALSE(host.IsWindow());
    // Gives the message posted earlier its chance to arrive; the count staying at three shows that
    // it was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages.size(), 3u);
}

TEST_F(HostTest, TheApplicationWindowEndsTheLoop) {
    SXmlDoc doc;
    ASSERT_TRUE(doc.ParseString(QStringLiteral("<SOUI appWnd=\"1\" width=\"50\" height=\"50\"/>"),
                                QStringLiteral("app")));
    SHostWnd host;
    // Run on a host that has no window returns -1 at once and does not wait in a loop.
    EXPECT_EQ(App().Run(&host), -1);
    ASSERT_TRUE(host.CreateFromDoc(doc));
    // Run blocks, so the close is queued beforehand and fires once the loop is turning. Closing a
    // window marked appWnd="1" ends the loop with 0.
    QTimer::singleShot(0, [&host] { host.SendMessage(wm::kClose); });
    EXPECT_EQ(App().Run(&host), 0);
    EXPECT_FALSE(host.IsWindow());
}

// Returning true consumes the message, so it goes no further; anything but a space key press is
// let through.
class SpaceFilter : public IMessageFilter {
public:
    int seen = 0;
    bool PreTranslateMessage(SMsg* msg) override {
        if (msg->message == wm::kKeyDown && msg->wParam == vk::kSpace) {
            ++seen;
            return true;
        }
        return false;
    }
};

TEST_F(HostTest, KeysPassTheFiltersOfTheRunningLoopOnly) {
    RecordingHost host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    host.ShowWindow(sw::kShowNormal);
    // A widget has keyboard focus only while its window is active, so activation is awaited before
    // focus is set and asserted.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.Widget()));
    auto* ok = host.FindChildByName2<SButton>(QStringLiteral("btnOK"));
    ok->SetAttribute(QStringLiteral("focusable"), QStringLiteral("1"));
    ok->setFocus();
    ASSERT_TRUE(ok->hasFocus());
    SpaceFilter filter;
    App().MainLoop().AddMessageFilter(&filter);
    const auto commands = [&host] {
        return std::count(host.events.begin(), host.events.end(), kEvtCmd);
    };
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(filter.seen, 1);
    EXPECT_EQ(commands(), 0);  // consumed: the button never saw it
    // With the filter removed the same key must reach the button, which shows that the filter was
    // what stopped it.
    App().MainLoop().RemoveMessageFilter(&filter);
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(filter.seen, 1);
    EXPECT_EQ(commands(), 1);

    // A modal dialog runs its own loop: the main loop's filters do not see its keys.
    App().MainLoop().AddMessageFilter(&filter);
    SHostDialog dlg(QStringLiteral("TESTWND"));
    int clicked = 0;
    // DoModal doesn't return until the dialog ends, so the steps inside it are queued first and
    // run in the dialog's own loop, when its window and controls exist.
    QTimer::singleShot(0, [&] {
        SWindow* dok = dlg.FindChildByName(QStringLiteral("btnOK"));
        dok->SetAttribute(QStringLiteral("focusable"), QStringLiteral("1"));
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.Widget()));
        dok->setFocus();
        dok->SubscribeEvent(kEvtCmd, [&](SEvent&) {
            ++clicked;
            // Returning false lets the event go on to the dialog, which answers with kIdOk;
            // returning true would keep it back and leave DoModal waiting.
            return false;  // the dialog ends itself on btnOK
        });
        QTest::keyClick(dok, Qt::Key_Space);
    });
    EXPECT_EQ(dlg.DoModal(host.Widget()), kIdOk);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(filter.seen, 1);
    EXPECT_FALSE(dlg.IsWindow());
    // The loop was given the address of a local, so the filter is taken out before it goes out of
    // scope.
    App().MainLoop().RemoveMessageFilter(&filter);
}

// Ends itself from its init handler, before a loop of its own is running; the code passed to
// EndDialog, 42, must still be what DoModal returns.
class EndsAtOnce : public SHostDialog {
public:
    EndsAtOnce() : SHostDialog(QStringLiteral("TESTWND")) {}
    bool shown = false;

protected:
    bool OnInitDialog() override {
        EndDialog(42);
        return true;
    }
};

TEST_F(HostTest, ADialogEndedByItsInitHandlerIsNeverShown) {
    EndsAtOnce dlg;
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_FALSE(dlg.IsWindow());
    SHostDialog cancel(QStringLiteral("TESTWND"));
    // Closing the dialog by its window, with no button pressed, counts as cancelling.
    QTimer::singleShot(0, [&] { cancel.Widget()->close(); });
    EXPECT_EQ(cancel.DoModal(), kIdCancel);
}

// Unregisters itself from inside OnNextFrame, so the host has to cope with a handler that leaves
// while frames are being handed out.
class Ticker : public ITimelineHandler {
public:
    explicit Ticker(SHostWnd* host) : m_host(host) {}
    int frames = 0;
    void OnNextFrame() override {
        if (++frames == 3) {
            m_host->UnregisterTimelineHandler(this);
        }
    }

private:
    SHostWnd* m_host;
};

TEST_F(HostTest, AnimationTicksWhileRegistered) {
    SHostWnd host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    Ticker ticker(&host);
    host.RegisterTimelineHandler(&ticker);
    // The second registration must have no effect. If it counted, the single unregistering at
    // frame 3 would leave one behind and the frames would run on past 3.
    host.RegisterTimelineHandler(&ticker);
    QTRY_COMPARE(ticker.frames, 3);
    // Leaves time for stray frames to show up before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(ticker.frames, 3);
}

class TipHost : public SHostWnd {
public:
    using SHostWnd::SHostWnd;
    QPoint anchor{100, 100};

protected:
    // The host passes the geometry it worked out and uses it as changed here. Fixing the bottom
    // left corner makes the window grow upwards and to the right.
    void OnAutoSize(QRect* geometry) override { geometry->moveBottomLeft(anchor); }
};

TEST_F(HostTest, AnAutoSizedWindowFollowsItsContent) {
    SXmlDoc doc;
    ASSERT_TRUE(doc.ParseString(QStringLiteral(R"(<SOUI width="-1" height="-1">
        <root margin="20,10,20,25" layout="vbox">
          <text name="tip" maxWidth="300" multiLines="1">short</text>
        </root></SOUI>)"),
                                QStringLiteral("tip")));
    TipHost host;
    ASSERT_TRUE(host.CreateFromDoc(doc));
    SWindow* tip = host.FindChildByName(QStringLiteral("tip"));
    const QSize small = host.Widget()->size();
    // The window is the text plus the root's margins: 20 + 20 = 40 across and 10 + 25 = 35 down.
    EXPECT_EQ(small.width(), tip->width() + 40);
    EXPECT_EQ(small.height(), tip->height() + 35);
    // Long enough to pass maxWidth, so the text wraps and the window gains height; its width stays
    // within 300 plus the margins.
    tip->SetWindowText(QString(200, QChar(u'字')));
    // The new size is applied here, so the window is measured after this call.
    host.UpdateLayout();
    const QSize big = host.Widget()->size();
    EXPECT_LE(big.width(), 300 + 40);
    EXPECT_GT(big.height(), small.height());
    EXPECT_EQ(host.Widget()->geometry().bottomLeft(), QPoint(100, 100));
}

TEST_F(HostTest, DraggingTheCaptionMovesTheWindow) {
    SHostWnd host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    host.Move(QPoint(10, 10));
    host.ShowWindow(sw::kShow);
    SWindow* cap = host.FindChildByName(QStringLiteral("cap"));
    // Read back after showing, so the check holds wherever the window was really placed.
    const QPoint start = host.Widget()->pos();
    const QPoint at(50, 10);
    // Worked out once, before the drag. Mapping again after the window has moved would give
    // another point, while the pointer's screen position is what the drag is measured by.
    const QPoint g = cap->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, g, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(cap, &press);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 20), g + QPoint(30, 20), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(cap, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, 20), g + QPoint(30, 20),
                        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(cap, &release);
    EXPECT_EQ(host.Widget()->pos(), start + QPoint(30, 20));
}

}  // namespace
}  // namespace qv7::test
