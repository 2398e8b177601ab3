/*
 * Turns a menu's items into rectangles and paints the items into them. Both layout functions
 * measure text through a short-lived screen DC, and the drawing functions rely on the rectangles
 * standing in the same order as the menu's items. The bar is laid out anew at each draw, whereas a
 * drop-down is painted from a layout its caller computed before, which must be computed again once
 * items or texts change. Highlighting comes last for each item, as an inversion of what has been
 * painted.
 */
#include "user/menu_layout.h"

#include <algorithm>

#include "gdi/halftone.h"
#include "pixplat/gdi.h"
#include "user/syscolor.h"

namespace pix {

namespace {

constexpr int kBarPad = 7;     // each side of a bar item's text
constexpr int kCheckRoom = 16; // left of a drop-down item's text
constexpr int kRightRoom = 16; // right of it
constexpr int kSeparatorHeight = 8;

RECT to_rect(const IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// Measures with the system font of a screen DC.
class Measure {
  public:
    // Without a DC or its metrics the height keeps its default of 16, so rows still get a usable
    // height.
    Measure() : dc_(GetDC(0)) {
        TEXTMETRIC tm{};
        if (dc_ != 0 && GetTextMetrics(dc_, &tm)) {
            height_ = tm.tmHeight;
        }
    }
    ~Measure() {
        if (dc_ != 0)
            ReleaseDC(0, dc_);
    }
    // A copy would release the same DC a second time.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // Leaves the '&' prefixes out of the width, since DrawText does not show them but underlines
    // the letter that follows.
    int width(const MenuItem& item) const {
        const std::string s = item.plain_text();
        if (dc_ == 0 || s.empty())
            return 0;
        // The low word of the extent is the width, the high word the height.
        return LOWORD(GetTextExtent(dc_, s.c_str(), static_cast<int>(s.size())));
    }
    int height() const { return height_; }

  private:
    HDC dc_;
    int height_ = 16;
};

void draw_text(HDC dc, const MenuItem& item, IRect r, UINT format) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    set_grayed_text(dc, item.grayed());
    RECT rc = to_rect(r);
    DrawText(dc, item.text.c_str(), -1, &rc, format | DT_SINGLELINE | DT_VCENTER);
}

void invert(HDC dc, const IRect& r) {
    const RECT rc = to_rect(r);
    InvertRect(dc, &rc);
}

void check_mark(HDC dc, const IRect& item) {
    HGDIOBJ old = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENUTEXT)));
    const int x = item.left + 4;
    const int y = (item.top + item.bottom) / 2;
    // For an item from 0 to 18 with left 0, y is 9 and the first pass runs (4, 8), (7, 11), (13,
    // 5), inside the 16 pixels of kCheckRoom.
    for (int d = 0; d < 2; ++d) { // two pixels thick
        MoveTo(dc, x, y + d - 1);
        LineTo(dc, x + 3, y + d + 2);
        LineTo(dc, x + 9, y + d - 4);
    }
    // Selecting the old pen back returns the one made above, which may be deleted only when no DC
    // holds it.
    DeleteObject(SelectObject(dc, old));
}

} // namespace

std::vector<IRect> bar_item_rects(const Menu& menu, const IRect& bar) {
    const Measure m;
    std::vector<IRect> out;
    int x = bar.left;
    for (const MenuItem& item : menu.items()) {
        // A text 30 wide gives an item of 30 + 14 = 44. Items are not cut at the bar's right end
        // here.
        const int w = m.width(item) + 2 * kBarPad;
        out.push_back(IRect{x, bar.top, x + w, bar.bottom});
        x += w;
    }
    return out;
}

void draw_bar_items(HDC dc, const Menu& menu, const IRect& bar) {
    const std::vector<IRect> rects = bar_item_rects(menu, bar);
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = menu.items()[i];
        // The part inside the bar decides whether the item is drawn and how far it is inverted;
        // the text is centred in the full rectangle.
        const IRect r = rects[i].intersect(bar);
        if (r.empty())
            continue;
        draw_text(dc, item, rects[i], DT_CENTER);
        if (item.hilite)
            invert(dc, r);
    }
}

DropDownLayout drop_down_layout(const Menu& menu, int min_width) {
    const Measure m;
    DropDownLayout out;
    const int item_height = m.height() + 2;
    int text_width = 0;
    int y = 0;
    for (const MenuItem& item : menu.items()) {
        const int h = item.separator() ? kSeparatorHeight : item_height;
        // The right edge stays 0 until the widest text is known.
        out.items.push_back(IRect{0, y, 0, y + h});
        y += h;
        if (!item.separator())
            text_width = std::max(text_width, m.width(item));
    }
    // With a widest text of 60 this is 16 + 60 + 16 = 92, or min_width if that is larger.
    out.width = std::max(min_width, kCheckRoom + text_width + kRightRoom);
    out.height = y;
    for (IRect& r : out.items)
        r.right = out.width;
    return out;
}

void draw_drop_down(HDC dc, const Menu& menu, const DropDownLayout& layout) {
    const RECT all = to_rect(IRect{0, 0, layout.width, layout.height});
    FillRect(dc, &all, syscolor_brush(COLOR_MENU));
    // The menu may have gained or lost items since the layout was made; the smaller count keeps
    // both indexings in range.
    const size_t n = std::min(layout.items.size(), menu.items().size());
    for (size_t i = 0; i < n; ++i) {
        const MenuItem& item = menu.items()[i];
        const IRect& r = layout.items[i];
        if (item.separator()) {
            const int y = (r.top + r.bottom) / 2;
            const RECT line = to_rect(IRect{r.left, y, r.right, y + 1});
            FillRect(dc, &line, syscolor_brush(COLOR_MENUTEXT));
            continue;
        }
        draw_text(dc, item, IRect{r.left + kCheckRoom, r.top, r.right, r.bottom}, DT_LEFT);
        if ((item.flags & MF_CHECKED) != 0)
            check_mark(dc, r);
        if (item.hilite)
            invert(dc, r);
    }
}

} // namespace pix
