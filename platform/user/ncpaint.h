// Drawing the non-client area with the system colours: the frame, the
// caption with its boxes and centred title, the menu bar (through the menu
// hook), the scroll bars; for a minimised window, the icon with its title.
#pragma once

#include "gdi/region.h"
#include "pixplat/types.h"

namespace pix {

struct Wnd;
struct ScrollGeometry;

// The whole non-client area, now.
void draw_frame(Wnd* w);
// One scroll bar (SB_HORZ or SB_VERT), now.
void draw_scroll_bar_now(Wnd* w, int bar);
// The parts of a scroll bar laid out in g (also a scroll-bar control's).
void draw_scroll_parts(HDC dc, const ScrollGeometry& g);
// The menu bar, now.
void draw_menu_bar_now(Wnd* w);

} // namespace pix
