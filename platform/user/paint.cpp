// BeginPaint, EndPaint, GetDC, GetWindowDC, ReleaseDC, InvalidateRect,
// ValidateRect, GetUpdateRect, UpdateWindow and ScrollWindow.
#include "user/paint.h"

#include <cstring>
#include <unordered_map>

#include "user/repaint.h"
#include "user/screen.h"
#include "user/visible.h"
#include "user/window_tree.h"
#include "user/winpos.h"

namespace pix {

namespace {

WindowTree& tree() {
    return WindowTree::instance();
}

// Contexts handed out for a window, until released.
std::unordered_map<HDC, HWND>& window_dcs() {
    // The value is the window's handle, or 0 for a context on the whole screen. BeginPaint, GetDC
    // and GetWindowDC all record their contexts here.
    static std::unordered_map<HDC, HWND> dcs;
    return dcs;
}

// The clip is built in screen coordinates, but limit comes in the coordinates of the chosen area
// and has to be shifted first. With the area's corner at (100, 50), a limit starting at (0, 0)
// starts at (100, 50) on the screen.
HDC make_window_dc(HWND wnd, Area area, const Region* limit) {
    Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    const bool clip_children = (w->style & WS_CLIPCHILDREN) != 0;
    Region clip = visible_region(w, area, clip_children);
    const IRect r = area == Area::Window ? screen_window_rect(w) : screen_client_rect(w);
    if (limit != nullptr) {
        Region l = *limit;
        l.offset(r.left, r.top);
        clip.intersect(l);
    }
    HDC dc = screen::make_dc(r.left, r.top, clip);
    if (dc != 0)
        window_dcs()[dc] = wnd;
    return dc;
}

HDC make_screen_dc() {
    HDC dc = screen::make_dc(0, 0, Region(screen::bounds()));
    if (dc != 0)
        window_dcs()[dc] = 0;
    return dc;
}

// Only a context found in the table is freed, so releasing one twice, or one that was not handed
// out here, returns false and does nothing.
bool release_dc(HDC dc) {
    auto it = window_dcs().find(dc);
    if (it == window_dcs().end())
        return false;
    window_dcs().erase(it);
    screen::free_dc(dc);
    return true;
}

bool needs_paint(const Wnd* w) {
    return w->frame_dirty || !w->invalid.empty();
}

void draw_frame_message(HWND h) {
    if (Wnd* w = tree().find(h); w != nullptr && w->frame_dirty) {
        // Cleared before the message is sent, so a procedure that ignores WM_NCPAINT is not asked
        // again for the same change.
        w->frame_dirty = false;
        SendMessage(h, WM_NCPAINT, 0, 0);
    }
}

RECT to_rect(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

IRect from_rect(const RECT& r) {
    return IRect{r.left, r.top, r.right, r.bottom};
}

// What the window's procedure did not validate of what it was asked to
// paint is validated after it.
void validate_unpainted(HWND h, const IRect& asked) {
    // Unchanged bounds are taken to mean that the procedure validated nothing. Without this step
    // next_paint would offer the same WM_PAINT again and again. If the procedure painted and then
    // invalidated a different area, the bounds differ and that area stays pending.
    Wnd* w = tree().find(h);
    if (w != nullptr && !w->invalid.empty() && w->invalid.bounds() == asked) {
        w->invalid.clear();
        w->erase = false;
    }
}

} // namespace

// Nothing is validated here: the same window is found again until its procedure or dispatch_paint
// clears the area. That is why the function needs no remove flag.
std::optional<MSG> next_paint(const MessageFilter& filter) {
    if (!filter.takes_message(WM_PAINT))
        return std::nullopt;
    Wnd* desktop = tree().desktop();
    // The desktop is painted on the spot and skipped in the walk below, so no WM_PAINT for it
    // reaches the message loop.
    if (!desktop->invalid.empty())
        paint_now(desktop->handle);
    for (HWND h : tree().preorder(desktop)) {
        Wnd* w = tree().find(h);
        if (w == nullptr || w == desktop || !is_shown(w) || !needs_paint(w) ||
            !filter.takes_window(h))
            continue;
        draw_frame_message(h);
        // WM_NCPAINT ran the window's procedure, which may have destroyed the window, so the old
        // pointer must not be used. A window with only its frame to draw is finished now and
        // yields no message.
        if ((w = tree().find(h)) == nullptr || w->invalid.empty())
            continue;
        MSG msg{};
        msg.hwnd = h;
        msg.message = WM_PAINT;
        return msg;
    }
    return std::nullopt;
}

bool anything_to_paint() {
    for (HWND h : tree().preorder(tree().desktop())) {
        const Wnd* w = tree().find(h);
        if (w != nullptr && is_shown(w) && needs_paint(w))
            return true;
    }
    return false;
}

void paint_now(HWND h) {
    draw_frame_message(h);
    Wnd* w = tree().find(h);
    if (w == nullptr || w->invalid.empty())
        return;
    // Taken before sending, as validate_unpainted needs the area as it was when the procedure was
    // called.
    const IRect asked = w->invalid.bounds();
    SendMessage(h, WM_PAINT, 0, 0);
    validate_unpainted(h, asked);
}

LRESULT dispatch_paint(WNDPROC proc, const MSG& msg) {
    const Wnd* w = tree().find(msg.hwnd);
    const IRect asked = w != nullptr ? w->invalid.bounds() : IRect{};
    const LRESULT r = proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    validate_unpainted(msg.hwnd, asked);
    return r;
}

void repaint_everything() {
    invalidate_all(tree().desktop());
    // A window that invalidates itself while painting would keep this loop going for ever, so the
    // rounds are bounded: a tree of 10 windows gets at most 56.
    const size_t limit = 4 * tree().preorder(tree().desktop()).size() + 16;
    for (size_t i = 0; i < limit; ++i) {
        const std::optional<MSG> msg = next_paint(MessageFilter{});
        if (!msg)
            return;
        if (const Wnd* w = tree().find(msg->hwnd); w != nullptr && w->proc != nullptr)
            dispatch_paint(w->proc, *msg);
    }
}

} // namespace pix

using pix::Area;
using pix::Region;
using pix::Wnd;

HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps) {
    if (ps == nullptr)
        return 0;
    // Zeroed first, so that after a failed call hdc is 0, a value the table never holds, and
    // EndPaint does nothing.
    std::memset(ps, 0, sizeof *ps);
    pix::draw_frame_message(wnd);
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr)
        return 0;
    // The area is copied and validated before any painting, so whatever becomes invalid from here
    // on stays pending for another WM_PAINT.
    const Region update = w->invalid;
    const bool erase = w->erase;
    w->invalid.clear();
    w->erase = false;
    // Unless it clips them, the window paints over its children: those in
    // the area paint again after it, frames included, also when one has
    // painted itself at once since the area became invalid.
    if ((w->style & WS_CLIPCHILDREN) == 0)
        pix::invalidate_children_under(w, update, true);
    // So do the siblings below it that it paints over (the controls that
    // lie in a group box).
    Region drawn = pix::visible_region(w, Area::Client, (w->style & WS_CLIPCHILDREN) != 0);
    // The visible region is in screen coordinates and the update area in client ones, so the copy
    // is shifted before the two are intersected. Siblings are then invalidated only where this
    // window can really draw.
    Region screen_update = update;
    int ox, oy;
    pix::client_origin(w, ox, oy);
    screen_update.offset(ox, oy);
    drawn.intersect(screen_update);
    pix::invalidate_siblings_below(w, drawn);
    HDC dc = pix::make_window_dc(wnd, Area::Client, &update);
    if (dc == 0)
        return 0;
    ps->hdc = dc;
    ps->rcPaint = pix::to_rect(update.bounds());
    ps->fErase = erase ? TRUE : FALSE;
    // A nonzero answer means the procedure erased the background. Otherwise fErase stays TRUE and
    // tells the caller to do it.
    if (erase && SendMessage(wnd, WM_ERASEBKGND, dc, 0) != 0)
        ps->fErase = FALSE;
    return dc;
}

void EndPaint(HWND /*wnd*/, const PAINTSTRUCT* ps) {
    if (ps != nullptr)
        pix::release_dc(ps->hdc);
}

HDC GetDC(HWND wnd) {
    if (wnd == 0)
        return pix::make_screen_dc();
    // With no limit the context covers the whole visible client area, not just the invalid part,
    // and nothing is validated.
    return pix::make_window_dc(wnd, Area::Client, nullptr);
}

HDC GetWindowDC(HWND wnd) {
    if (wnd == 0)
        return pix::make_screen_dc();
    return pix::make_window_dc(wnd, Area::Window, nullptr);
}

int ReleaseDC(HWND /*wnd*/, HDC dc) {
    return pix::release_dc(dc) ? 1 : 0;
}

void InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
    // Window 0 stands for the whole screen; rect and erase are not looked at.
    if (wnd == 0) {
        pix::invalidate_all(pix::tree().desktop());
        return;
    }
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr)
        return;
    const pix::IRect r = rect != nullptr ? pix::from_rect(*rect)
                                         : pix::IRect{0, 0, w->client.width(), w->client.height()};
    pix::invalidate_client(w, Region(r), erase != FALSE);
}

void ValidateRect(HWND wnd, const RECT* rect) {
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr)
        return;
    if (rect == nullptr) {
        w->invalid.clear();
        w->erase = false;
        return;
    }
    w->invalid.subtract(pix::from_rect(*rect));
    // The erase request belongs to the whole invalid area, so it is kept as long as some of it
    // remains.
    if (w->invalid.empty())
        w->erase = false;
}

BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase) {
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // Callers get the bounding box, which can be larger than the area itself: two invalid corners
    // of a window give the whole client rectangle.
    const pix::IRect bounds = w->invalid.bounds();
    if (rect != nullptr)
        *rect = pix::to_rect(bounds);
    if (bounds.empty())
        return FALSE;
    if (erase && w->erase) {
        const Region update = w->invalid;
        // Cleared before sending, so that a later BeginPaint does not erase the same area a second
        // time. The area itself stays invalid.
        w->erase = false;
        HDC dc = pix::make_window_dc(wnd, Area::Client, &update);
        if (dc != 0) {
            SendMessage(wnd, WM_ERASEBKGND, dc, 0);
            pix::release_dc(dc);
        }
    }
    return TRUE;
}

void UpdateWindow(HWND wnd) {
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr)
        return;
    // Parents are painted before their children. Each handle is looked up again because a
    // procedure called earlier in the loop may have destroyed a later window.
    for (HWND h : pix::tree().preorder(w)) {
        const Wnd* c = pix::tree().find(h);
        if (c != nullptr && pix::is_shown(c))
            pix::paint_now(h);
    }
}

void ScrollWindow(HWND wnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    Wnd* w = pix::tree().find(wnd);
    if (w == nullptr || (dx == 0 && dy == 0))
        return;
    const pix::IRect client{0, 0, w->client.width(), w->client.height()};
    // area is what scrolls and limit is where the result may appear; both are cut to the client
    // area.
    const pix::IRect area = rect != nullptr ? pix::from_rect(*rect).intersect(client) : client;
    const pix::IRect limit = clip != nullptr ? pix::from_rect(*clip).intersect(client) : client;
    if (area.empty() || limit.empty())
        return;

    // What can be seen of the client area now, in client coordinates.
    int ox, oy;
    pix::client_origin(w, ox, oy);
    Region seen = pix::visible_region(w, Area::Client, (w->style & WS_CLIPCHILDREN) != 0);
    seen.offset(-ox, -oy);

    // Pixels that can be moved: seen where they are and where they go.
    Region source(area.intersect(limit));
    source.intersect(seen);
    // With a fully visible client area 100 high and dy = -10, the source rows 0 to 100 shift to
    // -10 to 90, and the cuts leave rows 0 to 90 as moved.
    Region moved = source;
    moved.offset(dx, dy);
    moved.intersect(limit);
    moved.intersect(seen);

    if (!moved.empty()) {
        Region screen_clip = moved;
        screen_clip.offset(ox, oy);
        HDC dc = pix::screen::make_dc(ox, oy, screen_clip);
        if (dc != 0) {
            // The copy names the whole area, but the clip restricts it to moved, so pixels that
            // were hidden at their source are not spread over the window.
            BitBlt(dc, area.left + dx, area.top + dy, area.width(), area.height(), dc, area.left,
                   area.top, SRCCOPY);
            pix::screen::free_dc(dc);
        }
    }

    // What was waiting to be painted moves with the pixels.
    Region pending = w->invalid;
    pending.intersect(area);
    if (!pending.empty()) {
        // The old place is removed before the shifted part is added, and invalid parts outside
        // area stay where they were. With dy = -10, invalid rows 40 to 50 become 30 to 40.
        w->invalid.subtract(area);
        pending.offset(dx, dy);
        pending.intersect(limit);
        w->invalid.unite(pending);
    }

    // Child windows move with the whole client area.
    if (rect == nullptr) {
        // The handles are copied first, so the loop does not depend on the child list staying
        // unchanged while place moves the windows.
        std::vector<HWND> children;
        for (const Wnd* c : w->children)
            children.push_back(c->handle);
        for (HWND h : children)
            if (const Wnd* c = pix::tree().find(h))
                pix::place(h, 0, c->rect.left + dx, c->rect.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        // Looked up again in case the window went away while its children were being moved.
        if ((w = pix::tree().find(wnd)) == nullptr)
            return;
    }

    // The rest of the area repaints: the band uncovered, and what was
    // hidden where the pixels came from.
    Region uncovered(area.intersect(limit));
    // In the example of 100 rows scrolled by -10, this leaves rows 90 to 100, which are
    // invalidated with their background to be erased.
    uncovered.subtract(moved);
    pix::invalidate_client(w, uncovered, true);
}
