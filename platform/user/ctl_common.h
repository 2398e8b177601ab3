// What the control classes share: each control's own state kept by
// handle, notifications to the parent, and small drawing helpers in the
// system colours.
#pragma once

#include <string>
#include <unordered_map>

#include "pixplat/controls.h"
#include "pixplat/window.h"

namespace pix::ctl {

// The state of every window of one control class, made at WM_NCCREATE and
// dropped at WM_NCDESTROY.
template <class State> class StateMap {
  public:
    State& make(HWND wnd) { return map_[wnd] = State{}; }
    State* find(HWND wnd) {
        auto it = map_.find(wnd);
        return it != map_.end() ? &it->second : nullptr;
    }
    void drop(HWND wnd) { map_.erase(wnd); }

  private:
    std::unordered_map<HWND, State> map_;
};

// WM_COMMAND to the parent: the id in wParam, the handle and the code in
// lParam.
void notify(HWND ctl, int code);

DWORD style_of(HWND wnd);
std::string text_of(HWND wnd);
RECT client_rect(HWND wnd);
bool has_focus(HWND wnd);

// Invalidates the whole control and paints it at once.
void repaint_now(HWND wnd);

void fill(HDC dc, const RECT& r, int colour);
void frame(HDC dc, const RECT& r, int colour);
RECT inset(const RECT& r, int d);
// Sets the context for a control's text: the window text colour, grayed
// (a halftone of it) when the control is disabled.
void use_text_colour(HDC dc, HWND wnd);
// A dotted rectangle, drawn with XOR so that drawing it twice removes it.
void focus_rect(HDC dc, const RECT& r);

} // namespace pix::ctl
