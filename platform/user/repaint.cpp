/*
 * Records what must be painted again in each window's invalid region, erase flag and frame_dirty;
 * nothing is drawn here. Requests in client coordinates pass from a window to the children it
 * paints over. Requests in screen coordinates are cut to what each shown window displays, then
 * split into client and frame. Exposure takes the second path with the difference between what a
 * window shows after a layout change and what it showed before.
 */
#include "user/repaint.h"

#include <algorithm>

#include "user/visible.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Equal outer and client rectangles leave no frame to draw; an iconic window counts as having one
// whatever its rectangles.
bool has_frame(const Wnd* w) {
    return w->iconic() || w->rect != w->client;
}

void mark_frame(Wnd* w) {
    if (has_frame(w))
        w->frame_dirty = true;
}

void mark_whole_client(Wnd* w) {
    w->invalid = Region(IRect{0, 0, w->client.width(), w->client.height()});
    w->erase = true;
}

// A part of the window's own visible area (screen coordinates) repaints:
// the client part through WM_PAINT, the rest through the frame.
void repaint_screen_part(Wnd* w, const Region& part) {
    if (part.empty())
        return;
    const IRect client = screen_client_rect(w);
    Region inside = part;
    inside.intersect(client);
    if (!inside.empty() && !w->iconic()) {
        // The invalid region is kept in client coordinates: with the client area at screen x 100,
        // a part starting at 110 is stored from 10.
        inside.offset(-client.left, -client.top);
        w->invalid.unite(inside);
        w->erase = true;
    }
    Region outside = part;
    outside.subtract(client);
    if (!outside.empty())
        mark_frame(w);
}

// Every shown window from root down repaints what it shows of the screen
// area.
void repaint_shown_parts(Wnd* root, const Region& area) {
    WindowTree& tree = WindowTree::instance();
    for (HWND h : tree.preorder(root)) {
        Wnd* w = tree.find(h);
        if (w == nullptr || !is_shown(w))
            continue;
        // Children are cut out, so an area covered by a child goes to that child on its own turn
        // in the walk.
        Region part = visible_region(w, Area::Window, true);
        part.intersect(area);
        repaint_screen_part(w, part);
    }
}

} // namespace

void invalidate_client(Wnd* w, const Region& client_area, bool erase) {
    // With redraw off the request is dropped, not kept for later, and the children are not reached
    // either.
    if (w == nullptr || !w->redraw || w->iconic())
        return;
    Region r = client_area;
    r.intersect(IRect{0, 0, w->client.width(), w->client.height()});
    if (r.empty())
        return;
    w->invalid.unite(r);
    if (erase)
        w->erase = true;
    if ((w->style & WS_CLIPCHILDREN) == 0)
        invalidate_children_under(w, r, erase);
}

void invalidate_children_under(Wnd* w, const Region& client_area, bool erase) {
    for (Wnd* c : w->children) {
        if (!c->visible())
            continue;
        Region over = client_area;
        over.intersect(c->rect);
        if (over.empty())
            continue;
        // Touching any of the child's frame marks the whole frame, since frame_dirty holds no
        // region.
        Region frame_part = over;
        frame_part.subtract(c->client);
        if (!frame_part.empty())
            mark_frame(c);
        over.offset(-c->client.left, -c->client.top);
        invalidate_client(c, over, erase);
    }
}

void invalidate_siblings_below(Wnd* w, const Region& drawn) {
    WindowTree& tree = WindowTree::instance();
    const IRect bounds = drawn.bounds();
    // Top-level windows always clip each other.
    for (const Wnd* c = w; c->parent != nullptr && !tree.is_desktop(c->parent); c = c->parent) {
        const std::vector<Wnd*>& siblings = c->parent->children;
        std::vector<HWND> below;
        // The bounding box is only a quick first test; repaint_shown_parts cuts to the exact
        // region.
        for (auto it = std::find(siblings.begin(), siblings.end(), c); it != siblings.end(); ++it)
            if (*it != c && (*it)->visible() && !screen_window_rect(*it).intersect(bounds).empty())
                below.push_back((*it)->handle);
        for (HWND s : below)
            if (Wnd* x = tree.find(s))
                repaint_shown_parts(x, drawn);
    }
}

// Unlike invalidate_client, this ignores the redraw flag and visibility, so hidden children are
// marked as well.
void invalidate_all(Wnd* w) {
    if (w == nullptr)
        return;
    mark_frame(w);
    if (!w->iconic())
        mark_whole_client(w);
    for (Wnd* c : w->children)
        invalidate_all(c);
}

void invalidate_frame(Wnd* w) {
    if (w != nullptr)
        mark_frame(w);
}

void invalidate_screen(const Region& area) {
    repaint_shown_parts(WindowTree::instance().desktop(), area);
}

Exposure::Exposure() {
    WindowTree& tree = WindowTree::instance();
    for (HWND h : tree.preorder(tree.desktop())) {
        const Wnd* w = tree.find(h);
        if (w != nullptr && is_shown(w))
            before_.emplace(h, Seen{screen_window_rect(w), screen_client_rect(w),
                                    visible_region(w, Area::Window, true)});
    }
}

void Exposure::expose() const {
    WindowTree& tree = WindowTree::instance();
    for (HWND h : tree.preorder(tree.desktop())) {
        Wnd* w = tree.find(h);
        if (w == nullptr || !is_shown(w))
            continue;
        // A window missing from the snapshot was not shown before, so it repaints whole, as a
        // moved one does.
        auto it = before_.find(h);
        if (it == before_.end() || it->second.window != screen_window_rect(w) ||
            it->second.client != screen_client_rect(w)) {
            mark_frame(w);
            if (!w->iconic())
                mark_whole_client(w);
            continue;
        }
        // Only the gain counts: a window that showed columns 0 to 49 and now shows 0 to 79
        // repaints 50 to 79.
        Region now = visible_region(w, Area::Window, true);
        now.subtract(it->second.own);
        repaint_screen_part(w, now);
    }
}

void system_colours_changed() {
    WindowTree& tree = WindowTree::instance();
    // Comes before the guard, so a nested colour change still repaints everything although it
    // sends no messages.
    invalidate_all(tree.desktop());
    // A window that sets colours again on WM_SYSCOLORCHANGE is not told
    // of its own change.
    static bool telling = false;
    if (telling)
        return;
    telling = true;
    for (HWND h : tree.top_levels())
        SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    telling = false;
}

} // namespace pix
