// The window procedures of the predefined control classes, registered by
// ctl_register.cpp when the platform library loads.
#pragma once

#include "pixplat/window.h"

namespace pix::ctl {

LRESULT button_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT static_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT edit_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT listbox_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT scrollbar_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);

// The scroll-bar controls' part of SetScrollPos and its kin.
void install_scroll_control_hooks();

} // namespace pix::ctl

namespace pix::ctl {

// LB_DIR: adds to the list box the entries of pattern that attr asks for
// (DDL_ values). Returns the index of the last entry added, or LB_ERR.
LRESULT list_directory(HWND list, UINT attr, const char* pattern);

} // namespace pix::ctl
