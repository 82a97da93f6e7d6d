// From a user's action to the first sound on the card's sink, under the private sound server and
// display of scripts/testenv:
//
//   paplay       paplay of the effect's WAV to the card's sink, process start included: the floor
//                a user's own command line reaches;
//   click        an XTest press and release on the custom effect's button of the running program;
//   hotkey       an XTest press of the effect's global hotkey (F9);
//   first click  the first click after the program was started (a new process each trial).
//
// The effect is a custom effect whose WAV is loud from its first sample, so the first loud
// millisecond on the sink's monitor is the moment the first samples went out. The monitor is
// read in 1 ms pieces; each piece is stamped when it arrives. Trials interleave the four.
//
//   bench_click [TRIALS]   (default 15)
#include "BenchStats.h"
#include "ChildProcess.h"
#include "XDesktop.h"

#include "library/AppConfig.h"
#include "library/EffectRecord.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace qv7bench;

namespace {

constexpr int kRate = 48000;
constexpr int kPieceFrames = kRate / 1000;  // 1 ms
constexpr int kLoud = 4000;                 // the effect swings to +-20000 at any volume used
constexpr uint32_t kVkF9 = 0x78;
constexpr uint32_t kXkF9 = 0xffc6;
constexpr int kCustomEffectId = 6000;
// The English main window: the Custom tab's header and the first item of a page.
constexpr int kCustomHeaderX = 372;
constexpr int kCustomHeaderY = 81;
constexpr int kFirstItemX = 120;
constexpr int kFirstItemY = 120;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A square wave at full swing from sample 0, 250 ms, 48 kHz mono 16-bit.
bool WriteLoudWav(const QString& path) {
    const int frames = kRate / 4;
    QByteArray data(frames * 2, Qt::Uninitialized);
    auto* s = reinterpret_cast<int16_t*>(data.data());
    for (int i = 0; i < frames; ++i) {
        s[i] = (i / 24) % 2 ? -20000 : 20000;  // 1 kHz
    }
    QByteArray header(44, 0);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](int at, uint16_t v) {
        header[at] = static_cast<char>(v);
        header[at + 1] = static_cast<char>(v >> 8);
    };
    std::memcpy(header.data(), "RIFF", 4);
    put32(4, static_cast<uint32_t>(36 + data.size()));
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(header.data() + 36, "data", 4);
    put32(40, static_cast<uint32_t>(data.size()));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + data) == 44 + data.size();
}

// The monitor of the card's sink, read in 1 ms pieces on a thread of its own.
class Monitor {
public:
    bool Start() {
        pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kPieceFrames * 2;
        int error = 0;
        pa_ = pa_simple_new(nullptr, "qv7 bench", PA_STREAM_RECORD, "brivelo_qv7.monitor",
                            "monitor", &format, nullptr, &attr, &error);
        if (!pa_) {
            std::fprintf(stderr, "cannot record brivelo_qv7.monitor: %s\n", pa_strerror(error));
            return false;
        }
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    ~Monitor() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (pa_) {
            pa_simple_free(pa_);
        }
    }
    // The arrival of the first loud piece after `since`, waiting up to `timeout`.
    std::optional<Clock::time_point> FirstLoudAfter(Clock::time_point since,
                                                    std::chrono::milliseconds timeout) {
        const Clock::time_point deadline = since + timeout;
        while (Clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const Clock::time_point& t : loud_) {
                    if (t > since) {
                        return t;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }
    // Waits until the sink has been silent for `quiet`.
    void WaitSilent(std::chrono::milliseconds quiet) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (loud_.empty() || Clock::now() - loud_.back() > quiet) {
                    loud_.clear();
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool Running() const { return pieces_ > 100; }

private:
    void Run() {
        int16_t piece[kPieceFrames];
        while (!stop_) {
            int error = 0;
            if (pa_simple_read(pa_, piece, sizeof piece, &error) < 0) {
                std::fprintf(stderr, "recording failed: %s\n", pa_strerror(error));
                return;
            }
            const Clock::time_point now = Clock::now();
            ++pieces_;
            bool loud = false;
            for (int16_t v : piece) {
                loud = loud || std::abs(v) > kLoud;
            }
            if (loud) {
                std::lock_guard<std::mutex> lock(mutex_);
                loud_.push_back(now);
            }
        }
    }

    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<long> pieces_{0};
    std::mutex mutex_;
    std::vector<Clock::time_point> loud_;
};

// A data folder with the one custom effect and its hotkey, written through the settings store.
bool WriteSettings(const QString& dataHome, const QString& wav) {
    const QString folder = dataHome + QStringLiteral("/BriveloQv7");
    if (!QDir().mkpath(folder)) {
        return false;
    }
    qv7::CAppConfig config;
    config.LoadSettings(folder, nullptr);
    if (!config.AddCustomEffect(
            qv7::MakeEffectRecord(qv7::kEffectCustom, QStringLiteral("Loud"), wav))) {
        return false;
    }
    config.hotkeyMap.clear();
    config.hotkeyMap[kCustomEffectId] = kVkF9;
    config.StoreHotKeysEnabled(1);
    return config.SaveAll();
}

struct Program {
    ChildProcess process;
    XRect window;
};

// Starts the program and opens its Custom tab; false when it shows no window.
bool StartProgram(Program& p, const QString& dataHome, XDesktop& x) {
    if (!p.process.Start(QV7_PROGRAM, {},
                         {{"XDG_DATA_HOME", dataHome.toStdString()}, {"QT_QPA_PLATFORM", "xcb"}})) {
        return false;
    }
    Clock::time_point mapped;
    const uint32_t w =
        x.WaitMapped(p.process.Pid(), Clock::now() + std::chrono::seconds(30), &mapped);
    if (!w) {
        std::fprintf(stderr, "the program showed no window\n");
        return false;
    }
    // Until it has painted and taken its hotkey grab; a user does not click faster.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    p.window = x.Geometry(w);
    x.Click(p.window.x + kCustomHeaderX, p.window.y + kCustomHeaderY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    x.Move(p.window.x + kFirstItemX, p.window.y + kFirstItemY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("loud.wav"));
    const QString dataHome = dir.filePath(QStringLiteral("data"));
    if (!dir.isValid() || !WriteLoudWav(wav) || !WriteSettings(dataHome, wav)) {
        std::fprintf(stderr, "cannot write the effect and the settings\n");
        return 1;
    }
    XDesktop x;
    Monitor monitor;
    if (!x.Connect() || !monitor.Start()) {
        return 1;
    }
    const uint8_t f9 = x.KeycodeOf(kXkF9);
    if (!f9) {
        std::fprintf(stderr, "the keyboard has no F9\n");
        return 1;
    }
    while (!monitor.Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto running = std::make_unique<Program>();
    if (!StartProgram(*running, dataHome, x)) {
        return 1;
    }
    std::vector<double> paplay, click, hotkey, first;
    const auto measure = [&](std::vector<double>& out, const auto& act, const char* what) {
        monitor.WaitSilent(std::chrono::milliseconds(150));
        const Clock::time_point t0 = Clock::now();
        act();
        const auto heard = monitor.FirstLoudAfter(t0, std::chrono::seconds(5));
        if (!heard) {
            std::fprintf(stderr, "%s: nothing reached the sink\n", what);
            return false;
        }
        out.push_back(Ms(*heard - t0));
        return true;
    };
    const auto clickItem = [&] {
        x.Click(running->window.x + kFirstItemX, running->window.y + kFirstItemY);
    };
    for (int t = 0; t < trials; ++t) {
        ChildProcess player;
        const bool ok =
            measure(
                paplay,
                [&] {
                    player.Start("/usr/bin/paplay", {"-d", "brivelo_qv7", wav.toStdString()});
                },
                "paplay") &&
            measure(click, clickItem, "click") &&
            measure(
                hotkey, [&] { x.Key(f9); }, "hotkey");
        // A fresh start for the first click; it is the running program from then on.
        running->process.Terminate();
        running = std::make_unique<Program>();
        if (!ok || !StartProgram(*running, dataHome, x) ||
            !measure(first, clickItem, "first click")) {
            return 1;
        }
    }
    const double floor = Median(paplay);
    std::printf(
        "%d trials, interleaved; first loud millisecond on the card's sink after the "
        "action, median (min..max)\n",
        trials);
    const auto row = [&](const char* name, const std::vector<double>& v) {
        std::printf("%-12s %7.1f ms (%5.1f..%5.1f)  %5.2f x paplay\n", name, Median(v), Min(v),
                    Max(v), Median(v) / floor);
    };
    row("paplay", paplay);
    row("click", click);
    row("hotkey", hotkey);
    row("first click", first);
    running->process.Terminate();
    return 0;
}
