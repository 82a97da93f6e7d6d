// The audio module's watch of the sound server's outputs: the server's own sink events
// (PulseAudio, PipeWire's pulse server), heard on a thread of libpulse's own.
#include "library/audio/AudioBackEnd.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace qv7 {
namespace {

// Runs a libpulse context on its own threaded main loop and calls changed_ there when a sink
// appears or goes. Start only begins connecting; OnState subscribes once the context is ready, and
// OnEvent filters what arrives. The callback must therefore be fit to run on a foreign thread, and
// must not destroy the watch, whose destructor waits for that thread.
class CPulseOutputWatch final : public IOutputWatch {
public:
    explicit CPulseOutputWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

    // The thread stops first so that no callback runs during the teardown. The callbacks are
    // cleared because disconnecting changes the state and would call OnState again; the loop goes
    // last, as the context uses its API. Either pointer may be null after a failed Start.
    ~CPulseOutputWatch() override {
        if (loop_) {
            pa_threaded_mainloop_stop(loop_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_) {
            pa_threaded_mainloop_free(loop_);
        }
    }

    bool Start(QString* error) {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) {
            *error = QStringLiteral("no libpulse main loop");
            return false;
        }
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "qv7 sink events");
        if (!context_) {
            *error = QStringLiteral("no libpulse context");
            return false;
        }
        // Callback, connect, then thread: the loop does not run until the last step, so no state
        // change is missed and no lock is needed.
        pa_context_set_state_callback(context_, &CPulseOutputWatch::OnState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            *error = QStringLiteral("no sound server to listen to (%1)")
                         .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
            return false;
        }
        if (pa_threaded_mainloop_start(loop_) < 0) {
            *error = QStringLiteral("the libpulse thread did not start");
            return false;
        }
        // The connection may still be in the making at this point.
        return true;
    }

private:
    static void OnState(pa_context* context, void* self) {
        // On libpulse's thread.
        if (pa_context_get_state(context) != PA_CONTEXT_READY) {
            return;
        }
        pa_context_set_subscribe_callback(
            context,
            [](pa_context*, pa_subscription_event_type_t type, uint32_t, void* data) {
                OnEvent(static_cast<unsigned>(type), data);
            },
            self);
        if (pa_operation* op =
                pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr)) {
            // Drops only this reference; the request goes on without it.
            pa_operation_unref(op);
        }
    }

    static void OnEvent(unsigned type, void* self) {
        // `type` packs the kind and the facility; changes to an existing sink, such as its volume,
        // are dropped.
        const unsigned kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK ||
            (kind != PA_SUBSCRIPTION_EVENT_NEW && kind != PA_SUBSCRIPTION_EVENT_REMOVE)) {
            return;
        }
        static_cast<CPulseOutputWatch*>(self)->changed_();
    }

    std::function<void()> changed_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace

std::unique_ptr<IOutputWatch> WatchPulseOutputs(std::function<void()> changed, QString* error) {
    auto watch = std::make_unique<CPulseOutputWatch>(std::move(changed));
    // A failed watch is destroyed on return, which frees whatever Start had made.
    if (!watch->Start(error)) {
        return nullptr;
    }
    return watch;
}

}  // namespace qv7
