// Start-up as a user sees it, run as processes under a display (scripts/testenv):
//
//   bench_startup window [TRIALS]  a bare Qt window, the program without a card and the program
//                                  with the (virtual) card present, started in turn TRIALS times
//                                  (default 15): exec to mapped window, RSS 1 s after mapping.
//   bench_startup lists [SIZES]    the program with SIZES custom effects (default 10 1000 10000
//                                  100000): exec to mapped window, to the first painted page, the
//                                  Custom tab from the click on its header to its first painted
//                                  item, and the time SIGTERM takes to end the program right
//                                  after the window appeared.
//
// Every run gets its own data folder with a settings file (as after an earlier run), so no run
// pays for a first start. Times are wall-clock times of this machine, so the references run in
// the same loop, interleaved, and the ratios are what to compare across machines.
#include "BenchStats.h"
#include "ChildProcess.h"
#include "LargeSettings.h"
#include "XDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace qv7bench;

namespace {

// Where the English main window keeps the Custom tab's header and the first item of a page.
constexpr int kCustomHeaderX = 372;
constexpr int kCustomHeaderY = 81;
constexpr XRect kFirstItem{40, 102, 160, 36};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Started {
    bool ok = false;
    double mapMs = 0;
    long rssKb = 0;
};

// Starts a program, waits for its window and, with `rss`, for its RSS a second after mapping.
Started StartAndMap(ChildProcess& process, const std::string& program,
                    const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& env, XDesktop& x,
                    bool rss, uint32_t* window = nullptr, Clock::time_point* startedAt = nullptr) {
    Started s;
    const Clock::time_point t0 = Clock::now();
    if (!process.Start(program, args, env)) {
        return s;
    }
    Clock::time_point mapped;
    const uint32_t w = x.WaitMapped(process.Pid(), t0 + std::chrono::seconds(600), &mapped);
    if (!w) {
        std::fprintf(stderr, "%s: no window mapped\n", program.c_str());
        return s;
    }
    s.ok = true;
    s.mapMs = Ms(mapped - t0);
    if (rss) {
        std::this_thread::sleep_until(mapped + std::chrono::seconds(1));
        s.rssKb = process.RssKb();
    }
    if (window) {
        *window = w;
    }
    if (startedAt) {
        *startedAt = t0;
    }
    return s;
}

std::vector<std::pair<std::string, std::string>> ProgramEnv(const LargeSettings& settings) {
    return {{"XDG_DATA_HOME", settings.DataHome().toStdString()}, {"QT_QPA_PLATFORM", "xcb"}};
}

int RunWindow(int trials, XDesktop& x) {
    LargeSettings settings(0);
    QTemporaryDir cardDir;
    if (!settings.IsValid() || !cardDir.isValid() ||
        !QFile(cardDir.filePath(QStringLiteral("present"))).open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot make the data and card folders\n");
        return 1;
    }
    struct Subject {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::vector<double> map;
        std::vector<double> rss;
    };
    std::vector<Subject> subjects = {
        {"bare Qt window", QV7_BARE_WINDOW, {}, {}, {}},
        {"qv7, no card", QV7_PROGRAM, {}, {}, {}},
        {"qv7, card present", QV7_PROGRAM, {"--virtual-card", cardDir.path().toStdString()}, {},
         {}},
    };
    for (int t = 0; t < trials; ++t) {
        for (Subject& s : subjects) {
            ChildProcess process;
            const Started r = StartAndMap(process, s.program, s.args, ProgramEnv(settings), x, true);
            process.Terminate();
            if (!r.ok) {
                return 1;
            }
            s.map.push_back(r.mapMs);
            s.rss.push_back(static_cast<double>(r.rssKb) / 1024.0);
        }
    }
    const double bareMap = Median(subjects[0].map);
    const double bareRss = Median(subjects[0].rss);
    std::printf("%d trials each, interleaved; medians (min..max)\n", trials);
    std::printf("%-20s %26s %8s %22s %8s\n", "", "exec to mapped window", "ratio",
                "RSS 1 s after map", "ratio");
    for (const Subject& s : subjects) {
        std::printf("%-20s %9.1f ms (%5.1f..%5.1f) %8.2f %8.1f MB (%4.1f..%4.1f) %8.2f\n", s.name,
                    Median(s.map), Min(s.map), Max(s.map), Median(s.map) / bareMap,
                    Median(s.rss), Min(s.rss), Max(s.rss), Median(s.rss) / bareRss);
    }
    return 0;
}

int RunLists(const std::vector<int>& sizes, XDesktop& x) {
    std::printf("%9s %12s %14s %14s %14s\n", "entries", "exec to map", "first page",
                "Custom tab", "SIGTERM to end");
    for (const int n : sizes) {
        LargeSettings settings(n);
        if (!settings.IsValid()) {
            std::fprintf(stderr, "cannot write %d custom effects\n", n);
            return 1;
        }
        // The largest lists take long enough that one run says it.
        const int trials = n >= 100000 ? 1 : 3;
        std::vector<double> map;
        std::vector<double> painted;
        std::vector<double> tab;
        std::vector<double> quit;
        for (int t = 0; t < trials; ++t) {
            ChildProcess process;
            uint32_t window = 0;
            Clock::time_point t0;
            const Started r = StartAndMap(process, QV7_PROGRAM, {}, ProgramEnv(settings), x, false,
                                          &window, &t0);
            if (!r.ok) {
                return 1;
            }
            map.push_back(r.mapMs);
            const XRect w = x.Geometry(window);
            const XRect item{w.x + kFirstItem.x, w.y + kFirstItem.y, kFirstItem.width,
                             kFirstItem.height};
            // The first page is painted once its first item's place is no longer blank.
            Clock::time_point seen;
            const std::vector<uint32_t> blank(static_cast<std::size_t>(item.width * item.height),
                                              0);
            if (!x.WaitChanged(item, blank, Clock::now() + std::chrono::seconds(600), &seen)) {
                std::fprintf(stderr, "the first page was never painted\n");
                return 1;
            }
            // Settled: two grabs 50 ms apart agree.
            std::vector<uint32_t> before = x.Grab(item);
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::vector<uint32_t> again = x.Grab(item);
                if (again == before) {
                    break;
                }
                before = std::move(again);
                seen = Clock::now();
            }
            painted.push_back(Ms(seen - t0));
            const Clock::time_point click = Clock::now();
            x.Click(w.x + kCustomHeaderX, w.y + kCustomHeaderY);
            Clock::time_point shown;
            if (!x.WaitChanged(item, before, click + std::chrono::seconds(600), &shown)) {
                std::fprintf(stderr, "the Custom tab never showed\n");
                return 1;
            }
            tab.push_back(Ms(shown - click));
            x.Move(0, 0);
            quit.push_back(process.Terminate() * 1000);
        }
        std::printf("%9d %9.1f ms %11.1f ms %11.1f ms %11.1f ms\n", n, Median(map),
                    Median(painted), Median(tab), Median(quit));
        std::fflush(stdout);
    }
    return 0;
}

// The program quits on SIGTERM; started while the largest list is still being built, it must
// end within its grace time, not after the build.
int RunQuit(int n, XDesktop& x) {
    LargeSettings settings(n);
    ChildProcess process;
    const Started r = StartAndMap(process, QV7_PROGRAM, {}, ProgramEnv(settings), x, false);
    if (!r.ok) {
        return 1;
    }
    const double quit = process.Terminate();
    std::printf("%d entries: mapped after %.1f ms; SIGTERM right then ended it after %.1f ms\n", n,
                r.mapMs, quit * 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    XDesktop x;
    if (mode != "window" && mode != "lists" && mode != "quit") {
        std::fprintf(stderr, "usage: %s window [TRIALS] | lists [SIZES...] | quit [SIZE]\n",
                     argv[0]);
        return 2;
    }
    if (!x.Connect()) {
        return 1;
    }
    if (mode == "window") {
        return RunWindow(argc > 2 ? std::atoi(argv[2]) : 15, x);
    }
    if (mode == "quit") {
        return RunQuit(argc > 2 ? std::atoi(argv[2]) : 100000, x);
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) {
        sizes = {10, 1000, 10000, 100000};
    }
    return RunLists(sizes, x);
}
