// The active top-level window and the focus window. Activating a window
// deactivates the old one (WM_NCACTIVATE, WM_ACTIVATE WA_INACTIVE), brings
// the new one to the top with the windows it owns, and activates it
// (WM_NCACTIVATE, WM_ACTIVATE with how it was activated); the first
// activation and the last deactivation send WM_ACTIVATEAPP.
#pragma once

#include "pixplat/window.h"

namespace pix {

struct Wnd;

class Focus {
  public:
    static Focus& instance();

    HWND active() const { return active_; }
    HWND focus() const { return focus_; }

    // how: WA_ACTIVE or WA_CLICKACTIVE. wnd 0 deactivates.
    void activate(HWND wnd, int how);
    HWND set_focus(HWND wnd);

    // The window is leaving the screen (hidden, minimised, destroyed): the
    // focus leaves it, and when it was active another window is activated
    // (its owner when it can be, else the topmost top-level window shown).
    void window_leaving(HWND wnd, bool may_activate_other = true);
    // Activates the window that would follow `wnd`, when there is one.
    void pass_activation(HWND wnd);
    // A window is gone: forget it without sending anything to it.
    void forget(HWND wnd);

  private:
    HWND active_ = 0;
    HWND focus_ = 0;
    HWND losing_ = 0;   // the window being sent WM_KILLFOCUS
    HWND arriving_ = 0; // the window that gets the focus meanwhile
};

// Brings a top-level window to the top, and above it the windows it owns.
void raise_with_owned(Wnd* w);

} // namespace pix
