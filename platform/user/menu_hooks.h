// Where the menu module meets the window manager. A top-level window with a
// menu keeps room for the menu bar under its caption; the window manager
// calls these hooks, when set, to load a class's menu at creation, draw the
// bar, handle a click on it (WM_NCLBUTTONDOWN on HTMENU), handle the menu
// keys (Alt alone, F10, Alt with a letter: WM_SYSKEYUP and WM_SYSCHAR) and
// free a window's menu when the window is destroyed. Without the hooks the
// bar is an empty band of COLOR_MENU.
#pragma once

#include "pixplat/window.h"

namespace pix {

struct MenuHooks {
    // The menu resource `name` of the module, or 0.
    HMENU (*load_menu)(HINSTANCE instance, LPCSTR name) = nullptr;
    // Draws the bar into bar (window coordinates of the window's DC).
    void (*draw_bar)(HWND wnd, HDC dc, const RECT* bar) = nullptr;
    // A press of the left button on the bar, at (x, y) in screen
    // coordinates.
    void (*click)(HWND wnd, int x, int y) = nullptr;
    // A menu key for the window (vk: VK_MENU or VK_F10 let go; ch: the
    // letter typed with Alt, vk 0). Returns true when it used the key.
    bool (*key)(HWND wnd, int vk, int ch) = nullptr;
    void (*destroy_menu)(HMENU menu) = nullptr;
};

void set_menu_hooks(const MenuHooks& hooks);
const MenuHooks& menu_hooks();

// The window's menu bar: changing it changes the client area (as
// SetMenu does); redraw_menu_bar draws the bar again at once.
HMENU window_menu(HWND wnd);
void set_window_menu(HWND wnd, HMENU menu);
void redraw_menu_bar(HWND wnd);

} // namespace pix
