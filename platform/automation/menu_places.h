// Where the menu module shows a window's menu: the automation clicks there,
// as a user would. Set by the menu module; without it the automation opens
// menus with the keyboard.
#pragma once

#include "pixplat/window.h"

namespace pix {

struct MenuPlaces {
    // The screen rectangle of item `item` of the drop-down of bar item
    // `bar` (item -1: the bar item itself), where it is when that drop-down
    // is open. False when the window has no such item.
    bool (*item_rect)(HWND wnd, int bar, int item, RECT* screen) = nullptr;
};

PIXAPI void set_menu_places(const MenuPlaces& places);
PIXAPI const MenuPlaces& menu_places();

} // namespace pix
