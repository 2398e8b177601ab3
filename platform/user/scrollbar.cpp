// Window scroll bars: geometry, tracking and SetScrollPos, GetScrollPos,
// SetScrollRange, GetScrollRange, ShowScrollBar.
#include "user/scrollbar.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "user/frame.h"
#include "user/metrics.h"
#include "user/mouse.h"
#include "user/ncpaint.h"
#include "user/timers.h"
#include "user/window_tree.h"
#include "user/winpos.h"

namespace pix {

namespace {

constexpr int kBoth = 3; // ShowScrollBar: both bars
// A press held for less than this gives a single step; after that the steps come every kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

ScrollControlHooks control_hooks;

WindowTree& tree() {
    return WindowTree::instance();
}

int along(const IRect& r, bool vertical) {
    return vertical ? r.height() : r.width();
}

// std::clamp requires min not to exceed max, so with a reversed range the position is passed
// through unchanged.
int clamp_pos(const ScrollBarState& s, int pos) {
    return s.min <= s.max ? std::clamp(pos, s.min, s.max) : pos;
}

// The position travels in the low word of lParam, and codes without a position send 0 there.
void send_scroll(HWND wnd, int bar, int code, int pos = 0) {
    SendMessage(wnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELONG(static_cast<int16_t>(pos), 0));
}

// A press on a scroll bar, followed until the button goes up.
class ScrollTracker : public Tracker {
  public:
    ScrollTracker(HWND wnd, int bar, ScrollPart part, int x, int y)
        : wnd_(wnd), bar_(bar), part_(part), x_(x), y_(y) {}
    // The timer's callback holds a pointer to this object, so it must not outlive it.
    ~ScrollTracker() override { stop_repeat(); }

    HWND window() const override { return wnd_; }

    // Sends the first message of the press. Returns false when the window
    // went away meanwhile.
    bool begin() {
        Wnd* w = tree().find(wnd_);
        if (w == nullptr)
            return false;
        if (part_ == ScrollPart::Thumb) {
            const ScrollGeometry g = scroll_geometry(w, bar_);
            ScrollBarState* s = scroll_state(w, bar_);
            // While this is set, scroll_geometry places the thumb by track_pos. s->pos keeps the
            // program's own value during the drag.
            s->tracking = true;
            s->track_pos = s->pos;
            // The distance from the thumb's leading edge to the mouse. move() subtracts it, so the
            // thumb does not jump to the mouse at the first movement.
            grab_ = along_mouse(w, g) - (g.vertical ? g.thumb.top : g.thumb.left);
            return true;
        }
        // The timer runs before the first message is sent. If that message destroys the window,
        // the false result makes the caller drop the tracker, and the destructor stops the timer.
        repeat_ = Timers::instance().set_callback(kFirstRepeatMs, [this] { repeat(); });
        send_scroll(wnd_, bar_, scroll_code_of(part_));
        return tree().find(wnd_) != nullptr;
    }

    void move(int x, int y) override {
        // Kept for the arrows and page areas as well: repeat() tests these coordinates to see
        // whether the mouse is still on the part.
        x_ = x;
        y_ = y;
        if (part_ != ScrollPart::Thumb)
            return;
        Wnd* w = tree().find(wnd_);
        if (w == nullptr)
            return;
        ScrollBarState* s = scroll_state(w, bar_);
        const ScrollGeometry g = scroll_geometry(w, bar_);
        // How far the thumb can travel. With no travel or an empty range the position stays at
        // s->min.
        const int room = along(g.shaft, g.vertical) - metrics::kThumb;
        int pos = s->min;
        if (room > 0 && s->max > s->min) {
            const int start = g.vertical ? g.shaft.top : g.shaft.left;
            const int64_t off = std::clamp(along_mouse(w, g) - grab_ - start, 0, room);
            const int64_t range = static_cast<int64_t>(s->max) - s->min;
            // Adding half of room rounds to the nearest position. For a range of 0 to 10, room 100
            // and off 37 this gives (370 + 50) / 100 = 4. The product is 64-bit, as a wide range
            // times the offset may not fit an int.
            pos = s->min + static_cast<int>((off * range + room / 2) / room);
        }
        // Mouse movements that stay within one position neither redraw nor send anything.
        if (pos == s->track_pos)
            return;
        s->track_pos = pos;
        redraw_scroll_bar(wnd_, bar_);
        // Sent last, since the window procedure may end the tracking and delete this object.
        send_scroll(wnd_, bar_, SB_THUMBTRACK, pos);
    }

    void release(int x, int y) override {
        x_ = x;
        y_ = y;
        stop_repeat();
        Wnd* w = tree().find(wnd_);
        if (w == nullptr)
            return;
        // Copies, because the messages below can end in this object's deletion, after which its
        // members must not be read.
        const HWND wnd = wnd_;
        const int bar = bar_;
        if (part_ == ScrollPart::Thumb) {
            ScrollBarState* s = scroll_state(w, bar);
            const int pos = s->track_pos;
            // Ended before the redraw, so the thumb goes back to s->pos. It stays at the dropped
            // position only if the program sets that with SetScrollPos.
            s->tracking = false;
            redraw_scroll_bar(wnd, bar);
            send_scroll(wnd, bar, SB_THUMBPOSITION, pos);
            if (tree().find(wnd) == nullptr)
                return;
        }
        // Sent after any kind of press, for a thumb following SB_THUMBPOSITION.
        send_scroll(wnd, bar, SB_ENDSCROLL);
    }

  private:
    int along_mouse(const Wnd* w, const ScrollGeometry& g) const {
        // Bar geometry is relative to the window's top left corner, while the mouse is in screen
        // coordinates.
        const IRect r = screen_window_rect(w);
        return g.vertical ? y_ - r.top : x_ - r.left;
    }

    void stop_repeat() {
        if (repeat_ != 0)
            Timers::instance().kill_callback(repeat_);
        repeat_ = 0;
    }

    // The button is still held: the part repeats while the mouse is on it.
    void repeat() {
        Wnd* w = tree().find(wnd_);
        if (w == nullptr)
            return;
        // The first call replaces the long initial delay with the short one by setting a new
        // timer.
        if (first_) {
            first_ = false;
            stop_repeat();
            repeat_ = Timers::instance().set_callback(kRepeatMs, [this] { repeat(); });
        }
        const IRect r = screen_window_rect(w);
        // The timer keeps running while the mouse is off the part, so coming back resumes the
        // steps. Paging also pauses when the thumb arrives under the mouse, as the part found
        // there is then the thumb.
        if (scroll_part_at(scroll_geometry(w, bar_), x_ - r.left, y_ - r.top) != part_)
            return;
        // The last thing done here: the window procedure may end the
        // tracking, and this object with it.
        send_scroll(wnd_, bar_, scroll_code_of(part_));
    }

    HWND wnd_;
    int bar_;
    ScrollPart part_;
    int x_, y_;
    int grab_ = 0;
    // 0 means that no timer is set.
    int repeat_ = 0;
    bool first_ = true;
};

} // namespace

// The result points into the window and is good only while the window exists. SB_CTL gives null
// here; state_for handles it.
ScrollBarState* scroll_state(Wnd* w, int bar) {
    if (w == nullptr)
        return nullptr;
    if (bar == SB_HORZ)
        return &w->hbar;
    if (bar == SB_VERT)
        return &w->vbar;
    return nullptr;
}

// Results are in window coordinates. A window without the bar gets an empty g.bar, and a bar with
// nothing to scroll or too short a shaft gets arrows and shaft but no thumb.
ScrollGeometry scroll_geometry(const Wnd* w, int bar) {
    ScrollGeometry g;
    g.vertical = bar == SB_VERT;
    const FrameLayout f = frame_layout(w);
    g.bar = g.vertical ? f.vscroll : f.hscroll;
    if (g.bar.empty())
        return g;
    const int length = along(g.bar, g.vertical);
    // On a short bar the arrows shrink so that they cannot overlap: with a length of 20, neither
    // is longer than 10.
    const int arrow = std::min(metrics::kArrow, length / 2);
    if (g.vertical) {
        g.arrow_lo = {g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
        g.arrow_hi = {g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
        g.shaft = {g.bar.left, g.arrow_lo.bottom, g.bar.right, g.arrow_hi.top};
    } else {
        g.arrow_lo = {g.bar.left, g.bar.top, g.bar.left + arrow, g.bar.bottom};
        g.arrow_hi = {g.bar.right - arrow, g.bar.top, g.bar.right, g.bar.bottom};
        g.shaft = {g.arrow_lo.right, g.bar.top, g.arrow_hi.left, g.bar.bottom};
    }
    const ScrollBarState& s = g.vertical ? w->vbar : w->hbar;
    const int room = along(g.shaft, g.vertical) - metrics::kThumb;
    if (s.max <= s.min || room < 0)
        return g;
    // SetScrollRange corrects s.pos but not s.track_pos, so a range changed during a drag is
    // caught here.
    const int pos = std::clamp(s.tracking ? s.track_pos : s.pos, s.min, s.max);
    // The reverse of the calculation in ScrollTracker::move. Position 4 of 0 to 10 with room 100
    // gives offset 40, which move() turns back into 4.
    const int off = static_cast<int>(static_cast<int64_t>(pos - s.min) * room /
                                     (static_cast<int64_t>(s.max) - s.min));
    if (g.vertical)
        g.thumb = {g.bar.left, g.shaft.top + off, g.bar.right, g.shaft.top + off + metrics::kThumb};
    else
        g.thumb = {g.shaft.left + off, g.bar.top, g.shaft.left + off + metrics::kThumb,
                   g.bar.bottom};
    return g;
}

ScrollPart scroll_part_at(const ScrollGeometry& g, int x, int y) {
    if (!g.bar.contains(x, y))
        return ScrollPart::None;
    if (g.arrow_lo.contains(x, y))
        return ScrollPart::LineLo;
    if (g.arrow_hi.contains(x, y))
        return ScrollPart::LineHi;
    if (g.thumb.contains(x, y))
        return ScrollPart::Thumb;
    if (!g.shaft.contains(x, y))
        return ScrollPart::None;
    // Without a thumb, the shaft's halves page.
    const int split = g.thumb.empty() ? (g.vertical ? (g.shaft.top + g.shaft.bottom) / 2
                                                    : (g.shaft.left + g.shaft.right) / 2)
                                      : (g.vertical ? g.thumb.top : g.thumb.left);
    return (g.vertical ? y : x) < split ? ScrollPart::PageLo : ScrollPart::PageHi;
}

void redraw_scroll_bar(HWND wnd, int bar) {
    Wnd* w = tree().find(wnd);
    if (w == nullptr || !is_shown(w))
        return;
    // The bar's state exists even when the style leaves the bar out, so the scroll functions may
    // come here with nothing to draw.
    if ((bar == SB_VERT && (w->style & WS_VSCROLL) == 0) ||
        (bar == SB_HORZ && (w->style & WS_HSCROLL) == 0))
        return;
    draw_scroll_bar_now(w, bar);
}

void start_scroll_tracking(HWND wnd, int bar, int x, int y) {
    Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return;
    const IRect r = screen_window_rect(w);
    const ScrollPart part = scroll_part_at(scroll_geometry(w, bar), x - r.left, y - r.top);
    if (part == ScrollPart::None)
        return;
    auto tracker = std::make_unique<ScrollTracker>(wnd, bar, part, x, y);
    // The tracker is handed over after its first message. If begin() fails, it is destroyed here
    // and the mouse never tracks a lost window.
    if (tracker->begin())
        Mouse::instance().start_tracking(std::move(tracker));
}

void set_scroll_control_hooks(const ScrollControlHooks& hooks) {
    control_hooks = hooks;
}

// Both directions share these codes, left counting as up and right as down. The thumb has no step
// code; the tracker sends its messages with codes of their own.
int scroll_code_of(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineLo:
        return SB_LINEUP;
    case ScrollPart::LineHi:
        return SB_LINEDOWN;
    case ScrollPart::PageLo:
        return SB_PAGEUP;
    case ScrollPart::PageHi:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

} // namespace pix

namespace {

// The state behind a bar argument: a window's bar, or a scroll-bar control.
pix::ScrollBarState* state_for(HWND wnd, int bar) {
    // Until the control hooks are set, a control has no state, and the calls below treat it like
    // an unknown window.
    if (bar == SB_CTL)
        return pix::control_hooks.state != nullptr ? pix::control_hooks.state(wnd) : nullptr;
    return pix::scroll_state(pix::WindowTree::instance().find(wnd), bar);
}

void redraw_bar(HWND wnd, int bar) {
    if (bar == SB_CTL) {
        if (pix::control_hooks.redraw != nullptr)
            pix::control_hooks.redraw(wnd);
    } else {
        pix::redraw_scroll_bar(wnd, bar);
    }
}

} // namespace

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw) {
    pix::ScrollBarState* s = state_for(wnd, bar);
    if (s == nullptr)
        return 0;
    // The caller gets the position from before the call, or 0 when there is no such bar.
    const int old = s->pos;
    s->pos = pix::clamp_pos(*s, pos);
    if (redraw)
        redraw_bar(wnd, bar);
    return old;
}

int GetScrollPos(HWND wnd, int bar) {
    const pix::ScrollBarState* s = state_for(wnd, bar);
    // During a drag this is still the old position; the dragged one comes with SB_THUMBTRACK.
    return s != nullptr ? s->pos : 0;
}

void SetScrollRange(HWND wnd, int bar, int min, int max, BOOL redraw) {
    pix::ScrollBarState* s = state_for(wnd, bar);
    if (s == nullptr)
        return;
    s->min = min;
    s->max = max;
    // The new limits must be stored first. A position of 50 under a new range of 0 to 20 becomes
    // 20.
    s->pos = pix::clamp_pos(*s, s->pos);
    if (redraw)
        redraw_bar(wnd, bar);
}

void GetScrollRange(HWND wnd, int bar, int* min, int* max) {
    const pix::ScrollBarState* s = state_for(wnd, bar);
    // Either pointer may be null, and a missing bar reports 0 for both limits.
    if (min != nullptr)
        *min = s != nullptr ? s->min : 0;
    if (max != nullptr)
        *max = s != nullptr ? s->max : 0;
}

void ShowScrollBar(HWND wnd, int bar, BOOL show) {
    if (bar == SB_CTL) {
        // A scroll-bar control is a window itself, so it is shown or hidden whole.
        ShowWindow(wnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    if (w == nullptr)
        return;
    // A bar value that matches neither test leaves no bits, and the call ends at the comparison
    // below.
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == pix::kBoth)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == pix::kBoth)
        bits |= WS_VSCROLL;
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style)
        return;
    // Stored before place is called, so that the frame is worked out with the new bars. The flags
    // keep position, size and order as they are.
    w->style = style;
    pix::place(wnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
