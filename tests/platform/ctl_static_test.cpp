// Static controls: a new text shows at once, before the loop runs again;
// rectangles and frames in the system colours.
#include "ctl_support.h"

namespace {

using ctl_test::CtlTest;

class CtlStaticTest : public CtlTest {};

TEST_F(CtlStaticTest, SetTextPaintsAtOnce) {
    const HWND s = make("STATIC", SS_CENTER, "", 400, 10, 10, 200, 20);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    auto dark_pixels = [] {
        int n = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 210; ++x)
                n += wm::pixel(x, y) != GetSysColor(COLOR_WINDOW);
        return n;
    };
    EXPECT_EQ(dark_pixels(), 0);
    (void)white;
    SetWindowText(s, "Scan Status");
    // No message loop ran: the text is on the screen already.
    EXPECT_GT(dark_pixels(), 0);
    EXPECT_EQ(text(s), "Scan Status");
}

TEST_F(CtlStaticTest, RectanglesAndFrames) {
    make("STATIC", SS_BLACKRECT, "", 1, 10, 10, 20, 20);
    make("STATIC", SS_BLACKFRAME, "", 2, 50, 10, 20, 20);
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(wm::pixel(20, 20), black);
    EXPECT_EQ(wm::pixel(50, 10), black);
    EXPECT_EQ(wm::pixel(60, 20), white);
}

TEST_F(CtlStaticTest, StaticsTakeNoClicksOrFocus) {
    make("STATIC", SS_LEFT, "Label", 1, 10, 10, 100, 20);
    click_at(20, 20);
    // The click went through to the parent.
    EXPECT_FALSE(wm::logged(parent_, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(SendMessage(GetDlgItem(parent_, 1), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

} // namespace
