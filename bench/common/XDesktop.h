// The X11 side of a benchmark that drives the program as a user does: when a process's window
// is mapped, what a part of the screen shows, and XTest input (the same path a real mouse and
// keyboard take through the X server). Works on any X server; the benchmarks run it under the
// private Xvfb of scripts/testenv.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace qv7bench {

using Clock = std::chrono::steady_clock;

struct XRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XDesktop {
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Connects to $DISPLAY and starts watching the root window for mapped windows. False (with
    // a line on stderr) when there is no display or no XTest.
    bool Connect();

    // Waits until a top-level window whose _NET_WM_PID is `pid` is mapped; its id, and in
    // `*when` the time the map was seen. 0 at the deadline.
    uint32_t WaitMapped(pid_t pid, Clock::time_point deadline, Clock::time_point* when);
    // The window's rectangle on the screen.
    XRect Geometry(uint32_t window);
    // The pixels of a rectangle of the screen (32-bit words as the server keeps them).
    std::vector<uint32_t> Grab(const XRect& r);
    // Polls `r` until it differs from `before` or the deadline passes; the time of the first
    // differing grab, or nothing. `pollMicros` between grabs.
    bool WaitChanged(const XRect& r, const std::vector<uint32_t>& before, Clock::time_point deadline,
                     Clock::time_point* when, int pollMicros = 250);

    // A left click (press and release) at a screen position, sent at once.
    void Click(int x, int y);
    // Moves the pointer there without clicking.
    void Move(int x, int y);
    // Presses and releases a key by keycode, with modifiers held (keycodes too), sent at once.
    void Key(uint8_t keycode, const std::vector<uint8_t>& modifiers = {});
    // The first keycode of a keysym, 0 when the keyboard has none.
    uint8_t KeycodeOf(uint32_t keysym);

private:
    void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
    void Drain();

    xcb_connection_t* conn_ = nullptr;
    uint32_t root_ = 0;
    uint32_t pidAtom_ = 0;
};

}  // namespace qv7bench
