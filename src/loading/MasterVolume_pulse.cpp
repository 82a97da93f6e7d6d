/*
 * Asks the sound server for the name of its default sink, then for that sink's volume and mute
 * state, and turns the volume into a percentage. The client library is resolved at run time
 * through one table of function pointers. The calls are asynchronous: each request gets a Query
 * that its callback fills while Connection turns the main loop on the calling thread. One
 * deadline, set when the Connection is built, covers connecting and both requests together.
 */
#include "loading/MasterVolume.h"

#include "loading/DynamicLibrary.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>
#include <string>

namespace qv7 {
namespace {

// libpulse is opened when the volume is first read, not at the start of every program that
// could read it: qv7ctl prepare with --volume, for one, never does, and the library brings a
// dozen others with it.
#define QV7_PULSE_FUNCTIONS(X)       \
    X(context_connect)               \
    X(context_disconnect)            \
    X(context_errno)                 \
    X(context_get_server_info)       \
    X(context_get_sink_info_by_name) \
    X(context_get_state)             \
    X(context_new)                   \
    X(context_unref)                 \
    X(cvolume_avg)                   \
    X(mainloop_dispatch)             \
    X(mainloop_free)                 \
    X(mainloop_get_api)              \
    X(mainloop_new)                  \
    X(mainloop_poll)                 \
    X(mainloop_prepare)              \
    X(operation_cancel)              \
    X(operation_unref)               \
    X(strerror)

// Each pointer takes its type from the library's own declaration, so calls through the table are
// type-checked like direct ones. A function used below must be in the list above.
struct PulseFunctions {
#define QV7_PULSE_POINTER(name) decltype(&::pa_##name) name = nullptr;
    QV7_PULSE_FUNCTIONS(QV7_PULSE_POINTER)
#undef QV7_PULSE_POINTER
    bool ok = false;
    std::string error;
};

// The first call fills the table; later calls reuse it, a failed load included, so loading is not
// tried again. Initialization of a local static is thread-safe, which lets several threads make
// the first call.
const PulseFunctions& Pa() {
    static const PulseFunctions functions = [] {
        PulseFunctions f;
        CDynamicLibrary library("libpulse.so.0");
#define QV7_PULSE_RESOLVE(name) f.name = library.Function<decltype(f.name)>("pa_" #name);
        QV7_PULSE_FUNCTIONS(QV7_PULSE_RESOLVE)
#undef QV7_PULSE_RESOLVE
        f.ok = library.Ok();
        f.error = library.Error();
        return f;
    }();
    return functions;
}

// The state shared by a request and its callback. `done` ends the wait, while `failed` says that
// the answer came but was negative, so it has to be checked after a successful Wait.
struct Query {
    bool done = false;
    bool failed = false;
    std::string defaultSink;
    double level = 0.0;
    bool muted = false;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* query = static_cast<Query*>(data);
    if (info && info->default_sink_name) {
        query->defaultSink = info->default_sink_name;
    } else {
        query->failed = true;
    }
    query->done = true;
}

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* query = static_cast<Query*>(data);
    // The callback runs once per sink with eol 0, then once more with a positive eol at the end of
    // the list or a negative one on an error. Only that last call sets `done`.
    if (eol != 0) {
        if (eol < 0) {
            query->failed = true;
        }
        query->done = true;
        return;
    }
    if (info) {
        // The average over the channels, relative to the 100 % volume: half of PA_VOLUME_NORM
        // gives 0.5. Amplified outputs give more than 1.0, which MasterVolumePercent caps.
        query->level = static_cast<double>(Pa().cvolume_avg(&info->volume)) / PA_VOLUME_NORM;
        query->muted = info->mute != 0;
    }
}

class Connection {
public:
    explicit Connection(int timeoutMs)
        : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
    // The context runs on the loop's API, so it is disconnected and released before the loop is
    // freed. This also cleans up after an Open that failed halfway.
    ~Connection() {
        if (context_) {
            Pa().context_disconnect(context_);
            Pa().context_unref(context_);
        }
        if (loop_) {
            Pa().mainloop_free(loop_);
        }
    }

    bool Open(std::string& error) {
        loop_ = Pa().mainloop_new();
        if (!loop_) {
            error = "pa_mainloop_new failed";
            return false;
        }
        context_ = Pa().context_new(Pa().mainloop_get_api(loop_), "qv7 master volume");
        if (!context_) {
            error = "pa_context_new failed";
            return false;
        }
        // With PA_CONTEXT_NOAUTOSPAWN a missing server is an error; reading the volume does not
        // start one.
        if (Pa().context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            error = Failure("pa_context_connect");
            return false;
        }
        for (;;) {
            const pa_context_state_t state = Pa().context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                return true;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                error = Failure("pa_context_connect");
                return false;
            }
            if (!Iterate()) {
                error = "pa_context_connect: no answer from the sound server in time";
                return false;
            }
        }
    }

    // Runs the loop until `query` is done; false on the deadline or a broken connection.
    bool Wait(pa_operation* operation, const Query& query, const char* step, std::string& error) {
        // A request that could not be sent gives a null operation, which must be neither cancelled
        // nor released.
        if (!operation) {
            error = Failure(step);
            return false;
        }
        bool ok = true;
        while (!query.done) {
            if (!PA_CONTEXT_IS_GOOD(Pa().context_get_state(context_))) {
                error = Failure(step);
                ok = false;
                break;
            }
            if (!Iterate()) {
                error = std::string(step) + ": no answer from the sound server in time";
                ok = false;
                break;
            }
        }
        if (!ok) {
            // The Query lives on the caller's stack, so the callback must not run after this
            // returns with an error.
            Pa().operation_cancel(operation);
        }
        Pa().operation_unref(operation);
        return ok;
    }

    pa_context* Context() const { return context_; }

private:
    // One bounded turn of the loop; false once the deadline has passed.
    bool Iterate() {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline_ - std::chrono::steady_clock::now());
        // pa_mainloop_prepare takes a negative timeout as "wait forever", so an expired deadline
        // has to stop here.
        if (left.count() <= 0) {
            return false;
        }
        // The three steps must run in this order, and a failing one skips the rest. One turn may
        // handle unrelated events, so callers check their own condition again after each.
        if (Pa().mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 ||
            Pa().mainloop_poll(loop_) < 0 || Pa().mainloop_dispatch(loop_) < 0) {
            return false;
        }
        return true;
    }

    std::string Failure(const char* step) const {
        return std::string(step) + ": " + Pa().strerror(Pa().context_errno(context_));
    }

    std::chrono::steady_clock::time_point deadline_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace

int MasterVolumePercent(double level) {
    // Written as a negation so that NaN gives 0 too, before it could reach the cast.
    if (!(level > 0.0)) {
        return 0;
    }
    if (level >= 1.0) {
        return 100;
    }
    const int r = 1 + static_cast<int>(level * 100);
    if (r > 100) {
        return 100;
    }
    // Levels below 0.01 end as 0, while 0.01 itself gives 2, so 1 is never returned.
    return r == 1 ? 0 : r;
}

// Each early return leaves `ok` false with `error` set. A muted output still reports its volume,
// so the caller has to look at `muted` as well.
MasterVolumeReading ReadMasterVolume(int timeoutMs) {
    MasterVolumeReading reading;
    if (!Pa().ok) {
        reading.error = Pa().error;
        return reading;
    }
    Connection connection(timeoutMs);
    if (!connection.Open(reading.error)) {
        return reading;
    }
    Query server;
    if (!connection.Wait(Pa().context_get_server_info(connection.Context(), OnServerInfo, &server),
                         server, "pa_context_get_server_info", reading.error)) {
        return reading;
    }
    if (server.failed) {
        reading.error = "pa_context_get_server_info: the server names no default sink";
        return reading;
    }
    // A fresh Query is needed: `done` is already true in the first one, and Wait would return at
    // once without an answer.
    Query sink;
    if (!connection.Wait(Pa().context_get_sink_info_by_name(
                             connection.Context(), server.defaultSink.c_str(), OnSinkInfo, &sink),
                         sink, "pa_context_get_sink_info_by_name", reading.error)) {
        return reading;
    }
    if (sink.failed) {
        reading.error = "pa_context_get_sink_info_by_name: no sink \"" + server.defaultSink + "\"";
        return reading;
    }
    reading.ok = true;
    reading.percent = MasterVolumePercent(sink.level);
    reading.muted = sink.muted;
    return reading;
}

}  // namespace qv7
