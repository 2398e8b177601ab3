// The "SCROLLBAR" class (SB_CTL): a bar filling the control, horizontal or
// vertical (SBS_VERT), laid out, hit-tested and drawn as a window's scroll
// bars are. A press on an arrow or the shaft sends the line or page code
// to the parent (repeated while the button is held there), a dragged
// thumb SB_THUMBTRACK and, when let go, SB_THUMBPOSITION; SB_ENDSCROLL
// ends every press. The control's handle is in the high word of lParam,
// the position in the low word.
#include <algorithm>
#include <cstdint>

#include "gdi/region.h"
#include "pixplat/dialog.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"
#include "user/metrics.h"
#include "user/ncpaint.h"
#include "user/scrollbar.h"

namespace pix::ctl {

namespace {

constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// pressed is None while no press is under way. bar is also handed out through hook_state, so it
// can change between any two messages; the geometry is therefore worked out afresh at each use.
struct BarState {
    ScrollBarState bar;
    ScrollPart pressed = ScrollPart::None;
    int grab = 0; // where in the thumb it was taken
    POINT mouse{};
};

StateMap<BarState>& states() {
    static StateMap<BarState> m;
    return m;
}

int along(const IRect& r, bool vertical) {
    return vertical ? r.height() : r.width();
}

ScrollGeometry geometry(HWND wnd, const ScrollBarState& s) {
    ScrollGeometry g;
    g.vertical = (style_of(wnd) & SBS_VERT) != 0;
    const RECT c = client_rect(wnd);
    g.bar = IRect{c.left, c.top, c.right, c.bottom};
    if (g.bar.empty())
        return g;
    const int length = along(g.bar, g.vertical);
    const int thick = g.vertical ? g.bar.width() : g.bar.height();
    // The arrows are square until the bar gets shorter than two of them, then they share its
    // length: 16 thick and 20 long gives two arrows of 10 and an empty shaft.
    const int arrow = std::min(thick, length / 2);
    if (g.vertical) {
        g.arrow_lo = {g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
        g.arrow_hi = {g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
        g.shaft = {g.bar.left, g.arrow_lo.bottom, g.bar.right, g.arrow_hi.top};
    } else {
        g.arrow_lo = {g.bar.left, g.bar.top, g.bar.left + arrow, g.bar.bottom};
        g.arrow_hi = {g.bar.right - arrow, g.bar.top, g.bar.right, g.bar.bottom};
        g.shaft = {g.arrow_lo.right, g.bar.top, g.arrow_hi.left, g.bar.bottom};
    }
    const int thumb = std::min(thick, metrics::kThumb);
    const int room = along(g.shaft, g.vertical) - thumb;
    // With an empty range or a shaft too short for the thumb, the thumb rectangle stays empty. The
    // range test also keeps the division below from dividing by zero.
    if (s.max <= s.min || room < 0)
        return g;
    // During a drag the thumb is placed by track_pos, so it follows the mouse while pos keeps its
    // old value.
    const int pos = std::clamp(s.tracking ? s.track_pos : s.pos, s.min, s.max);
    // Scales the position to the pixels the thumb can travel: range 0..10, position 5 and 84
    // pixels of room give offset 42. The 64-bit product keeps a wide range from overflowing.
    const int off = static_cast<int>(static_cast<int64_t>(pos - s.min) * room /
                                     (static_cast<int64_t>(s.max) - s.min));
    if (g.vertical)
        g.thumb = {g.bar.left, g.shaft.top + off, g.bar.right, g.shaft.top + off + thumb};
    else
        g.thumb = {g.shaft.left + off, g.bar.top, g.shaft.left + off + thumb, g.bar.bottom};
    return g;
}

void paint(HWND wnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(wnd, &ps);
    if (dc == 0)
        return;
    if (const BarState* s = states().find(wnd))
        draw_scroll_parts(dc, geometry(wnd, s->bar));
    EndPaint(wnd, &ps);
}

void send(HWND wnd, int code, int pos = 0) {
    const HWND parent = GetParent(wnd);
    if (parent == 0)
        return;
    const bool vertical = (style_of(wnd) & SBS_VERT) != 0;
    // Both directions use the same codes; only the message tells them apart. The position is cut
    // to 16 bits to fit beside the handle.
    SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELONG(static_cast<int16_t>(pos), wnd));
}

void press(HWND wnd, BarState& s, POINT p) {
    const ScrollPart part = scroll_part_at(geometry(wnd, s.bar), p.x, p.y);
    if (part == ScrollPart::None)
        return;
    s.pressed = part;
    s.mouse = p;
    // With the capture, moves and the button release reach the control even when the pointer has
    // left it.
    SetCapture(wnd);
    // Taking hold of the thumb sends nothing yet; the first SB_THUMBTRACK comes when drag finds a
    // different position.
    if (part == ScrollPart::Thumb) {
        const ScrollGeometry g = geometry(wnd, s.bar);
        s.bar.tracking = true;
        s.bar.track_pos = s.bar.pos;
        // Keeping the distance from the thumb's edge stops the thumb from jumping to the pointer
        // at the first move.
        s.grab = (g.vertical ? p.y - g.thumb.top : p.x - g.thumb.left);
        return;
    }
    // The first repeat waits longer than later ones, so a short click gives a single step. The
    // timer is set before the message goes out, because the parent may destroy the control while
    // handling it.
    SetTimer(wnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    send(wnd, scroll_code_of(part));
}

void drag(HWND wnd, BarState& s, POINT p) {
    // Kept for presses on an arrow or the shaft too: repeat tests this point to see whether the
    // pointer is still on the pressed part.
    s.mouse = p;
    if (s.pressed != ScrollPart::Thumb)
        return;
    const ScrollGeometry g = geometry(wnd, s.bar);
    const int thumb = along(g.thumb, g.vertical);
    const int room = along(g.shaft, g.vertical) - thumb;
    int pos = s.bar.min;
    if (room > 0 && s.bar.max > s.bar.min) {
        const int start = g.vertical ? g.shaft.top : g.shaft.left;
        const int64_t off = std::clamp((g.vertical ? p.y : p.x) - s.grab - start, 0, room);
        const int64_t range = static_cast<int64_t>(s.bar.max) - s.bar.min;
        // The reverse of the scaling in geometry, with half of room added to round to the nearest
        // position. With range 0..10 and room 84, offset 40 gives (400 + 42) / 84 = 5 and offset
        // 84 gives 10.
        pos = s.bar.min + static_cast<int>((off * range + room / 2) / room);
    }
    // Moves of a few pixels that round to the same position cause neither a repaint nor a message.
    if (pos == s.bar.track_pos)
        return;
    // Stored before the repaint, which places the thumb by it.
    s.bar.track_pos = pos;
    repaint_now(wnd);
    send(wnd, SB_THUMBTRACK, pos);
}

void release(HWND wnd, BarState& s) {
    const ScrollPart part = s.pressed;
    // A button release without a press, or a second one, sends nothing.
    if (part == ScrollPart::None)
        return;
    s.pressed = ScrollPart::None;
    KillTimer(wnd, kRepeatTimer);
    if (GetCapture() == wnd)
        ReleaseCapture();
    if (part == ScrollPart::Thumb) {
        // Copied before the messages go out. Once tracking is off the thumb is drawn at bar.pos
        // again, which nothing here updates: the thumb stays at the new place only if the parent
        // sets that position.
        const int pos = s.bar.track_pos;
        s.bar.tracking = false;
        repaint_now(wnd);
        send(wnd, SB_THUMBPOSITION, pos);
        // The parent may destroy the control in its SB_THUMBPOSITION handler, and SB_ENDSCROLL
        // must not be sent for a window that is gone.
        if (states().find(wnd) == nullptr)
            return;
    }
    send(wnd, SB_ENDSCROLL);
}

void repeat(HWND wnd, BarState& s) {
    // Setting the same timer id again replaces the longer first delay with the short interval.
    SetTimer(wnd, kRepeatTimer, kRepeatMs, nullptr);
    if (s.pressed == ScrollPart::None || s.pressed == ScrollPart::Thumb)
        return;
    // Repeats pause while the pointer is off the pressed part and resume when it returns. On the
    // shaft they also stop once the thumb has come under the pointer, as the hit test then gives
    // another part.
    if (scroll_part_at(geometry(wnd, s.bar), s.mouse.x, s.mouse.y) == s.pressed)
        send(wnd, scroll_code_of(s.pressed));
}

// Either pair of arrow keys works for both directions of bar. Each key counts as a whole press, so
// SB_ENDSCROLL follows unless the parent destroyed the control meanwhile.
bool on_key(HWND wnd, WPARAM vk) {
    int code = -1;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return false;
    }
    send(wnd, code);
    if (IsWindow(wnd))
        send(wnd, SB_ENDSCROLL);
    return true;
}

// Gives null for a window that isn't a live scroll bar control. The pointer leads into the
// control's own state and must not be kept past WM_NCDESTROY.
ScrollBarState* hook_state(HWND wnd) {
    BarState* s = states().find(wnd);
    return s != nullptr ? &s->bar : nullptr;
}

void hook_redraw(HWND wnd) {
    if (states().find(wnd) != nullptr)
        repaint_now(wnd);
}

} // namespace

void install_scroll_control_hooks() {
    ScrollControlHooks hooks;
    hooks.state = hook_state;
    hooks.redraw = hook_redraw;
    set_scroll_control_hooks(hooks);
}

LRESULT scrollbar_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        states().make(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    }
    BarState* s = states().find(wnd);
    if (s == nullptr)
        return DefWindowProc(wnd, msg, wparam, lparam);
    switch (msg) {
    case WM_NCDESTROY:
        // The timer goes before the state it works on.
        KillTimer(wnd, kRepeatTimer);
        states().drop(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click;
    // treating it as a press keeps fast clicking from losing every other step.
    case WM_LBUTTONDBLCLK:
        press(wnd, *s, MAKEPOINT(lparam));
        return 0;
    case WM_MOUSEMOVE:
        drag(wnd, *s, MAKEPOINT(lparam));
        return 0;
    case WM_LBUTTONUP:
        release(wnd, *s);
        return 0;
    case WM_TIMER:
        if (wparam == kRepeatTimer) {
            repeat(wnd, *s);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (on_key(wnd, wparam))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wparam, lparam);
}

} // namespace pix::ctl
