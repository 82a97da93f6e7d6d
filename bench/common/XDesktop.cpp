/*
 * Talks to the X server over one connection, which Connect must have opened before the other
 * methods are used. WaitMapped takes events off that connection's queue and discards those it does
 * not want, so a map it has passed over is not found by a later call. Grab reads pixels from the
 * root window, and WaitChanged repeats it until they differ. Input goes through Fake, which only
 * queues a request; Move, Click and Key flush once their whole sequence is queued.
 */
#include "XDesktop.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qv7bench {

XDesktop::~XDesktop() {
    if (conn_) {
        xcb_disconnect(conn_);
    }
}

bool XDesktop::Connect() {
    // Null arguments take the display from DISPLAY. xcb_connect returns an object even when it
    // fails, so the error has to be asked for separately.
    conn_ = xcb_connect(nullptr, nullptr);
    if (!conn_ || xcb_connection_has_error(conn_)) {
        std::fprintf(stderr, "no X display (DISPLAY=%s)\n", std::getenv("DISPLAY"));
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    root_ = screen->root;
    // On the root this reports maps of its direct children only; windows nested deeper do not show
    // up. The request goes out with the atom query below, whose reply is waited for.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    // 11 is the length of the name, and the 0 before it has the server create the atom if nobody
    // has used it yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, 11, "_NET_WM_PID"), nullptr);
    pidAtom_ = atom ? atom->atom : 0;
    std::free(atom);
    xcb_test_get_version_reply_t* version =
        xcb_test_get_version_reply(conn_, xcb_test_get_version(conn_, 2, 2), nullptr);
    const bool xtest = version != nullptr;
    std::free(version);
    if (!xtest) {
        std::fprintf(stderr, "the X server has no XTest extension\n");
        return false;
    }
    return pidAtom_ != 0;
}

void XDesktop::Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        std::free(e);
    }
}

uint32_t XDesktop::WaitMapped(pid_t pid, Clock::time_point deadline, Clock::time_point* when) {
    const int fd = xcb_get_file_descriptor(conn_);
    while (Clock::now() < deadline) {
        // The queue is emptied before sleeping on the socket, since xcb may already have read
        // events into memory, where poll cannot see them.
        xcb_generic_event_t* e = xcb_poll_for_event(conn_);
        if (!e) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fd, POLLIN, 0};
            // Less than a millisecond left truncates to 0, so the floor of 1 keeps the loop from
            // spinning.
            poll(&p, 1, static_cast<int>(std::max<int64_t>(1, left.count())));
            continue;
        }
        // Taken before the property query, so that its round trip is not counted in the map time.
        const auto seen = Clock::now();
        // The top bit only marks events sent by another client, so it is masked off.
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        const uint32_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
        std::free(e);
        if (!mapped) {
            continue;
        }
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool ours = false;
        // A window without the property yields length 0 and is passed over.
        if (prop && xcb_get_property_value_length(prop) == 4) {
            uint32_t value = 0;
            std::memcpy(&value, xcb_get_property_value(prop), 4);
            ours = static_cast<pid_t>(value) == pid;
        }
        std::free(prop);
        if (ours) {
            *when = seen;
            return window;
        }
    }
    return 0;
}

XRect XDesktop::Geometry(uint32_t window) {
    XRect r;
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr);
    if (!g) {
        return r;
    }
    // The geometry's position is relative to the parent, so the window's own origin is translated
    // to the root. A borderless window at (4, 24) in a frame at (100, 50) gives (104, 74).
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr);
    r = {t ? t->dst_x : g->x, t ? t->dst_y : g->y, g->width, g->height};
    std::free(t);
    std::free(g);
    return r;
}

std::vector<uint32_t> XDesktop::Grab(const XRect& r) {
    std::vector<uint32_t> out;
    // The rectangle must lie within the screen; otherwise the server answers with an error and the
    // result is empty. ~0u asks for all planes.
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        conn_,
        xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(r.x),
                      static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                      static_cast<uint16_t>(r.height), ~0u),
        nullptr);
    if (!image) {
        return out;
    }
    const int bytes = xcb_get_image_data_length(image);
    out.resize(static_cast<std::size_t>(bytes) / 4);
    std::memcpy(out.data(), xcb_get_image_data(image), out.size() * 4);
    std::free(image);
    return out;
}

bool XDesktop::WaitChanged(const XRect& r, const std::vector<uint32_t>& before,
                           Clock::time_point deadline, Clock::time_point* when, int pollMicros) {
    while (Clock::now() < deadline) {
        const std::vector<uint32_t> now = Grab(r);
        const auto seen = Clock::now();
        // A failed grab is empty and would differ from `before`, so it must not count as a change.
        if (!now.empty() && now != before) {
            *when = seen;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pollMicros));
    }
    return false;
}

void XDesktop::Fake(uint8_t type, uint8_t detail, int x, int y) {
    // The root matters only for motion, where detail 0 makes the coordinates absolute.
    xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : 0,
                        static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
}

void XDesktop::Move(int x, int y) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    xcb_flush(conn_);
}

void XDesktop::Click(int x, int y) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    Fake(XCB_BUTTON_PRESS, 1);
    Fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(conn_);
}

void XDesktop::Key(uint8_t keycode, const std::vector<uint8_t>& modifiers) {
    for (uint8_t m : modifiers) {
        Fake(XCB_KEY_PRESS, m);
    }
    Fake(XCB_KEY_PRESS, keycode);
    Fake(XCB_KEY_RELEASE, keycode);
    // Modifiers come up in reverse order, after the key, so they are held throughout: Ctrl, Shift,
    // key down, then key, Shift, Ctrl up.
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        Fake(XCB_KEY_RELEASE, *m);
    }
    xcb_flush(conn_);
}

uint8_t XDesktop::KeycodeOf(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        conn_, xcb_get_keyboard_mapping(conn_, first, static_cast<uint8_t>(count)), nullptr);
    if (!map) {
        return 0;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    uint8_t found = 0;
    for (int k = 0; k < count && !found; ++k) {
        // The table holds `per` keysyms for each keycode in turn. With first 8 and per 7, a match
        // at index 212 is k = 30, i = 2, so keycode 38. A match in a shifted column counts too,
        // without telling the caller that a modifier is needed.
        for (int i = 0; i < per; ++i) {
            if (syms[k * per + i] == keysym) {
                found = static_cast<uint8_t>(first + k);
                break;
            }
        }
    }
    std::free(map);
    return found;
}

}  // namespace qv7bench
