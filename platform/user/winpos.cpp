// SetWindowPos, MoveWindow, ShowWindow and the states of a window.
#include "user/winpos.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "user/focus.h"
#include "user/frame.h"
#include "user/metrics.h"
#include "user/repaint.h"
#include "user/window_events.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Carries out moves, Z order changes, showing and hiding, and the switches between minimised,
// maximised and normal. The state functions first change the style bits, then go through place(),
// which stores the rectangle, has update_client() ask the window for its client area, and after
// that handles Z order, visibility, painting and activation in turn. Messages sent on the way may
// destroy the window, so code that still needs it looks its handle up again. The fields normal,
// restore_to_max and hidden_by_owner carry what a later restore needs.
constexpr HWND kBottom = 1; // SetWindowPos: to the bottom of the Z order

WindowTree& tree() {
    return WindowTree::instance();
}

// Read from the style, so the state functions must set their bits before the WM_SIZE goes out.
WPARAM size_kind(const Wnd* w) {
    if (w->iconic())
        return SIZEICONIC;
    if (w->zoomed())
        return SIZEFULLSCREEN;
    return SIZENORMAL;
}

RECT to_rect(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// Child rectangles are relative to the parent's client corner, hence the origin at 0, 0. Needs a
// window with a parent, so never the desktop.
IRect parent_area(const Wnd* w) {
    const Wnd* p = w->parent;
    return IRect{0, 0, p->client.width(), p->client.height()};
}

// Top-level windows owned by w, directly or through owned windows.
std::vector<HWND> owned_windows(const Wnd* w) {
    std::vector<HWND> out;
    for (HWND h : tree().top_levels()) {
        const Wnd* o = tree().find(h);
        // Climbs the owner chain from h. If A owns B and B owns C, a search for A's windows passes
        // C, whose owner is B, and matches at B, so C is listed. The guard ends the climb if the
        // owners ever form a loop.
        for (int guard = 0; o != nullptr && o->owner != 0 && guard < 64; ++guard) {
            if (o->owner == w->handle) {
                out.push_back(h);
                break;
            }
            o = tree().find(o->owner);
        }
    }
    return out;
}

// The owner is minimised: the windows it owns leave the screen with it.
void hide_owned(Wnd* w) {
    for (HWND h : owned_windows(w)) {
        Wnd* o = tree().find(h);
        if (o == nullptr || !o->visible())
            continue;
        // The last argument is nonzero here and 0 in show_window(), so a procedure can tell that
        // the change came from its owner.
        SendMessage(h, WM_SHOWWINDOW, FALSE, 1);
        if ((o = tree().find(h)) == nullptr)
            continue;
        // Marks just the windows hidden here. Those already hidden were skipped above, so
        // show_owned() leaves them hidden.
        o->hidden_by_owner = true;
        place(h, 0, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void show_owned(Wnd* w) {
    for (HWND h : owned_windows(w)) {
        Wnd* o = tree().find(h);
        if (o == nullptr || !o->hidden_by_owner)
            continue;
        o->hidden_by_owner = false;
        SendMessage(h, WM_SHOWWINDOW, TRUE, 3);
        // No lookup is needed after the message: place() does its own and returns false if the
        // window is gone.
        place(h, 0, 0, 0, 0, 0,
              SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void move_to_rect(HWND h, const IRect& r) {
    place(h, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE, true);
}

} // namespace

void minimise(HWND h) {
    Wnd* w = tree().find(h);
    if (w == nullptr || w->iconic())
        return;
    // A maximised window's rect is the maximised one, and normal already holds the place to go
    // back to, so it must not be overwritten.
    if (!w->zoomed())
        w->normal = w->rect;
    w->restore_to_max = w->zoomed();
    // The focus cannot stay in a window whose client area is gone; the
    // window itself stays active unless the caller activates another.
    Focus::instance().window_leaving(h, false);
    if ((w = tree().find(h)) == nullptr)
        return;
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    // Pending client painting is dropped, as the client area is gone.
    w->invalid.clear();
    move_to_rect(h, icon_rect(w));
    if ((w = tree().find(h)) != nullptr && is_top_level(w))
        hide_owned(w);
}

void maximise(HWND h) {
    Wnd* w = tree().find(h);
    if (w == nullptr || w->zoomed())
        return;
    const bool was_iconic = w->iconic();
    // When coming from an icon, rect is the icon's place; saving it would make a later restore
    // shrink the window to icon size.
    if (!was_iconic)
        w->normal = w->rect;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    w->restore_to_max = false;
    move_to_rect(h, maximised_rect(w));
    if (was_iconic && (w = tree().find(h)) != nullptr && is_top_level(w))
        show_owned(w);
}

void restore(HWND h) {
    Wnd* w = tree().find(h);
    if (w == nullptr || (!w->iconic() && !w->zoomed()))
        return;
    // Maximise, minimise, then restore brings the window back maximised; maximise() clears the
    // flag, so a second restore goes on to the normal rectangle.
    if (w->iconic() && w->restore_to_max) {
        maximise(h);
        return;
    }
    const bool was_iconic = w->iconic();
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    move_to_rect(h, w->normal);
    if (was_iconic && (w = tree().find(h)) != nullptr && is_top_level(w))
        show_owned(w);
}

IRect maximised_rect(const Wnd* w) {
    const IRect area = parent_area(w);
    // The state bits are masked out so that the frame is measured as for a normal window, whatever
    // state w is in now.
    const DWORD style = w->style & ~(WS_MINIMIZE | WS_MAXIMIZE);
    const FrameLayout f = frame_layout(style, has_menu_bar(w), area.width(), area.height());
    const int b = f.border;
    // With a caption, its line under the bar ends kCaption rows down, as on
    // a screen without frames; without one, the frame goes outside.
    const int top = f.has_caption ? metrics::kBorder - b : -b;
    // For a 640 by 480 area and a border of 4, the left edge is -4, the right 644 and the bottom
    // 484; without a caption the top is -4 too.
    return IRect{-b, top, area.right + b, area.bottom + b};
}

IRect icon_rect(const Wnd* w) {
    using namespace metrics;
    const IRect area = parent_area(w);
    const int y = area.bottom - kIconSlotHeight;
    for (int slot = 0;; ++slot) {
        // Slots run from left to right with a gap before each. With a gap of 10 and a width of 60,
        // they would start at 10, 80, 150 and so on.
        const int x = kIconSlotGap + slot * (kIconSlotWidth + kIconSlotGap);
        const IRect r{x, y, x + kIconSlotWidth, y + kIconSlotHeight};
        const bool taken =
            std::any_of(w->parent->children.begin(), w->parent->children.end(), [&](const Wnd* s) {
                // w is left out because minimise() has already set its style while its rect is
                // still the old one, which could cover free slots.
                return s != w && s->iconic() && !s->rect.intersect(r).empty();
            });
        // The first slot that crosses the right edge is returned even when taken, which ends the
        // loop.
        if (!taken || x + kIconSlotWidth > area.right)
            return r;
    }
}

void update_client(HWND h, bool force_size) {
    Wnd* w = tree().find(h);
    if (w == nullptr || tree().is_desktop(w))
        return;
    RECT rc = to_rect(w->rect);
    // The procedure receives the window rectangle in the parent's coordinates and shrinks it in
    // place to the client area.
    SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    if ((w = tree().find(h)) == nullptr)
        return;
    // Keeps the area from turning inside out: a left of 10 with a right of 6 gives a right of 10,
    // so a width of 0.
    IRect c{rc.left, rc.top, std::max(rc.left, rc.right), std::max(rc.top, rc.bottom)};
    const IRect old = w->client;
    w->client = c;
    // Remembering the style and menu used here lets place() notice a later change to either, even
    // when the rectangle stays the same.
    w->layout_style = w->style & kLayoutStyleBits;
    w->layout_menu = has_menu_bar(w);
    w->invalid.intersect(IRect{0, 0, c.width(), c.height()});
    if (force_size || old.width() != c.width() || old.height() != c.height())
        SendMessage(h, WM_SIZE, size_kind(w), MAKELONG(c.width(), c.height()));
    if ((w = tree().find(h)) == nullptr)
        return;
    if (force_size || old.left != c.left || old.top != c.top)
        SendMessage(h, WM_MOVE, 0, MAKELONG(c.left, c.top));
}

bool place(HWND h, HWND after, int x, int y, int width, int height, UINT flags, bool force_size) {
    Wnd* w = tree().find(h);
    if (w == nullptr || tree().is_desktop(w))
        return false;
    // Made before anything changes, while the old layout still stands; expose() follows once the
    // new state is complete.
    std::optional<Exposure> exposure;
    if ((flags & SWP_NOREDRAW) == 0)
        exposure.emplace();

    IRect r = w->rect;
    // Moving comes first and keeps the size; the new size is then measured from the moved corner.
    // A window at 10,10 to 110,60 placed at 20,30 with size 50 by 40 goes through 20,30 to 120,80
    // and ends as 20,30 to 70,70.
    if ((flags & SWP_NOMOVE) == 0)
        r = r.offset(x - r.left, y - r.top);
    if ((flags & SWP_NOSIZE) == 0) {
        r.right = r.left + std::max(0, width);
        r.bottom = r.top + std::max(0, height);
    }
    // The client area is computed again when the rectangle, the style (a
    // frame changed with SetWindowLong) or the menu bar changed.
    const bool relayout = force_size || r != w->rect ||
                          (w->style & kLayoutStyleBits) != w->layout_style ||
                          has_menu_bar(w) != w->layout_menu;
    // Must follow the comparison above and precede update_client(), which reads the stored
    // rectangle.
    w->rect = r;
    if (relayout) {
        update_client(h, force_size);
        if ((w = tree().find(h)) == nullptr)
            return false;
    }

    if ((flags & SWP_NOZORDER) == 0) {
        if (after == HWND_TOP) {
            if (is_top_level(w))
                raise_with_owned(w);
            else
                tree().restack_top(w);
        } else if (after == kBottom) {
            tree().restack_bottom(w);
        } else if (Wnd* a = tree().find(after)) {
            // An `after` that names no live window leaves the Z order as it is.
            tree().restack_after(w, a);
        }
    }

    if ((flags & SWP_HIDEWINDOW) != 0 && w->visible()) {
        // The focus leaves while the window still counts as visible; this can end the window,
        // hence the lookup before the style is touched.
        Focus::instance().window_leaving(h);
        if ((w = tree().find(h)) == nullptr)
            return false;
        w->style &= ~WS_VISIBLE;
    } else if ((flags & SWP_SHOWWINDOW) != 0 && !w->visible()) {
        w->style |= WS_VISIBLE;
        invalidate_all(w);
        w->ever_shown = true;
        window_event(w, "shown");
    }
    if (exposure) {
        // A new frame (SetWindowLong) is drawn even where nothing moved.
        if (relayout)
            invalidate_frame(w);
        exposure->expose();
    }

    // Without SWP_NOACTIVATE, even a plain move activates a shown top-level window; child windows
    // are not activated here.
    if ((flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) == 0 && is_top_level(w) && is_shown(w))
        Focus::instance().activate(h, WA_ACTIVE);
    return true;
}

bool show_window(HWND h, int command) {
    Wnd* w = tree().find(h);
    if (w == nullptr || tree().is_desktop(w))
        return false;
    // This is the return value: whether the window was visible before, not whether the command
    // worked.
    const bool was_visible = w->visible();
    bool activate = true;
    switch (command) {
    case SW_HIDE:
        if (!was_visible)
            return false;
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        place(h, 0, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return was_visible;
    case SW_SHOWMINIMIZED:
        minimise(h);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        minimise(h);
        activate = false;
        break;
    case SW_SHOWMAXIMIZED:
        maximise(h);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        restore(h);
        break;
    case SW_SHOWNOACTIVATE:
        restore(h);
        activate = false;
        break;
    case SW_SHOW:
        break;
    case SW_SHOWNA:
        activate = false;
        break;
    default:
        return was_visible;
    }
    if ((w = tree().find(h)) == nullptr)
        return was_visible;
    // The state functions leave visibility alone, so a hidden window that was just minimised or
    // maximised is shown here, and place() takes care of activating it.
    if (!w->visible()) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        place(h, 0, 0, 0, 0, 0,
              SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                  (activate ? 0 : SWP_NOACTIVATE));
    } else if (activate && is_top_level(w)) {
        Focus::instance().activate(h, WA_ACTIVE);
    }
    // Minimising hands the activation on to another window, if there is one.
    if (command == SW_MINIMIZE && Focus::instance().active() == h)
        Focus::instance().pass_activation(h);
    return was_visible;
}

} // namespace pix

BOOL ShowWindow(HWND wnd, int command) {
    return pix::show_window(wnd, command) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    return pix::place(wnd, 0, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND wnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
    return pix::place(wnd, insert_after, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND wnd) {
    // SWP_NOACTIVATE is not passed, so a shown top-level window is activated as well as raised.
    return pix::place(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND wnd) {
    const pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    if (w == nullptr)
        return FALSE;
    // The walk includes the desktop, so its visible bit counts too. A minimised parent does not
    // make the answer FALSE, unlike in is_shown().
    for (; w != nullptr; w = w->parent)
        if (!w->visible())
            return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND wnd) {
    const pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    return w != nullptr && w->iconic() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND wnd) {
    const pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    return w != nullptr && w->zoomed() ? TRUE : FALSE;
}
