// A window paints over its children: a child that painted itself at once
// (as a control does when it gets the focus) while its parent still had a
// paint to come paints again after the parent, frame included, so the
// parent's background does not cover it.
#include <gtest/gtest.h>

#include "pixplat/automation.h"

#include "wm_support.h"

namespace {

using namespace wm;

class PaintOrderTest : public WmTest {};

TEST_F(PaintOrderTest, ChildPaintedBeforeItsParentPaintsAgainAfterIt) {
    const HWND parent = top("P", WS_POPUP, 0, 0, 200, 100);
    const HWND kid = child(parent, 1, WS_VISIBLE, 20, 20, 40, 30);
    handler() = [kid](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT || h != kid)
            return std::nullopt;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        const RECT all{0, 0, 40, 30};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        return 0;
    };
    ShowWindow(parent, SW_SHOWNORMAL);
    UpdateWindow(kid); // before the parent's own paint
    pump();
    EXPECT_EQ(pixel(30, 30), RGB(0, 0, 0));
    EXPECT_EQ(pixel(100, 50), RGB(255, 255, 255));
}

// A bordered child shown and painted where its parent still had a paint
// to come (a window opened from a menu, where the drop-down had just
// gone): the parent's erasing covers the child's border, which is drawn
// again after it.
TEST_F(PaintOrderTest, BorderOfAChildPaintedBeforeItsParentIsDrawnAgainAfterIt) {
    const HWND parent = top("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    pump();
    const RECT under_menu{0, 0, 80, 60};
    InvalidateRect(parent, &under_menu, TRUE);
    const HWND kid = child(parent, 1, WS_VISIBLE | WS_BORDER, 0, 0, 120, 80);
    UpdateWindow(kid);
    pump();
    EXPECT_EQ(pixel(0, 30), RGB(0, 0, 0));
    EXPECT_EQ(pixel(40, 0), RGB(0, 0, 0));
    const PictureDir pictures;
    EXPECT_EQ(pixauto::check_painting(pictures.prefix(), true), "");
}

} // namespace
