/*
 * Works out the visible part of a window by starting with its screen rectangle cut to the screen
 * and climbing the parent chain, cutting to each parent's client area and subtracting the siblings
 * in front. The window's own children come off last.
 */
#include "user/visible.h"

#include "user/screen.h"
#include "user/window_tree.h"

namespace pix {

Region visible_region(const Wnd* w, Area area, bool clip_children) {
    if (!is_shown(w))
        return {};
    Region vis(screen::bounds().intersect(area == Area::Window ? screen_window_rect(w)
                                                               : screen_client_rect(w)));
    for (const Wnd* c = w; c->parent != nullptr && !vis.empty(); c = c->parent) {
        const Wnd* p = c->parent;
        // The desktop is skipped, as the screen bounds have already been applied.
        if (p->parent != nullptr)
            vis.intersect(screen_client_rect(p));
        const bool clip_siblings = p->parent == nullptr || (c->style & WS_CLIPSIBLINGS) != 0;
        if (!clip_siblings)
            continue;
        // Children are listed front to back, so the walk stops at c: those after it lie behind.
        for (const Wnd* s : p->children) {
            if (s == c)
                break;
            if (s->visible())
                vis.subtract(screen_window_rect(s));
        }
    }
    if (clip_children && !w->iconic())
        for (const Wnd* c : w->children)
            if (c->visible())
                vis.subtract(screen_window_rect(c));
    return vis;
}

} // namespace pix
