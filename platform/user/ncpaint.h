// Drawing the non-client area with the system colours: the frame, the
// caption with its boxes and centred title, the menu bar (through the menu
// hook), the scroll bars; for a minimised window, the icon with its title.
#pragma once

#include "gdi/region.h"

namespace pix {

struct Wnd;

// The whole non-client area, now.
void draw_frame(Wnd* w);
// One scroll bar (SB_HORZ or SB_VERT), now.
void draw_scroll_bar_now(Wnd* w, int bar);
// The menu bar, now.
void draw_menu_bar_now(Wnd* w);

} // namespace pix
