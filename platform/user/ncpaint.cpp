/*
 * Paints what lies outside a window's client area, at once and through contexts made on the
 * screen. The entry points that take a window get a context from frame_dc, clipped to the
 * non-client pixels that can be seen, and stop when there are none. They paint the rectangles
 * computed by the layout code and free the context. draw_frame goes from the outer frame inwards,
 * so later parts lie over earlier ones; a minimised window gets its icon and title instead.
 * draw_scroll_parts needs no window and paints into its caller's context.
 */
#include "user/ncpaint.h"

#include <algorithm>

#include "user/frame.h"
#include "user/menu_hooks.h"
#include "user/metrics.h"
#include "user/screen.h"
#include "user/scrollbar.h"
#include "user/syscolor.h"
#include "user/visible.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Coordinates must fit in 16 bits, because the casts keep only the low half: 40000 would come out
// as -25536.
RECT to_rect(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// Skipping empty rectangles lets callers pass a part the layout left out, such as the corner,
// without testing it first.
void fill(HDC dc, const IRect& r, int colour) {
    if (r.empty())
        return;
    const RECT rc = to_rect(r);
    FillRect(dc, &rc, syscolor_brush(colour));
}

void outline(HDC dc, const IRect& r, int colour) {
    if (r.empty())
        return;
    const RECT rc = to_rect(r);
    FrameRect(dc, &rc, syscolor_brush(colour));
}

// When d uses up the whole rectangle the result is the zero rectangle, which fill and outline
// skip. A width of 10 inset by 5 leaves left equal to right, so nothing is drawn.
IRect inset(const IRect& r, int d) {
    IRect o{r.left + d, r.top + d, r.right - d, r.bottom - d};
    return o.empty() ? IRect{} : o;
}

// A filled triangle pointing up, down, left or right, centred in r.
enum class Dir { Up, Down, Left, Right };
void triangle(HDC dc, const IRect& r, Dir dir, int colour) {
    // A third of the shorter side, but at least 1, so that a tiny box still gets a mark. In an 18
    // by 18 box the size is 6, giving six lines that are 1, 3, 5, 7, 9 and 11 pixels long.
    const int size = std::max(1, std::min(r.width(), r.height()) / 3);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < size; ++i) {
        // Lines are drawn from the top or the left. Up and Left have their point there, so the
        // half width grows with i; Down and Right end in their point, so it shrinks to 0.
        const int half = (dir == Dir::Up || dir == Dir::Left) ? i : size - 1 - i;
        if (dir == Dir::Up || dir == Dir::Down) {
            const int y = cy - size / 2 + i;
            fill(dc, {cx - half, y, cx + half + 1, y + 1}, colour);
        } else {
            const int x = cx - size / 2 + i;
            fill(dc, {x, cy - half, x + 1, cy + half + 1}, colour);
        }
    }
}

// Whether the window's caption and frame are drawn active: a top-level
// window as WM_NCACTIVATE last said, a child as its top-level window.
bool drawn_active(Wnd* w) {
    // A child has no active state of its own here, so its caption changes together with that of
    // its top-level window.
    const Wnd* top = top_level_of(w);
    return top != nullptr && top->drawn_active;
}

// A context on the window's non-client area (window coordinates), or 0
// when none of it can be seen.
HDC frame_dc(const Wnd* w) {
    Region clip = visible_region(w, Area::Window, false);
    // Taking out the client area keeps frame painting off the window's own contents. A minimised
    // window keeps its whole rectangle, since the icon picture fills all of it.
    if (!w->iconic())
        clip.subtract(screen_client_rect(w));
    if (clip.empty())
        return 0;
    const IRect r = screen_window_rect(w);
    // The origin is the window's top left corner, so layout rectangles can be used as they are,
    // while the clip stays in screen coordinates.
    return screen::make_dc(r.left, r.top, clip);
}

// Only one edge gets a line: the right one for the system menu box, the left one for the minimise
// and maximise boxes. Their triangles start at left + 1 to stay clear of it.
void draw_box(HDC dc, const IRect& box, bool line_right) {
    if (box.empty())
        return;
    fill(dc, box, COLOR_WINDOW);
    if (line_right)
        fill(dc, {box.right - 1, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
    else
        fill(dc, {box.left, box.top, box.left + 1, box.bottom}, COLOR_WINDOWFRAME);
}

void draw_caption(HDC dc, Wnd* w, const FrameLayout& f) {
    const bool active = drawn_active(w);
    fill(dc, f.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line under the bar.
    fill(dc, {f.caption.left, f.caption.bottom, f.caption.right, f.caption.bottom + 1},
         COLOR_WINDOWFRAME);

    if (!f.sysmenu_box.empty()) {
        draw_box(dc, f.sysmenu_box, true);
        const IRect& b = f.sysmenu_box;
        const int mid = (b.top + b.bottom) / 2;
        // The right margin is one larger because the last column holds the box's line. A box 20
        // pixels wide has its bar in columns 3 to 15, with three free columns on each side.
        fill(dc, {b.left + 3, mid - 1, b.right - 4, mid + 2}, COLOR_WINDOWFRAME);
    }
    if (!f.min_box.empty()) {
        draw_box(dc, f.min_box, false);
        triangle(dc, IRect{f.min_box.left + 1, f.min_box.top, f.min_box.right, f.min_box.bottom},
                 Dir::Down, COLOR_WINDOWFRAME);
    }
    if (!f.max_box.empty()) {
        draw_box(dc, f.max_box, false);
        const IRect b{f.max_box.left + 1, f.max_box.top, f.max_box.right, f.max_box.bottom};
        if (w->zoomed()) {
            // A maximised window shows two triangles, each sized and centred within its own half
            // of the box.
            const int mid = (b.top + b.bottom) / 2;
            triangle(dc, {b.left, b.top + 1, b.right, mid}, Dir::Up, COLOR_WINDOWFRAME);
            triangle(dc, {b.left, mid, b.right, b.bottom - 1}, Dir::Down, COLOR_WINDOWFRAME);
        } else {
            triangle(dc, b, Dir::Up, COLOR_WINDOWFRAME);
        }
    }
    if (!f.title.empty() && !w->text.empty()) {
        RECT rc = to_rect(f.title);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        // DT_NOPREFIX draws an ampersand in the title as itself instead of underlining the next
        // character.
        DrawText(dc, w->text.c_str(), -1, &rc,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void draw_outer_frame(HDC dc, Wnd* w, const FrameLayout& f) {
    const bool active = drawn_active(w);
    switch (f.kind) {
    case FrameLayout::Kind::None:
        break;
    case FrameLayout::Kind::Border:
        outline(dc, f.window, COLOR_WINDOWFRAME);
        break;
    case FrameLayout::Kind::Thick:
    case FrameLayout::Kind::Dialog: {
        const int band = f.kind == FrameLayout::Kind::Thick
                             ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                             : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        outline(dc, f.window, COLOR_WINDOWFRAME);
        // The band fills the space between the two dark lines, one outline per pixel. With a
        // border of 4, the lines are at insets 0 and 3 and the band at 1 and 2.
        for (int d = 1; d < f.border - 1; ++d)
            outline(dc, inset(f.window, d), band);
        outline(dc, inset(f.window, f.border - 1), COLOR_WINDOWFRAME);
        break;
    }
    }
}

void draw_scroll_bar(HDC dc, Wnd* w, int bar) {
    draw_scroll_parts(dc, scroll_geometry(w, bar));
}

} // namespace

void draw_scroll_parts(HDC dc, const ScrollGeometry& g) {
    if (g.bar.empty())
        return;
    const RECT track = to_rect(g.bar);
    FillRect(dc, &track, scroll_track_brush());
    outline(dc, g.bar, COLOR_WINDOWFRAME);
    const auto arrow = [&](const IRect& r, Dir dir) {
        if (r.empty())
            return;
        fill(dc, r, COLOR_WINDOW);
        outline(dc, r, COLOR_WINDOWFRAME);
        // The inset keeps the triangle off the outline just drawn.
        triangle(dc, inset(r, 1), dir, COLOR_WINDOWFRAME);
    };
    arrow(g.arrow_lo, g.vertical ? Dir::Up : Dir::Left);
    arrow(g.arrow_hi, g.vertical ? Dir::Down : Dir::Right);
    // The thumb comes after the track and the arrows because it lies on top of the track; an empty
    // one leaves the bar without a thumb.
    if (!g.thumb.empty()) {
        fill(dc, g.thumb, COLOR_WINDOW);
        outline(dc, g.thumb, COLOR_WINDOWFRAME);
    }
}

namespace {

void draw_menu_bar(HDC dc, Wnd* w, const FrameLayout& f) {
    if (f.menu_bar.empty())
        return;
    fill(dc, f.menu_bar, COLOR_MENU);
    fill(dc, {f.menu_bar.left, f.menu_bar.bottom, f.menu_bar.right, f.menu_bar.bottom + 1},
         COLOR_WINDOWFRAME);
    // The background and the line below it are drawn even when no hook is set; the items are left
    // to the hook.
    if (menu_hooks().draw_bar != nullptr) {
        const RECT rc = to_rect(f.menu_bar);
        menu_hooks().draw_bar(w->handle, dc, &rc);
    }
}

void draw_icon_frame(HDC dc, Wnd* w, const FrameLayout& f) {
    fill(dc, f.window, COLOR_BACKGROUND);
    // A class without an icon shows the application's picture.
    const HICON icon = w->cls->icon != 0 ? w->cls->icon : LoadIcon(0, IDI_APPLICATION);
    DrawIcon(dc, f.icon.left, f.icon.top, icon);
    if (f.icon_title.empty() || w->text.empty())
        return;
    // This is the window's own flag, not that of its top-level window, so a minimised child is not
    // highlighted merely because its parent is active.
    const bool active = w->drawn_active;
    RECT rc = to_rect(f.icon_title);
    const DWORD extent = GetTextExtent(dc, w->text.c_str(), static_cast<int>(w->text.size()));
    const int tw = std::min<int>(LOWORD(extent) + 4, f.icon_title.width());
    const int cx = (f.icon_title.left + f.icon_title.right) / 2;
    if (active)
        fill(dc, {cx - tw / 2, f.icon_title.top, cx - tw / 2 + tw, f.icon_title.bottom},
             COLOR_ACTIVECAPTION);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    DrawText(dc, w->text.c_str(), -1, &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

void draw_frame(Wnd* w) {
    if (w == nullptr)
        return;
    // Cleared before the visibility test, so a window with nothing to show counts as drawn.
    // Whoever uncovers it has to set the flag again.
    w->frame_dirty = false;
    HDC dc = frame_dc(w);
    if (dc == 0)
        return;
    const FrameLayout f = frame_layout(w);
    if (f.iconic) {
        draw_icon_frame(dc, w, f);
    } else {
        draw_outer_frame(dc, w, f);
        if (f.has_caption)
            draw_caption(dc, w, f);
        draw_menu_bar(dc, w, f);
        draw_scroll_bar(dc, w, SB_HORZ);
        draw_scroll_bar(dc, w, SB_VERT);
        fill(dc, f.corner, COLOR_WINDOW);
    }
    screen::free_dc(dc);
}

void draw_scroll_bar_now(Wnd* w, int bar) {
    // frame_dirty is left alone, so a pending redraw of the whole frame still takes place.
    HDC dc = frame_dc(w);
    if (dc == 0)
        return;
    draw_scroll_bar(dc, w, bar);
    screen::free_dc(dc);
}

void draw_menu_bar_now(Wnd* w) {
    HDC dc = frame_dc(w);
    if (dc == 0)
        return;
    draw_menu_bar(dc, w, frame_layout(w));
    screen::free_dc(dc);
}

} // namespace pix
