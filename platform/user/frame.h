// The non-client area of a window: where its frame, caption, boxes, menu
// bar and scroll bars lie for its style and size. Drawing, hit testing and
// the client rectangle all come from this one layout.
#pragma once

#include "gdi/region.h"
#include "pixplat/window.h"

namespace pix {

struct Wnd;

struct FrameLayout {
    // All rectangles in window coordinates (0, 0 = the window's top-left).
    IRect window;
    int border = 0; // thickness of the outer frame
    enum class Kind { None, Border, Thick, Dialog } kind = Kind::None;
    bool has_caption = false;
    IRect caption;     // the bar, without the line under it
    IRect sysmenu_box; // empty when absent
    IRect min_box;
    IRect max_box;
    IRect title;    // where the title is centred
    IRect menu_bar; // without the line under it; empty when no menu
    IRect hscroll;  // empty when absent
    IRect vscroll;
    IRect corner; // between two scroll bars
    IRect client;
    // Minimised: the framed icon and the title under it.
    bool iconic = false;
    IRect icon;
    IRect icon_title;
};

// The layout of a window of this style and size. with_menu: a top-level
// window with a menu bar.
FrameLayout frame_layout(DWORD style, bool with_menu, int width, int height);
FrameLayout frame_layout(const Wnd* w);
// Whether a window has a menu bar (top-level windows with a menu).
bool has_menu_bar(const Wnd* w);

// The hit-test code at a point in window coordinates.
int frame_hit_test(const Wnd* w, int x, int y);

} // namespace pix
