// The window manager's side of the display: the adapter's size, screen
// contexts, the backend's input and presenting. A frame is presented when
// the adapter's picture changed (drawing or a palette load) and the last
// frame is at least kFrameMs old.
#include "user/screen.h"

#include <algorithm>
#include <chrono>

#include "display/adapter.h"
#include "display/backend.h"
#include "display/cursor.h"
#include "gdi/screen_dc.h"

namespace pix::screen {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 33;

// Starting values stand for no frame presented yet. Comparing generations needs no dirty flag that
// drawing code would have to set.
struct Presenter {
    uint64_t presented = 0; // the adapter's generation last presented
    Clock::time_point last{};
};

Presenter& presenter() {
    static Presenter p;
    return p;
}

bool changed_since_present() {
    return adapter().generation() != presenter().presented;
}

int ms_since_present() {
    // The clock is a steady one, so setting the system time neither delays nor hurries a frame.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - presenter().last)
            .count());
}

} // namespace

int width() {
    return adapter().width();
}

int height() {
    return adapter().height();
}

IRect bounds() {
    return IRect{0, 0, width(), height()};
}

HDC make_dc(int origin_x, int origin_y, const Region& clip) {
    return create_screen_dc(origin_x, origin_y, clip);
}

void free_dc(HDC dc) {
    destroy_screen_dc(dc);
}

void present_now() {
    if (!changed_since_present())
        return;
    Presenter& p = presenter();
    // The generation is noted before the backend runs, so a change made while it presents counts
    // towards the next frame.
    p.presented = adapter().generation();
    p.last = Clock::now();
    backend().present(adapter());
}

void present_if_due() {
    if (changed_since_present() && ms_since_present() >= kFrameMs)
        present_now();
}

// With a change pending 20 ms after the last frame, this gives 13; after 40 ms it gives 0, which
// means due now, unlike -1.
int ms_until_present() {
    if (!changed_since_present())
        return -1;
    return std::max(0, kFrameMs - ms_since_present());
}

void poll_input(std::vector<InputEvent>& out) {
    // Without a started backend, out is left as it was.
    if (Backend* b = started_backend())
        b->poll(out);
}

void wait_input(int ms) {
    backend().wait(ms);
}

void set_cursor_shape(CursorShape shape) {
    switch (shape) {
    case CursorShape::Hidden:
        // Returns at once, since the end of the function makes the cursor visible. The shape set
        // before is kept.
        set_cursor_visible(false);
        return;
    case CursorShape::Arrow:
        // This namespace has a CursorShape of its own, so the display's must be named with pix::.
        pix::set_cursor_shape(pix::CursorShape::Arrow);
        break;
    case CursorShape::IBeam:
        pix::set_cursor_shape(pix::CursorShape::IBeam);
        break;
    case CursorShape::Wait:
        pix::set_cursor_shape(pix::CursorShape::Hourglass);
        break;
    case CursorShape::Cross:
        pix::set_cursor_shape(pix::CursorShape::Cross);
        break;
    }
    set_cursor_visible(true);
}

void set_cursor_picture(const CursorImage* image) {
    pix::set_cursor_image(image);
    // Needed after CursorShape::Hidden, which would otherwise keep the new picture out of sight.
    set_cursor_visible(true);
}

void set_cursor_position(int x, int y) {
    // Without the pix:: this function would call itself.
    pix::set_cursor_position(x, y);
}

} // namespace pix::screen
