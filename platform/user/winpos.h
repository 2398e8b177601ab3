// Where windows are: moving, sizing, the Z order, showing and hiding,
// minimising to an icon at the bottom of the parent's area (the screen for
// top-level windows), maximising to fill it and restoring. Every change
// goes through place(), which sends WM_NCCALCSIZE, WM_SIZE and WM_MOVE as
// the client area changes and repaints what the change uncovers.
#pragma once

#include "gdi/region.h"
#include "pixplat/window.h"

namespace pix {

struct Wnd;

// The style bits that change where the client area is.
constexpr DWORD kLayoutStyleBits =
    static_cast<DWORD>(~(WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));

// SetWindowPos's work. force_size: send WM_SIZE even when the size stays
// (a change between minimised, maximised and normal).
bool place(HWND wnd, HWND after, int x, int y, int width, int height, UINT flags,
           bool force_size = false);
// Recomputes the client area (WM_NCCALCSIZE) and sends WM_SIZE and WM_MOVE
// for what changed.
void update_client(HWND wnd, bool force_size);
bool show_window(HWND wnd, int command);
// The states on their own, without showing or activating.
void minimise(HWND wnd);
void maximise(HWND wnd);
void restore(HWND wnd);

// Where a maximised window goes: its frame just outside the parent's area,
// its client area below the caption.
IRect maximised_rect(const Wnd* w);
// The first free icon place at the bottom of the parent's area.
IRect icon_rect(const Wnd* w);

} // namespace pix
