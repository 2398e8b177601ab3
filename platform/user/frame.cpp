/*
 * Divides a window's rectangle into border, caption, menu bar, scroll bars and client area from
 * its style bits and size, and tells which part a point falls on. The layout works inwards: the
 * border comes off first, then rows from the top, then the scroll bars, and the client area gets
 * what remains. Its coordinates start at the window's own top left corner. Hit testing computes
 * the layout afresh, so it follows the current style and size.
 */
#include "user/frame.h"

#include <algorithm>

#include "user/metrics.h"
#include "user/window_tree.h"

namespace pix {

using namespace metrics;

namespace {

// Keeps left and top and moves right and bottom up to them if needed, so a part without room is
// empty, not inverted: left 10, right 6 gives 10 to 10.
IRect normalised(int left, int top, int right, int bottom) {
    right = std::max(left, right);
    bottom = std::max(top, bottom);
    return {left, top, right, bottom};
}

} // namespace

FrameLayout frame_layout(DWORD style, bool with_menu, int width, int height) {
    FrameLayout f;
    width = std::max(0, width);
    height = std::max(0, height);
    f.window = {0, 0, width, height};

    if ((style & WS_MINIMIZE) != 0) {
        f.iconic = true;
        const int x = (width - kIcon) / 2;
        f.icon = {x, 0, x + kIcon, std::min(kIcon, height)};
        f.icon_title = normalised(0, kIcon + 2, width, height);
        f.client = {};
        return f;
    }

    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the dialog frame needs WS_DLGFRAME
    // without WS_BORDER, and a full caption falls through to the plain border.
    if ((style & WS_THICKFRAME) != 0) {
        f.kind = FrameLayout::Kind::Thick;
        f.border = kFrame;
    } else if ((style & WS_CAPTION) == WS_DLGFRAME) {
        f.kind = FrameLayout::Kind::Dialog;
        f.border = kDlgFrame;
    } else if ((style & WS_BORDER) != 0) {
        f.kind = FrameLayout::Kind::Border;
        f.border = kBorder;
    }
    // Capped at half the size so that opposite edges never cross: a width of 3 allows at most 1.
    // f.border keeps the uncapped value.
    const int b = std::min({f.border, width / 2, height / 2});
    const IRect inner = normalised(b, b, width - b, height - b);
    int top = inner.top;

    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.has_caption = true;
        f.caption =
            normalised(inner.left, top, inner.right, std::min(top + kCaptionBar, inner.bottom));
        // The boxes are cut from the caption's ends and the title gets the rest. If kBoxSize were
        // 20 in a caption from 0 to 50, the boxes would take 0 to 20, 30 to 50 and then 20 to 30,
        // leaving the title empty.
        int title_left = f.caption.left;
        int title_right = f.caption.right;
        if ((style & WS_SYSMENU) != 0) {
            f.sysmenu_box =
                normalised(title_left, f.caption.top, std::min(title_left + kBoxSize, title_right),
                           f.caption.bottom);
            title_left = f.sysmenu_box.right;
        }
        if ((style & WS_MAXIMIZEBOX) != 0) {
            f.max_box = normalised(std::max(title_left, title_right - kBoxSize), f.caption.top,
                                   title_right, f.caption.bottom);
            title_right = f.max_box.left;
        }
        if ((style & WS_MINIMIZEBOX) != 0) {
            f.min_box = normalised(std::max(title_left, title_right - kBoxSize), f.caption.top,
                                   title_right, f.caption.bottom);
            title_right = f.min_box.left;
        }
        f.title = normalised(title_left, f.caption.top, title_right, f.caption.bottom);
        top = std::min(top + kCaption - kBorder, inner.bottom);
    }

    // A child window with a caption and a plain border is sized as its
    // caption plus its client area: the caption's lines are its frame, and
    // below the caption the client area and the scroll bars reach the
    // window's edges, so the border takes no pixel of what it shows.
    IRect body = inner;
    if (f.kind == FrameLayout::Kind::Border && f.has_caption && (style & WS_CHILD) != 0)
        body = normalised(0, inner.top, width, height);

    if (with_menu) {
        // The bar stops kBorder short of the next part's top, unless body.bottom cuts both off.
        f.menu_bar =
            normalised(body.left, top, body.right, std::min(top + kMenuBar - kBorder, body.bottom));
        top = std::min(top + kMenuBar, body.bottom);
    }

    // Both edges move in before a bar is placed, so each bar ends where the other begins and the
    // corner is left over.
    int right = body.right;
    int bottom = body.bottom;
    if ((style & WS_VSCROLL) != 0)
        right = std::max(body.left, right - kScrollBar);
    if ((style & WS_HSCROLL) != 0)
        bottom = std::max(top, bottom - kScrollBar);
    if ((style & WS_VSCROLL) != 0)
        f.vscroll = normalised(right, top, body.right, bottom);
    if ((style & WS_HSCROLL) != 0)
        f.hscroll = normalised(body.left, bottom, right, body.bottom);
    if ((style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0)
        f.corner = normalised(right, bottom, body.right, body.bottom);
    f.client = normalised(body.left, top, right, bottom);
    return f;
}

bool has_menu_bar(const Wnd* w) {
    return is_top_level(w) && (w->style & WS_CHILD) == 0 && (w->menu != 0 || w->class_menu);
}

FrameLayout frame_layout(const Wnd* w) {
    return frame_layout(w->style, has_menu_bar(w), w->rect.width(), w->rect.height());
}

// x and y are relative to the window's corner, so w->client is shifted by w->rect to match.
int frame_hit_test(const Wnd* w, int x, int y) {
    const FrameLayout f = frame_layout(w);
    if (!f.window.contains(x, y))
        return HTNOWHERE;
    if (f.iconic)
        return HTCAPTION;
    // The client area as the window procedure made it (WM_NCCALCSIZE).
    if (w->client.offset(-w->rect.left, -w->rect.top).contains(x, y))
        return HTCLIENT;
    // The boxes lie inside the caption and must be tested before it.
    if (f.sysmenu_box.contains(x, y))
        return HTSYSMENU;
    if (f.min_box.contains(x, y))
        return HTREDUCE;
    if (f.max_box.contains(x, y))
        return HTZOOM;
    // The row at caption.bottom, just outside the rectangle, still counts as caption.
    if (f.has_caption && x >= f.caption.left && x < f.caption.right && y >= f.caption.top &&
        y <= f.caption.bottom)
        return HTCAPTION;
    if (!f.menu_bar.empty() && x >= f.menu_bar.left && x < f.menu_bar.right &&
        y >= f.menu_bar.top && y <= f.menu_bar.bottom)
        return HTMENU;
    if (f.hscroll.contains(x, y))
        return HTHSCROLL;
    if (f.vscroll.contains(x, y))
        return HTVSCROLL;
    return HTBORDER;
}

} // namespace pix
