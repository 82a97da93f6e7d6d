// The notification centre: events raised on other threads arrive on the UI thread, in order;
// unregistered events and gone subscribers are handled safely.
#include "ToolkitFixture.h"

#include "toolkit/NotifyCenter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <thread>

namespace qv7::test {
namespace {

// Checks that SNotifyCenter accepts events from any thread through FireEventAsync and hands them
// to subscribers on the UI thread, once its event loop runs. An event id has to be registered
// before it can be fired. FireEventSync skips the queue and calls the subscribers before it
// returns. EventDecoded carries the number of its thread and its place in that thread's sequence,
// from which the handlers rebuild the order of arrival.
struct EventDecoded : SEvent {
    EventDecoded(int thread, int seq)
        : SEvent(kEvtDecoderFinished, QStringLiteral("on_event_decoder_staus")),
          thread(thread),
          seq(seq) {}
    int thread;
    int seq;
};

class NotifyCenterTest : public ToolkitTest {};

TEST_F(NotifyCenterTest, EventsFromWorkerThreadsArriveOnTheUiThreadInOrder) {
    SNotifyCenter centre;
    // Constructing a centre makes it the instance; the last test sees null again after it is
    // destroyed.
    EXPECT_EQ(SNotifyCenter::Instance(), &centre);
    EXPECT_TRUE(
        centre.RegisterEventMap(kEvtDecoderFinished, QStringLiteral("on_event_decoder_staus")));
    // A second registration of an id is refused and the first name stays, which the subscription
    // by name below relies on.
    EXPECT_FALSE(centre.RegisterEventMap(kEvtDecoderFinished, QStringLiteral("again")));
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    // Sized up front because the handler indexes it by thread. Only delivery on the UI thread
    // writes to it, so it needs no lock.
    std::vector<std::vector<int>> seen(kThreads);
    bool allOnUiThread = true;
    int byName = 0;
    centre.SubscribeEvent(kEvtDecoderFinished, [&](SEvent& e) {
        // The cast holds because each event fired under this id here is an EventDecoded.
        auto& d = static_cast<EventDecoded&>(e);
        allOnUiThread = allOnUiThread && QThread::currentThread() == qApp->thread();
        seen[static_cast<size_t>(d.thread)].push_back(d.seq);
        return false;
    });
    centre.SubscribeEvent(QStringLiteral("on_event_decoder_staus"), [&](SEvent&) {
        ++byName;
        return true;
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // worker runs.
        workers.emplace_back([&centre, t] {
            for (int i = 0; i < kEach; ++i) {
                centre.FireEventAsync(std::make_unique<EventDecoded>(t, i));
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    // Nothing runs on the workers: delivery waits for the UI thread.
    EXPECT_EQ(byName, 0);
    // Spins the event loop until all 4 * 50 = 200 events have arrived or the wait times out.
    QTRY_COMPARE(byName, kThreads * kEach);
    EXPECT_TRUE(allOnUiThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<size_t>(t)].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            // Order is checked within each thread only; how the four sequences interleave is left
            // open.
            EXPECT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], i);
        }
    }
}

TEST_F(NotifyCenterTest, UnregisteredEventsAndGoneSubscribers) {
    SNotifyCenter centre;
    int calls = 0;
    // Refused at once, with the id in the log, because nothing has registered it yet.
    EXPECT_FALSE(centre.FireEventAsync(std::make_unique<EventDecoded>(0, 0)));
    EXPECT_TRUE(Logged({"event 10030000", "not registered"})) << LogText();
    centre.RegisterEventMap(kEvtDecoderFinished, QStringLiteral("on_event_decoder_staus"));
    auto guard = std::make_unique<QObject>();
    const int token = centre.SubscribeEvent(
        kEvtDecoderFinished,
        [&](SEvent&) {
            ++calls;
            return false;
        },
        guard.get());
    // True means the event was queued, not that a subscriber has seen it.
    EXPECT_TRUE(centre.FireEventAsync(std::make_unique<EventDecoded>(0, 0)));
    guard.reset();  // the dialog that subscribed is gone before the event is delivered
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    // The guard has already ended this subscription; giving its token back must still do no harm.
    centre.UnsubscribeEvent(token);

    int kept = 0;
    const int second = centre.SubscribeEvent(kEvtDecoderFinished, [&](SEvent&) {
        ++kept;
        return false;
    });
    EventDecoded now(0, 1);
    // The event is passed by reference and stays with the caller, so the same object can be fired
    // again below.
    centre.FireEventSync(now);
    EXPECT_EQ(kept, 1);
    centre.UnsubscribeEvent(second);
    centre.FireEventSync(now);
    EXPECT_EQ(kept, 1);
}

TEST_F(NotifyCenterTest, EventsQueuedForACentreThatGoesAreDropped) {
    int calls = 0;
    {
        SNotifyCenter centre;
        centre.RegisterEventMap(kEvtDecoderFinished, QStringLiteral("on_event_decoder_staus"));
        centre.SubscribeEvent(kEvtDecoderFinished, [&](SEvent&) {
            ++calls;
            return true;
        });
        // Joined at once, so the event is already queued when the centre goes out of scope.
        std::thread([&centre] {
            centre.FireEventAsync(std::make_unique<EventDecoded>(0, 0));
        }).join();
    }
    EXPECT_EQ(SNotifyCenter::Instance(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace qv7::test
