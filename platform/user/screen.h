// What the window manager needs of the display: the screen's size, device
// contexts on the screen, the backend's input and presenting the
// framebuffer. The display starts on first use.
#pragma once

#include <vector>

#include "display/input_event.h"
#include "gdi/region.h"
#include "pixplat/types.h"

namespace pix {
struct CursorImage;
}

namespace pix::screen {

int width();
int height();
IRect bounds();

// A context drawing onto the screen with its origin at (x, y) in screen
// pixels, clipped to clip (screen pixels).
HDC make_dc(int origin_x, int origin_y, const Region& clip);
void free_dc(HDC dc);

// Presents when the picture changed (drawing or a palette load: the
// adapter counts both) and the last frame is old enough (at
// most about 30 frames a second).
void present_if_due();
// Presents now when anything was drawn since the last frame.
void present_now();
// Milliseconds until a pending frame is due, or -1 when none is pending.
int ms_until_present();

// The backend's input since the last call; nothing before the display has
// started, so that asking never starts it.
void poll_input(std::vector<InputEvent>& out);
// Waits at most ms for host input.
void wait_input(int ms);

enum class CursorShape { Arrow, IBeam, Wait, Cross, Hidden };
void set_cursor_shape(CursorShape shape);
// A module's cursor picture, shown until the next set_cursor_shape.
void set_cursor_picture(const CursorImage* image);
// Where the backend draws the cursor.
void set_cursor_position(int x, int y);

} // namespace pix::screen
