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

// Controls inside a group box are created after it and lie below it; a
// group box paints its whole rectangle. A text painted at once (set
// during a prescan) while the box still had a paint to come, and an edit
// field's border, paint again after the box, as they do when everything
// is painted afresh.
TEST_F(PaintOrderTest, ControlsBelowAGroupBoxPaintAgainAfterIt) {
    const HWND dlg = top("D", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND box = CreateWindow("Button", "Area", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10,
                                  200, 120, dlg, static_cast<HMENU>(100), 0, nullptr);
    const HWND size = CreateWindow("Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 30, 40, 80, 16,
                                   dlg, static_cast<HMENU>(200), 0, nullptr);
    CreateWindow("Edit", "0.00", WS_CHILD | WS_VISIBLE | WS_BORDER, 30, 80, 80, 20, dlg,
                 static_cast<HMENU>(800), 0, nullptr);
    pump();
    InvalidateRect(box, nullptr, TRUE);
    SetWindowText(size, "4.00");
    pump();
    int dark = 0;
    for (int y = 40; y < 56; ++y)
        for (int x = 30; x < 110; ++x)
            dark += pixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(dark, 10) << "the text is on the screen";
    EXPECT_EQ(pixel(30, 90), RGB(0, 0, 0)) << "the edit field's border";
    const PictureDir pictures;
    EXPECT_EQ(pixauto::check_painting(pictures.prefix(), true), "");
}

} // namespace
