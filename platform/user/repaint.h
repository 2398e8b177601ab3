// What needs painting. Windows keep no copy of their pixels: an area that
// is invalidated, or that a move, a hide or a destruction uncovers, is
// added to the invalid region of the window that now shows it, and the
// window paints it when it gets WM_PAINT.
#pragma once

#include <unordered_map>

#include "gdi/region.h"
#include "pixplat/window.h"

namespace pix {

struct Wnd;

// Adds a client-coordinate region to the window's invalid area (clipped to
// the client area). Children whose parent draws over them (no
// WS_CLIPCHILDREN) get the part that covers them, frame included.
void invalidate_client(Wnd* w, const Region& client_area, bool erase);
// The children under a part of w's client area that w paints over: the
// part that covers each, frame included.
void invalidate_children_under(Wnd* w, const Region& client_area, bool erase);
// What a paint of w draws on (screen coordinates) of the siblings below
// it, and below its parents, that its context does not clip: painted
// afresh they paint after w, so they paint that part again after it.
void invalidate_siblings_below(Wnd* w, const Region& drawn);
// The whole window: frame, client area and every child.
void invalidate_all(Wnd* w);
// Only the frame.
void invalidate_frame(Wnd* w);
// Every window that shows a part of the screen region (screen
// coordinates) repaints that part, the desktop included.
void invalidate_screen(const Region& area);

// What every shown window showed before a change of the layout (a move, a
// resize, a show or hide, a change of Z order, a destruction). After the
// change, expose() invalidates what each window shows now and did not show
// before; a window that moved or changed size repaints whole, as nothing of
// it is kept.
class Exposure {
  public:
    Exposure(); // takes the snapshot
    void expose() const;

  private:
    struct Seen {
        IRect window;
        IRect client;
        Region own; // the window's own visible area, children excluded
    };
    std::unordered_map<HWND, Seen> before_;
};

// The system colours have changed: every window repaints, frames
// included, and top-level windows get WM_SYSCOLORCHANGE.
void system_colours_changed();

} // namespace pix
