// Where the items of a menu bar and of a drop-down lie, and how they are
// drawn: the bar's items side by side in the system font, a drop-down's
// items one under the other with room for a check mark on the left,
// separators as a line, grayed items in gray, the highlighted item
// (MF_HILITE) inverted.
#pragma once

#include <vector>

#include "gdi/region.h"
#include "user/menu_model.h"

namespace pix {

// The bar's items, left to right, inside bar (any coordinates).
std::vector<IRect> bar_item_rects(const Menu& menu, const IRect& bar);
void draw_bar_items(HDC dc, const Menu& menu, const IRect& bar);

// A drop-down's items in its client area, top to bottom, and the size of
// that client area (at least min_width wide).
struct DropDownLayout {
    std::vector<IRect> items;
    int width = 0;
    int height = 0;
};
DropDownLayout drop_down_layout(const Menu& menu, int min_width);
void draw_drop_down(HDC dc, const Menu& menu, const DropDownLayout& layout);

} // namespace pix
