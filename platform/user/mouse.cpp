// The mouse, the capture and the cursor position; SetCapture,
// ReleaseCapture, GetCapture, SetCursorPos, GetCursorPos, ClipCursor,
// WindowFromPoint and ChildWindowFromPoint.
#include "user/mouse.h"

#include <algorithm>
#include <cstdlib>

#include "pixplat/kernel.h"
#include "user/focus.h"
#include "user/input_router.h"
#include "user/keyboard.h"
#include "user/metrics.h"
#include "user/screen.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace pix {

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

WindowTree& tree() {
    return WindowTree::instance();
}

// Each coordinate keeps its low 16 bits, so a negative one survives if the receiver reads the
// halves as signed.
LPARAM pack(int x, int y) {
    return MAKELONG(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// The deepest shown window under the point among `list` (Z order) and
// their children.
HWND hit_in(const std::vector<Wnd*>& list, int x, int y, int* hit) {
    // A window procedure may change the tree during WM_NCHITTEST: walk a
    // copy of the handles.
    std::vector<HWND> handles;
    for (const Wnd* w : list)
        handles.push_back(w->handle);
    for (HWND h : handles) {
        Wnd* w = tree().find(h);
        if (w == nullptr || !w->visible() || !screen_window_rect(w).contains(x, y))
            continue;
        const int code = static_cast<int>(SendMessage(h, WM_NCHITTEST, 0, pack(x, y)));
        // A transparent window lets the search go on to the windows after it in the list.
        if (code == HTTRANSPARENT)
            continue;
        // The window may have been destroyed while it answered, so the pointer from before the
        // call must not be used.
        if ((w = tree().find(h)) == nullptr)
            continue;
        // Children are searched only when the window itself reports its client area; if none of
        // them takes the point, the window is the result.
        if (code == HTCLIENT && !w->iconic() && screen_client_rect(w).contains(x, y)) {
            int child_hit = HTNOWHERE;
            const HWND child = hit_in(w->children, x, y, &child_hit);
            if (child != 0) {
                *hit = child_hit;
                return child;
            }
        }
        *hit = code;
        return h;
    }
    return 0;
}

UINT client_message(InputEvent::Kind kind, int button, bool dblclk) {
    if (kind == InputEvent::Kind::MouseMove)
        return WM_MOUSEMOVE;
    if (button == kRight)
        return kind == InputEvent::Kind::ButtonUp ? WM_RBUTTONUP
                                                  : (dblclk ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
    return kind == InputEvent::Kind::ButtonUp ? WM_LBUTTONUP
                                              : (dblclk ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
}

// Non-client messages exist for the left button and moves only.
UINT nonclient_message(InputEvent::Kind kind, int button, bool dblclk) {
    if (kind == InputEvent::Kind::MouseMove)
        return WM_NCMOUSEMOVE;
    if (button != kLeft)
        return 0;
    return kind == InputEvent::Kind::ButtonUp ? WM_NCLBUTTONUP
                                              : (dblclk ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN);
}

// Reads the tracked key state, so route() must record a button's change before it calls this.
WPARAM key_flags() {
    const Keyboard& k = Keyboard::instance();
    WPARAM f = 0;
    if (k.down(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (k.down(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (k.down(VK_SHIFT))
        f |= MK_SHIFT;
    if (k.down(VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

} // namespace

HWND window_at(int x, int y, int* hit) {
    int code = HTNOWHERE;
    const HWND h = hit_in(tree().desktop()->children, x, y, &code);
    if (hit != nullptr)
        *hit = code;
    return h;
}

Mouse& Mouse::instance() {
    static Mouse mouse;
    return mouse;
}

// Right and bottom are exclusive: in an area 640 wide the largest x is 639. An empty area leaves
// the point as it is, since std::clamp needs its lower bound not above the upper.
void Mouse::clamp(int& x, int& y) const {
    IRect area = screen::bounds();
    if (clip_)
        area = area.intersect(*clip_);
    if (area.empty())
        return;
    x = std::clamp(x, area.left, area.right - 1);
    y = std::clamp(y, area.top, area.bottom - 1);
}

void Mouse::set_position(int x, int y) {
    clamp(x, y);
    x_ = x;
    y_ = y;
    screen::set_cursor_position(x, y);
}

// Setting the position again pulls the cursor into the new area at once. No move event is queued
// for it.
void Mouse::set_clip(std::optional<IRect> clip) {
    clip_ = clip;
    set_position(x_, y_);
}

// A handle that names no window ends the capture. The result is the previous holder.
HWND Mouse::set_capture(HWND wnd) {
    const HWND old = capture_;
    capture_ = tree().find(wnd) != nullptr ? wnd : 0;
    return old;
}

void Mouse::release_capture() {
    capture_ = 0;
}

void Mouse::start_tracking(std::unique_ptr<Tracker> tracker) {
    tracker_ = std::move(tracker);
}

// Drops whatever the mouse still holds for this window: the capture, a running tracker and the
// first half of a double click.
void Mouse::forget(HWND wnd) {
    if (capture_ == wnd)
        capture_ = 0;
    if (tracker_ && tracker_->window() == wnd)
        tracker_.reset();
    if (last_click_.wnd == wnd)
        last_click_ = {};
}

// Handles one raw event in a fixed order: update the position, give a running tracker precedence,
// find the target by capture or hit test, then set the cursor, activate and queue the message.
// Each SendMessage or activation can destroy the target, so it is looked up again afterwards.
void Mouse::route(const RawInput& raw) {
    RawInput input = raw;
    // Moves waiting one behind the other are one move to the last place.
    if (input.event.kind == InputEvent::Kind::MouseMove) {
        RawInputQueue& queue = RawInputQueue::instance();
        // Merging stops at the first button or key event, so a click still happens at its own
        // place in the order. Moves with a different while_disabled are kept apart, because that
        // flag decides whether the event is dropped.
        for (auto next = queue.peek(); next && next->event.kind == InputEvent::Kind::MouseMove &&
                                       next->while_disabled == input.while_disabled;
             next = queue.peek())
            input = *queue.pop();
    }
    const InputEvent& e = input.event;
    // The cursor follows even when the event is dropped below. From here on the clamped position
    // counts, not the event's own.
    set_position(e.x, e.y);
    const int x = x_;
    const int y = y_;
    const int button = e.button == kRight ? kRight : kLeft;

    // While a tracker runs, no mouse event becomes a message: moves and the left button's release
    // go to the tracker, and other button events are swallowed.
    if (tracker_) {
        Wnd* tw = tree().find(tracker_->window());
        if (tw == nullptr) {
            tracker_.reset();
            return;
        }
        const Wnd* top = top_level_of(tw);
        if (input.while_disabled && !(top != nullptr && top->takes_input_when_disabled))
            return;
        if (e.kind == InputEvent::Kind::MouseMove) {
            // The window procedure may end the tracking meanwhile (by
            // destroying the window): hold the tracker while it runs.
            std::unique_ptr<Tracker> t = std::move(tracker_);
            t->move(x, y);
            // The tracker goes back only if move() started no other one and its window still
            // exists; otherwise it is freed at the end of this block.
            if (tracker_ == nullptr && tree().find(t->window()) != nullptr)
                tracker_ = std::move(t);
        } else if (e.kind == InputEvent::Kind::ButtonUp && button == kLeft) {
            // This branch returns before the general set_down() below, so the left button has to
            // be marked as up here.
            Keyboard::instance().set_down(VK_LBUTTON, false);
            // The tracker may start another or end itself: take it out first.
            std::unique_ptr<Tracker> t = std::move(tracker_);
            t->release(x, y);
        }
        return;
    }

    // With a capture there is no hit test, and this value stands.
    int hit = HTCLIENT;
    HWND target = capture_;
    if (target == 0)
        target = window_at(x, y, &hit);
    Wnd* w = tree().find(target);
    if (w == nullptr)
        return;
    Wnd* top = top_level_of(w);
    // The flag tells the state when the event arrived, so enabling input later does not revive it.
    if (input.while_disabled && !(top != nullptr && top->takes_input_when_disabled))
        return;
    if (!takes_input(w))
        return;

    if (e.kind != InputEvent::Kind::MouseMove)
        Keyboard::instance().set_down(button == kRight ? VK_RBUTTON : VK_LBUTTON,
                                      e.kind == InputEvent::Kind::ButtonDown);

    // The capturing window gets client messages even for points outside it, so their client
    // coordinates can be negative.
    const bool client = capture_ != 0 || hit == HTCLIENT;
    // WM_SETCURSOR carries the plain button message, as the double click is decided only further
    // down.
    const UINT base =
        client ? client_message(e.kind, button, false) : nonclient_message(e.kind, button, false);
    if (capture_ == 0) {
        SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<int16_t>(hit), base));
        if ((w = tree().find(target)) == nullptr)
            return;
    }

    bool dblclk = false;
    if (e.kind == InputEvent::Kind::ButtonDown) {
        // A click on a window of an inactive top-level window activates it.
        top = top_level_of(w);
        // The window is activated before its press is queued, and a press of the right button does
        // so too.
        if (top != nullptr && top->handle != Focus::instance().active()) {
            Focus::instance().activate(top->handle, WA_CLICKACTIVE);
            if ((w = tree().find(target)) == nullptr)
                return;
        }
        const Click& last = last_click_;
        // Frame presses can always pair up; client presses only when the window's class has
        // CS_DBLCLKS.
        const bool allowed = !client || (w->cls->style & CS_DBLCLKS) != 0;
        // Presses at 1000 and 1400 ms, 3 pixels apart, make a pair: 400 is within 500 and 3 within
        // 4. The unsigned difference of the times also holds when the tick count wraps.
        dblclk = allowed && last.wnd == target && last.button == button && last.client == client &&
                 input.time - last.time <= metrics::kDoubleClickMs &&
                 std::abs(x - last.x) <= metrics::kDoubleClickDistance &&
                 std::abs(y - last.y) <= metrics::kDoubleClickDistance;
        // Forgetting the pair makes a third quick press a first click again, not a second double
        // click.
        if (dblclk)
            last_click_ = {};
        else
            last_click_ = Click{target, button, client, input.time, x, y};
    }

    MSG msg{};
    msg.hwnd = target;
    msg.time = input.time;
    msg.pt = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    if (client) {
        int cx, cy;
        // Taken only now, since the handlers called above may have moved the window.
        client_origin(w, cx, cy);
        msg.message = client_message(e.kind, button, dblclk);
        msg.wParam = key_flags();
        msg.lParam = pack(x - cx, y - cy);
    } else {
        msg.message = nonclient_message(e.kind, button, dblclk);
        msg.wParam = static_cast<WPARAM>(static_cast<int16_t>(hit));
        msg.lParam = pack(x, y);
    }
    // The message is 0 for the right button on the frame, which has no non-client message here.
    if (msg.message != 0)
        InputRouter::instance().queue(msg);
}

} // namespace pix

using pix::Mouse;

HWND SetCapture(HWND wnd) {
    return Mouse::instance().set_capture(wnd);
}

void ReleaseCapture(void) {
    Mouse::instance().release_capture();
}

HWND GetCapture(void) {
    return Mouse::instance().capture();
}

BOOL SetCursorPos(int x, int y) {
    Mouse& m = Mouse::instance();
    // The position changes at once, so GetCursorPos reports it before the queued move is handled.
    // That move carries the clamped coordinates.
    m.set_position(x, y);
    // The windows hear of the move as of any other.
    pix::InputEvent e;
    e.kind = pix::InputEvent::Kind::MouseMove;
    e.x = m.x();
    e.y = m.y();
    pix::RawInputQueue::instance().push(e, GetCurrentTime());
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr)
        return FALSE;
    point->x = static_cast<int16_t>(Mouse::instance().x());
    point->y = static_cast<int16_t>(Mouse::instance().y());
    return TRUE;
}

void ClipCursor(const RECT* rect) {
    if (rect == nullptr)
        Mouse::instance().set_clip(std::nullopt);
    else
        Mouse::instance().set_clip(pix::IRect{rect->left, rect->top, rect->right, rect->bottom});
}

HWND WindowFromPoint(POINT screen_point) {
    const HWND h = pix::window_at(screen_point.x, screen_point.y, nullptr);
    // A point that no window takes belongs to the desktop window, so the result is not 0 here.
    return h != 0 ? h : pix::WindowTree::instance().desktop()->handle;
}

// Looks at direct children by rectangle only: hidden ones count and no WM_NCHITTEST is sent,
// unlike in window_at(). A point outside the parent's client area gives 0, one on no child gives
// the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client_point) {
    pix::Wnd* p = pix::WindowTree::instance().find(parent);
    if (p == nullptr)
        return 0;
    if (!pix::IRect{0, 0, p->client.width(), p->client.height()}.contains(client_point.x,
                                                                          client_point.y))
        return 0;
    for (const pix::Wnd* c : p->children)
        if (c->rect.contains(client_point.x, client_point.y))
            return c->handle;
    return parent;
}
