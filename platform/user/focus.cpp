// Activation and focus, and the API calls on them.
#include "user/focus.h"

#include <vector>

#include "user/repaint.h"
#include "user/window_tree.h"

namespace pix {

namespace {

WindowTree& tree() {
    return WindowTree::instance();
}

bool is_iconic(HWND h) {
    const Wnd* w = tree().find(h);
    return w != nullptr && w->iconic();
}

// Whether `w` is owned by `owner`, directly or through owned windows.
bool owned_by(const Wnd* w, const Wnd* owner) {
    // The guard ends the walk after 64 owners, so a chain that loops back on itself cannot hang
    // it.
    int guard = 0;
    for (HWND o = w->owner; o != 0 && guard < 64; ++guard) {
        const Wnd* ow = tree().find(o);
        if (ow == nullptr)
            return false;
        if (ow == owner)
            return true;
        o = ow->owner;
    }
    return false;
}

void send_activate_app(BOOL active) {
    for (HWND h : tree().top_levels())
        SendMessage(h, WM_ACTIVATEAPP, static_cast<WPARAM>(active), 0);
}

bool can_be_activated(const Wnd* w) {
    return w != nullptr && is_top_level(w) && is_shown(w) && takes_input(w) && !w->destroying;
}

// The window to activate when `leaving` stops being active: the one that
// was active before it (a status window that came and went hands the
// activation back to the dialog it came over), else its owner, else the
// topmost.
HWND next_active(Wnd* leaving) {
    for (HWND h : {leaving->activated_after, leaving->owner})
        if (Wnd* w = tree().find(h);
            w != leaving && can_be_activated(w) && !w->iconic() && !owned_by(w, leaving))
            return w->handle;
    HWND iconic_choice = 0;
    for (HWND h : tree().top_levels()) {
        Wnd* w = tree().find(h);
        if (w == leaving || !can_be_activated(w) || owned_by(w, leaving))
            continue;
        if (!w->iconic())
            return h;
        if (iconic_choice == 0)
            iconic_choice = h;
    }
    return iconic_choice;
}

} // namespace

void raise_with_owned(Wnd* w) {
    if (!is_top_level(w))
        return;
    tree().restack_top(w);
    // A copy, because restacking changes the list. Going through it backwards keeps the owned
    // windows in their order: from W, A, B (top first, A and B owned by W), raising B and then A
    // ends as A, B, W.
    std::vector<HWND> order = tree().top_levels();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Wnd* o = tree().find(*it);
        if (o != nullptr && o != w && owned_by(o, w))
            tree().restack_top(o);
    }
}

Focus& Focus::instance() {
    static Focus focus;
    return focus;
}

void Focus::activate(HWND wnd, int how) {
    Wnd* n = nullptr;
    if (wnd != 0) {
        n = top_level_of(tree().find(wnd));
        if (n == nullptr)
            return;
        wnd = n->handle;
    }
    if (wnd == active_) {
        if (n != nullptr) {
            Exposure exposure;
            raise_with_owned(n);
            exposure.expose();
        }
        return;
    }
    const HWND old = tree().find(active_) != nullptr ? active_ : 0;
    if (old != 0) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(wnd, is_iconic(old) ? 1 : 0));
    }
    active_ = wnd;
    if (wnd == 0) {
        if (old != 0)
            send_activate_app(FALSE);
        if (focus_ != 0)
            set_focus(0);
        return;
    }
    if (old == 0)
        send_activate_app(TRUE);
    if ((n = tree().find(wnd)) == nullptr)
        return;
    n->activated_after = old;
    {
        Exposure exposure;
        raise_with_owned(n);
        exposure.expose();
    }
    SendMessage(wnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(wnd, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELONG(old, is_iconic(wnd) ? 1 : 0));
    // Keys must not go on to a window of the window just deactivated.
    Wnd* f = tree().find(focus_);
    Wnd* now_active = tree().find(active_);
    if (f != nullptr && now_active != nullptr && f != now_active && !is_descendant(now_active, f))
        set_focus(0);
}

HWND Focus::set_focus(HWND wnd) {
    const HWND old = focus_;
    if (wnd != 0 && tree().find(wnd) == nullptr)
        return 0;
    if (wnd == old)
        return old;
    if (wnd != 0) {
        Wnd* top = top_level_of(tree().find(wnd));
        if (top != nullptr && top->handle != active_) {
            activate(top->handle, WA_ACTIVE);
            if (focus_ == wnd || tree().find(wnd) == nullptr)
                return old;
        }
    }
    const HWND prev = focus_;
    // The focus moves before the old window is told: it repaints without
    // its caret and selection, and what it asks of GetFocus is the truth.
    // A window that moves the focus while it is losing it is not told a
    // second time (that would recurse without end), nor is the window
    // still waiting for its WM_SETFOCUS told that it lost it.
    focus_ = wnd;
    if (prev != 0 && prev != losing_ && prev != arriving_ && tree().find(prev) != nullptr) {
        const HWND outer_losing = losing_, outer_arriving = arriving_;
        losing_ = prev;
        arriving_ = wnd;
        SendMessage(prev, WM_KILLFOCUS, wnd, 0);
        losing_ = outer_losing;
        arriving_ = outer_arriving;
    }
    // The old window may have moved the focus elsewhere itself; if it
    // only dropped it, the focus goes on to the new window.
    if (focus_ != wnd && focus_ != 0)
        return old;
    if (wnd != 0 && tree().find(wnd) == nullptr)
        wnd = 0;
    focus_ = wnd;
    if (wnd != 0)
        SendMessage(wnd, WM_SETFOCUS, prev, 0);
    return old;
}

void Focus::window_leaving(HWND wnd, bool may_activate_other) {
    Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return;
    // Activation moves first and may take the focus along. With no candidate, next_active gives 0,
    // which deactivates and drops the focus as well.
    if (wnd == active_ && may_activate_other)
        activate(next_active(w), WA_ACTIVE);
    Wnd* f = tree().find(focus_);
    if (f != nullptr && (f == w || is_descendant(w, f))) {
        // A focus still inside the leaving window goes to its parent if that is shown, otherwise
        // to no window; a top-level window has no parent to take it.
        Wnd* parent = is_top_level(w) ? nullptr : w->parent;
        set_focus(parent != nullptr && is_shown(parent) && parent->handle != wnd ? parent->handle
                                                                                 : 0);
    }
}

void Focus::pass_activation(HWND wnd) {
    Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return;
    // Unlike window_leaving, this leaves the active window as it is when no other can follow.
    if (const HWND next = next_active(w); next != 0)
        activate(next, WA_ACTIVE);
}

void Focus::forget(HWND wnd) {
    if (active_ == wnd)
        active_ = 0;
    if (focus_ == wnd)
        focus_ = 0;
}

} // namespace pix

using pix::Focus;

HWND SetFocus(HWND wnd) {
    return Focus::instance().set_focus(wnd);
}

HWND GetFocus(void) {
    return Focus::instance().focus();
}

HWND SetActiveWindow(HWND wnd) {
    const HWND old = Focus::instance().active();
    pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    // Children are refused here, although activate itself would climb to their top-level window.
    if (w == nullptr || !pix::is_top_level(w))
        return 0;
    Focus::instance().activate(wnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow(void) {
    return Focus::instance().active();
}
