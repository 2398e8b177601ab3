// Painting windows: which window paints next, and the paint and DC calls.
#pragma once

#include <optional>

#include "pixplat/window.h"
#include "user/posted_queue.h"

namespace pix {

// The next WM_PAINT for the queue: the first shown window with an invalid
// area, parents before children and top-level windows in Z order. Frames
// that need drawing are drawn on the way (WM_NCPAINT), each just before its
// window's client area, so that a parent's erasing never covers a child's
// frame. The desktop paints itself here. Nothing when all is painted.
std::optional<MSG> next_paint(const MessageFilter& filter);
// Whether anything waits to be painted.
bool anything_to_paint();

// Sends WM_PAINT to the window now, and validates what its procedure left
// invalid without painting (a procedure that ignores WM_PAINT would
// otherwise get it for ever).
void paint_now(HWND wnd);
// The same for a WM_PAINT taken from the queue and dispatched.
LRESULT dispatch_paint(WNDPROC proc, const MSG& msg);

// Paints the whole screen afresh, now: every window invalidated, frames
// included, and painted as the queue would paint it. A window that keeps
// invalidating itself is given up after a bounded number of paints.
void repaint_everything();

} // namespace pix
