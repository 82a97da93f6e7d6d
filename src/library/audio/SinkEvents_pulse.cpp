/*
 * Turns libpulse's sink events into the Qt signal SinksChanged. Start builds the main loop and
 * context and sets the thread going; on that thread OnState subscribes when the context is ready,
 * and OnEvent passes on added and removed sinks as queued calls. The signal is thus emitted on the
 * object's own thread, not on libpulse's.
 */
#include "library/audio/SinkEvents.h"

#include "common/Log.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace qv7 {

CSinkEvents::CSinkEvents(QObject* parent) : QObject(parent) {}

CSinkEvents::~CSinkEvents() {
    // Stopping waits for the thread, so no callback can use the object while it is torn down.
    if (loop_) {
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_) {
        // Cleared before disconnecting, which changes the state and would otherwise call OnState.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) {
        // The context uses the loop's API, so the loop is freed after it.
        pa_threaded_mainloop_free(loop_);
    }
}

bool CSinkEvents::Start() {
    if (loop_) {
        return true;
    }
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) {
        VQ_LOG("sink events: no libpulse main loop");
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "qv7 sink events");
    if (!context_) {
        VQ_LOG("sink events: no libpulse context");
        return false;
    }
    // Set before connecting and before the thread runs, so the ready state cannot slip by.
    pa_context_set_state_callback(context_, &CSinkEvents::OnState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        VQ_LOG("sink events: no sound server to listen to (%s); a card's playback device that "
               "comes later is found when an effect plays",
               pa_strerror(pa_context_errno(context_)));
        return false;
    }
    if (pa_threaded_mainloop_start(loop_) < 0) {
        VQ_LOG("sink events: the libpulse thread did not start");
        return false;
    }
    // True means that connecting has begun; the subscription follows in OnState once the server
    // has answered.
    return true;
}

void CSinkEvents::OnState(pa_context* context, void* self) {
    // On libpulse's thread.
    if (pa_context_get_state(context) != PA_CONTEXT_READY) {
        return;
    }
    pa_context_set_subscribe_callback(
        context,
        [](pa_context* c, pa_subscription_event_type_t type, uint32_t index, void* data) {
            OnEvent(c, static_cast<unsigned>(type), index, data);
        },
        self);
    if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr,
                                                nullptr)) {
        pa_operation_unref(op);
    }
}

void CSinkEvents::OnEvent(pa_context*, unsigned type, unsigned, void* self) {
    // On libpulse's thread: only a queued call crosses to the UI thread, and it is dropped with
    // the object.
    const unsigned kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // Changes to an existing sink, such as its volume, do not alter the list of outputs and are
    // dropped.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK ||
        (kind != PA_SUBSCRIPTION_EVENT_NEW && kind != PA_SUBSCRIPTION_EVENT_REMOVE)) {
        return;
    }
    auto* events = static_cast<CSinkEvents*>(self);
    QMetaObject::invokeMethod(events, [events] { emit events->SinksChanged(); },
                              Qt::QueuedConnection);
}

}  // namespace qv7
