/*
 * Gives the control procedures common ways to query a window, report to its parent and draw in
 * system colours. It keeps no state: each call asks the window afresh. Drawing helpers skip empty
 * rectangles, so callers may pass the result of inset on a tiny control unchecked. notify and
 * repaint_now both send messages before they return, so handlers run inside those calls.
 */
#include "user/ctl_common.h"

#include "gdi/halftone.h"
#include "user/syscolor.h"

namespace pix::ctl {

void notify(HWND ctl, int code) {
    const HWND parent = GetParent(ctl);
    if (parent == 0)
        return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(ctl)),
                MAKELONG(ctl, static_cast<WORD>(code)));
}

DWORD style_of(HWND wnd) {
    return static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
}

std::string text_of(HWND wnd) {
    const int n = GetWindowTextLength(wnd);
    if (n <= 0)
        return {};
    // The extra byte is for the terminating zero, which the resize below cuts off again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = GetWindowText(wnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

RECT client_rect(HWND wnd) {
    RECT r{};
    GetClientRect(wnd, &r);
    return r;
}

bool has_focus(HWND wnd) {
    return GetFocus() == wnd;
}

void repaint_now(HWND wnd) {
    InvalidateRect(wnd, nullptr, TRUE);
    UpdateWindow(wnd);
}

void fill(HDC dc, const RECT& r, int colour) {
    if (r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, syscolor_brush(colour));
}

void frame(HDC dc, const RECT& r, int colour) {
    if (r.right > r.left && r.bottom > r.top)
        FrameRect(dc, &r, syscolor_brush(colour));
}

RECT inset(const RECT& r, int d) {
    return RECT{static_cast<int16_t>(r.left + d), static_cast<int16_t>(r.top + d),
                static_cast<int16_t>(r.right - d), static_cast<int16_t>(r.bottom - d)};
}

void use_text_colour(HDC dc, HWND wnd) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    set_grayed_text(dc, !IsWindowEnabled(wnd));
}

void focus_rect(HDC dc, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    for (int x = r.left; x < r.right; x += 2) {
        PatBlt(dc, x, r.top, 1, 1, DSTINVERT);
        PatBlt(dc, x, r.bottom - 1, 1, 1, DSTINVERT);
    }
    // Starts two rows down and stops above the bottom row, since a corner inverted twice would
    // disappear.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        PatBlt(dc, r.left, y, 1, 1, DSTINVERT);
        PatBlt(dc, r.right - 1, y, 1, 1, DSTINVERT);
    }
}

} // namespace pix::ctl
