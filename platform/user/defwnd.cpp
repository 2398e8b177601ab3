// DefWindowProc: what a window does with a message its procedure leaves
// to the system. One switch, one small handler per message.
#include <algorithm>
#include <cstring>

#include "user/cursor.h"
#include "user/frame.h"
#include "user/frame_tracking.h"
#include "user/keyboard.h"
#include "user/menu_hooks.h"
#include "user/ncpaint.h"
#include "user/scrollbar.h"
#include "user/syscolor.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Gives each window message its default effect. DefWindowProc turns the handle into a Wnd and
// hands it, with the raw parameters, to a handler that updates the window, draws its frame or
// starts mouse tracking. Closing is a chain of messages: a double click on the system-menu box or
// Alt+F4 sends WM_SYSCOMMAND, that sends WM_CLOSE, and only that destroys the window, so a window
// procedure can step in at each stage. Sent messages can run application code, which is why
// on_setcursor looks its window up again after one.
constexpr WPARAM kVkF4 = 0x73;
constexpr LPARAM kAltDown = 1 << 29;

WindowTree& tree() {
    return WindowTree::instance();
}

LRESULT on_nccalcsize(Wnd* w, LPARAM lparam) {
    auto* r = reinterpret_cast<RECT*>(lparam);
    if (r == nullptr)
        return 0;
    // The layout is worked out from the window's size alone, so its client rectangle is relative
    // to the window's corner. Adding the saved left and top makes it absolute again: with left at
    // 100 and a client running from 4 to 196, the result runs from 104 to 296.
    const FrameLayout f =
        frame_layout(w->style, has_menu_bar(w), r->right - r->left, r->bottom - r->top);
    // Saved first because the rectangle is overwritten in place and both corners are needed for
    // all four sums.
    const int16_t left = r->left;
    const int16_t top = r->top;
    r->left = static_cast<int16_t>(left + f.client.left);
    r->top = static_cast<int16_t>(top + f.client.top);
    r->right = static_cast<int16_t>(left + f.client.right);
    r->bottom = static_cast<int16_t>(top + f.client.bottom);
    return 0;
}

LRESULT on_nchittest(Wnd* w, LPARAM lparam) {
    const POINT p = MAKEPOINT(lparam);
    const IRect r = screen_window_rect(w);
    // The mouse position is in screen coordinates and the hit test wants it relative to the
    // window: x 130 over a window whose left edge is at 100 becomes 30.
    return frame_hit_test(w, p.x - r.left, p.y - r.top);
}

LRESULT on_ncactivate(Wnd* w, WPARAM wparam) {
    // Recorded before the visibility test, so a hidden window's state is kept up to date too.
    w->drawn_active = wparam != 0;
    if (!is_shown(w))
        return TRUE;
    // Captions of child windows follow their top-level window.
    const HWND h = w->handle;
    for (HWND c : tree().preorder(w)) {
        Wnd* cw = tree().find(c);
        // WS_CAPTION is made of two bits, so the whole mask is compared; a window with just a
        // border would pass a plain nonzero test. The window itself is redrawn whether or not it
        // has a caption.
        if (cw != nullptr && (c == h || (cw->style & WS_CAPTION) == WS_CAPTION) && is_shown(cw))
            draw_frame(cw);
    }
    return TRUE;
}

LRESULT on_erasebkgnd(Wnd* w, WPARAM wparam) {
    const HBRUSH brush = background_brush(w->cls->background);
    // Returning 0 reports that the background was not erased, which leaves the job to the code
    // that paints.
    if (brush == 0)
        return 0;
    const RECT rc{0, 0, static_cast<int16_t>(w->client.width()),
                  static_cast<int16_t>(w->client.height())};
    FillRect(static_cast<HDC>(wparam), &rc, brush);
    return 1;
}

LRESULT on_settext(Wnd* w, LPARAM lparam) {
    const char* text = reinterpret_cast<const char*>(lparam);
    w->text = text != nullptr ? text : "";
    // The text is stored in any case, but the frame is redrawn only where a caption can show it.
    if (is_shown(w) && (w->style & WS_CAPTION) == WS_CAPTION)
        draw_frame(w);
    return TRUE;
}

LRESULT on_gettext(const Wnd* w, WPARAM size, LPARAM lparam) {
    char* buf = reinterpret_cast<char*>(lparam);
    // A size of 0 has to be turned away here, since the subtraction below would wrap to a huge
    // count.
    if (buf == nullptr || size == 0)
        return 0;
    // The size includes the terminator. With "Cancel" and a size of 5, four characters and the
    // null are written and 4 is returned.
    const size_t n = std::min<size_t>(w->text.size(), size - 1u);
    std::memcpy(buf, w->text.data(), n);
    buf[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT on_syscommand(HWND h, WPARAM wparam) {
    // The low four bits of a system command are reserved for the system, so they are masked off
    // before comparing.
    switch (wparam & 0xFFF0) {
    case SC_CLOSE:
        SendMessage(h, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(h, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(h, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        ShowWindow(h, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

// A press of the left button in the frame. A single click on the
// system-menu box opens nothing (there is no system menu to open); a
// double click on it closes the window.
LRESULT on_nclbuttondown(Wnd* w, WPARAM hit, LPARAM lparam) {
    const POINT p = MAKEPOINT(lparam);
    const HWND h = w->handle;
    // Hit codes are signed 16-bit values, so the cast restores the sign of a negative one.
    switch (static_cast<int16_t>(hit)) {
    case HTCAPTION:
        // A minimized or maximized window does not follow the mouse when its caption is dragged.
        if (!w->iconic() && !w->zoomed())
            start_move_tracking(h, p.x, p.y);
        break;
    case HTREDUCE:
    case HTZOOM:
        start_box_tracking(h, static_cast<int16_t>(hit));
        break;
    case HTHSCROLL:
        start_scroll_tracking(h, SB_HORZ, p.x, p.y);
        break;
    case HTVSCROLL:
        start_scroll_tracking(h, SB_VERT, p.x, p.y);
        break;
    case HTMENU:
        if (menu_hooks().click != nullptr)
            menu_hooks().click(h, p.x, p.y);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT on_nclbuttondblclk(Wnd* w, WPARAM hit, LPARAM lparam) {
    const HWND h = w->handle;
    switch (static_cast<int16_t>(hit)) {
    case HTSYSMENU:
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lparam);
        return 0;
    case HTCAPTION:
        if (w->iconic())
            SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, lparam);
        else if ((w->style & WS_MAXIMIZEBOX) != 0)
            SendMessage(h, WM_SYSCOMMAND, w->zoomed() ? SC_RESTORE : SC_MAXIMIZE, lparam);
        return 0;
    default:
        // Elsewhere the second click is a click like the first.
        return on_nclbuttondown(w, hit, lparam);
    }
}

LRESULT on_syskeydown(Wnd* w, WPARAM vk, LPARAM lparam) {
    if (vk == kVkF4 && (lparam & kAltDown) != 0) {
        // The focus may be in a child window, but Alt+F4 closes the top-level window that holds
        // it.
        if (Wnd* top = top_level_of(w))
            SendMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

LRESULT on_menu_key(Wnd* w, int vk, int ch) {
    Wnd* top = top_level_of(w);
    if (top != nullptr && menu_hooks().key != nullptr)
        menu_hooks().key(top->handle, vk, ch);
    return 0;
}

// The cursor for the window under the mouse: the parent may choose first;
// in the client area the class cursor, elsewhere the arrow.
LRESULT on_setcursor(Wnd* w, WPARAM target, LPARAM lparam) {
    const HWND h = w->handle;
    // A child's request climbs to its parent with target unchanged. A nonzero answer means that
    // the parent has set the cursor, and the child leaves it alone.
    if (!is_top_level(w) && w->parent != nullptr &&
        SendMessage(w->parent->handle, WM_SETCURSOR, target, lparam) != 0)
        return TRUE;
    // The parent's procedure may have destroyed this window, hence the new lookup. A parent asked
    // on behalf of a child finds that target is not its own handle and returns FALSE, which sends
    // the choice back down to the child.
    if ((w = tree().find(h)) == nullptr || target != h)
        return FALSE;
    const int hit = static_cast<int16_t>(LOWORD(lparam));
    if (hit == HTCLIENT) {
        // A class without a cursor leaves the current one in place, so its window procedure can
        // choose one itself.
        if (w->cls->cursor != 0)
            SetCursor(w->cls->cursor);
    } else {
        SetCursor(arrow_cursor());
    }
    return TRUE;
}

LRESULT on_paint(HWND h) {
    PAINTSTRUCT ps;
    // The BeginPaint and EndPaint pair draws nothing more, but it validates the update region;
    // otherwise WM_PAINT would keep coming.
    if (BeginPaint(h, &ps) != 0)
        EndPaint(h, &ps);
    return 0;
}

} // namespace

} // namespace pix

LRESULT DefWindowProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    using namespace pix;
    Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // The title is stored without drawing, and TRUE lets the creation go on.
        if (cs != nullptr && cs->lpszName != nullptr)
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return on_nccalcsize(w, lparam);
    case WM_NCHITTEST:
        return on_nchittest(w, lparam);
    case WM_NCPAINT:
        draw_frame(w);
        return 0;
    case WM_NCACTIVATE:
        return on_ncactivate(w, wparam);
    case WM_ERASEBKGND:
        return on_erasebkgnd(w, wparam);
    case WM_PAINT:
        return on_paint(wnd);
    case WM_SETTEXT:
        return on_settext(w, lparam);
    case WM_GETTEXT:
        return on_gettext(w, wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(wnd);
        return 0;
    case WM_SYSCOMMAND:
        return on_syscommand(wnd, wparam);
    case WM_NCLBUTTONDOWN:
        return on_nclbuttondown(w, wparam, lparam);
    case WM_NCLBUTTONDBLCLK:
        return on_nclbuttondblclk(w, wparam, lparam);
    case WM_SYSKEYDOWN:
        return on_syskeydown(w, wparam, lparam);
    case WM_SYSKEYUP:
        // Releasing Alt reaches the menu only if the keyboard state reports that it was pressed
        // alone; F10 needs no such check.
        if ((wparam == VK_MENU && Keyboard::instance().menu_key_alone()) || wparam == VK_F10)
            return on_menu_key(w, wparam, 0);
        return 0;
    case WM_SYSCHAR:
        return on_menu_key(w, 0, wparam);
    case WM_SETCURSOR:
        return on_setcursor(w, wparam, lparam);
    case WM_ACTIVATE:
        // A nonzero high word of lparam means that the window is minimized, and then it does not
        // take the focus.
        if (LOWORD(wparam) != WA_INACTIVE && HIWORD(lparam) == 0)
            SetFocus(wnd);
        return 0;
    case WM_SETREDRAW:
        w->redraw = wparam != 0;
        return 0;
    case WM_MOUSEACTIVATE:
        return 1;
    default:
        return 0;
    }
}
