/*
 * Keeps the single table of menu callbacks, and reads, replaces and redraws the menu of a
 * top-level window.
 */
#include "user/menu_hooks.h"

#include "user/ncpaint.h"
#include "user/window_tree.h"
#include "user/winpos.h"

namespace pix {

namespace {
MenuHooks hooks;
}

void set_menu_hooks(const MenuHooks& h) {
    hooks = h;
}

const MenuHooks& menu_hooks() {
    return hooks;
}

HMENU window_menu(HWND wnd) {
    const Wnd* w = WindowTree::instance().find(wnd);
    // A child window gives 0, whatever its menu field holds.
    return w != nullptr && is_top_level(w) ? w->menu : 0;
}

// Child windows and unknown handles are ignored. The menu being replaced is not freed here.
void set_window_menu(HWND wnd, HMENU menu) {
    Wnd* w = WindowTree::instance().find(wnd);
    if (w == nullptr || !is_top_level(w))
        return;
    w->menu = menu;
    w->class_menu = false;
    // The bar comes or goes: the client area changes.
    place(wnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void redraw_menu_bar(HWND wnd) {
    Wnd* w = WindowTree::instance().find(wnd);
    if (w != nullptr && is_shown(w))
        draw_menu_bar_now(w);
}

} // namespace pix
