// Following the user through a window's menu: a modal loop of its own that
// runs from a click on the bar or a menu key until a command is chosen or
// the menu is cancelled. It holds the mouse capture, opens one drop-down
// at a time in a pop-up window below its bar item, takes the keys, and
// hands every other message on, so that windows keep painting and the
// idle hook (the scenario runner) keeps running. A chosen command is
// posted to the window as WM_COMMAND (wParam the command, lParam 0) after
// the menu has closed.
#pragma once

#include "pixplat/window.h"

namespace pix {

// A press of the left button on the bar at (x, y), screen coordinates.
void track_menu_click(HWND wnd, int x, int y);
// Alt or F10 let go (vk VK_MENU or VK_F10), or Alt with a letter (vk 0,
// ch the letter). False when the key does nothing here.
bool track_menu_key(HWND wnd, int vk, int ch);

// Whether a menu loop runs now.
bool menu_tracking();
// A menu item changed: an open drop-down is drawn again.
void menu_changed(HMENU menu);

} // namespace pix
