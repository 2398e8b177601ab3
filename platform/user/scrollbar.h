// Window scroll bars: the parts of a bar (two arrows, the shaft either
// side of the thumb, the thumb placed by the range and position), the
// scroll-bar API on them, and the tracking of a press: WM_HSCROLL or
// WM_VSCROLL with SB_LINEUP/SB_LINEDOWN on the arrows and SB_PAGEUP/
// SB_PAGEDOWN on the shaft (repeated while the button is held there),
// SB_THUMBTRACK while the thumb is dragged and SB_THUMBPOSITION when it is
// let go (the position in the low word of lParam), and SB_ENDSCROLL when
// the button goes up.
#pragma once

#include "gdi/region.h"
#include "pixplat/window.h"
#include "user/wnd.h"

namespace pix {

struct ScrollGeometry {
    bool vertical = true;
    IRect bar;      // window coordinates, empty when the bar is absent
    IRect arrow_lo; // up or left
    IRect arrow_hi; // down or right
    IRect shaft;    // between the arrows
    IRect thumb;    // empty when the range is empty or there is no room
};

enum class ScrollPart { None, LineLo, LineHi, PageLo, PageHi, Thumb };

// The scroll code a press on the part sends (SB_ENDSCROLL for the thumb
// and nothing).
int scroll_code_of(ScrollPart part);

// The bar of a window (SB_HORZ or SB_VERT), the thumb at the position
// shown (the tracked one while the thumb is dragged).
ScrollGeometry scroll_geometry(const Wnd* w, int bar);
ScrollPart scroll_part_at(const ScrollGeometry& g, int x, int y);

// The scroll-bar state of a window's bar, or null for another bar.
ScrollBarState* scroll_state(Wnd* w, int bar);
// Draws the bar at once, when it is shown.
void redraw_scroll_bar(HWND wnd, int bar);
// Starts tracking a press at (x, y) (screen) on the bar of the window.
void start_scroll_tracking(HWND wnd, int bar, int x, int y);

// The hook through which scroll-bar controls (SB_CTL) keep their state:
// the control's state and how to redraw it. Set by the controls module.
struct ScrollControlHooks {
    ScrollBarState* (*state)(HWND control) = nullptr;
    void (*redraw)(HWND control) = nullptr;
};
void set_scroll_control_hooks(const ScrollControlHooks& hooks);

} // namespace pix
