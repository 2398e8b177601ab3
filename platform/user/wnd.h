// One window of the window tree: what CreateWindow made of it, where it is,
// what of it needs painting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "pixplat/window.h"

namespace pix {

struct WindowClass;

// A window scroll bar (WS_HSCROLL, WS_VSCROLL). Whether it is shown is the
// style bit; the range and position are kept while it is hidden.
struct ScrollBarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    // While the thumb is dragged it is drawn where the mouse has it.
    bool tracking = false;
    int track_pos = 0;
};

struct Wnd {
    HWND handle = 0;
    WindowClass* cls = nullptr; // classes live as long as the process
    WNDPROC proc = nullptr;
    DWORD style = 0;
    HINSTANCE instance = 0;
    WORD id = 0;             // child windows
    HMENU menu = 0;          // top-level windows: the menu bar, when it has one
    bool class_menu = false; // the class names a menu the menu module did not load
    std::string text;
    std::vector<uint8_t> extra; // the class's window extra bytes

    // The tree. Top-level windows are children of the desktop; their owner
    // (a top-level window) is kept by handle, so it may have gone.
    Wnd* parent = nullptr;
    HWND owner = 0;
    std::vector<Wnd*> children; // Z order, topmost first

    // Rectangles in the parent's client coordinates (the screen for
    // top-level windows and the desktop).
    IRect rect;
    IRect client;
    // Where a minimised or maximised window goes back to, and whether a
    // minimised window was maximised before.
    IRect normal;
    bool restore_to_max = false;
    // The style and menu bar the client area was last computed for.
    DWORD layout_style = 0;
    bool layout_menu = false;

    // Painting: the invalid area of the client (client coordinates), whether
    // it is to be erased first, and whether the frame needs drawing.
    Region invalid;
    bool erase = false;
    bool frame_dirty = false;
    bool redraw = true;        // WM_SETREDRAW
    bool drawn_active = false; // the caption as WM_NCACTIVATE last set it
    // The window that was active when this one was activated: it is active
    // again when this one goes, if it can be.
    HWND activated_after = 0;

    bool destroying = false;
    bool ever_shown = false;
    // Hidden because its owner was minimised; shown again on restore.
    bool hidden_by_owner = false;
    // Still gets keyboard and mouse input while hardware input is disabled
    // (a started program's console window, which must stay cancellable).
    bool takes_input_when_disabled = false;

    ScrollBarState hbar, vbar;

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool iconic() const { return (style & WS_MINIMIZE) != 0; }
    bool zoomed() const { return (style & WS_MAXIMIZE) != 0; }
};

} // namespace pix
