// The view window's size, place and scroll bars for images of every size
// against the room in the main window, its scrolling, and the height of
// the strips it paints in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view_fixture.h"

namespace {

using view_test::ColourImage;

struct GeometryCase {
    const char* name;
    unsigned width, height;
};

class ViewGeometryTest : public ViewTest, public ::testing::WithParamInterface<GeometryCase> {};

// The window is the shown area plus the caption and the bars it has,
// centred in the main window, and its client area is the shown area; a bar exists only where the
// image is larger than the room, and its range is what does not fit.
TEST_P(ViewGeometryTest, SizeBarsAndRangesFollowTheRoom) {
    const GeometryCase& c = GetParam();
    ASSERT_EQ(Show(ColourImage(c.width, c.height)), 0);
    ASSERT_NE(hWnd_ViewWnd, 0);

    const int room_w = xClient - VScroll_Size;
    const int room_h = yClient - HScroll_Size - CyCaption;
    const bool hbar = int(c.width) > room_w;
    const bool vbar = int(c.height) > room_h;
    const int win_w = (hbar ? room_w : int(c.width)) + (vbar ? VScroll_Size : 0);
    const int win_h = (hbar ? HScroll_Size : 0) + (vbar ? room_h : int(c.height)) + CyCaption;

    RECT r;
    GetWindowRect(hWnd_ViewWnd, &r);
    EXPECT_EQ(r.right - r.left, win_w);
    EXPECT_EQ(r.bottom - r.top, win_h);
    EXPECT_EQ(r.left, (xClient - win_w) / 2);
    EXPECT_EQ(r.top, (yClient - win_h) / 2);
    // The frame takes only the caption's rows: the client area is the whole
    // shown area, not a pixel of the picture less.
    RECT client;
    GetClientRect(hWnd_ViewWnd, &client);
    EXPECT_EQ(client.right, hbar ? room_w : int(c.width));
    EXPECT_EQ(client.bottom, vbar ? room_h : int(c.height));

    const LONG style = GetWindowLong(hWnd_ViewWnd, GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, hbar);
    EXPECT_EQ((style & WS_VSCROLL) != 0, vbar);
    EXPECT_NE(style & WS_CHILD, 0);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_NE(style & WS_SYSMENU, 0);
    int lo = -1, hi = -1;
    if (hbar) {
        GetScrollRange(hWnd_ViewWnd, SB_HORZ, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, int(c.width) - room_w);
        EXPECT_EQ(GetScrollPos(hWnd_ViewWnd, SB_HORZ), 0);
    }
    if (vbar) {
        GetScrollRange(hWnd_ViewWnd, SB_VERT, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, int(c.height) - room_h);
        EXPECT_EQ(GetScrollPos(hWnd_ViewWnd, SB_VERT), 0);
    }

    char title[64] = {};
    GetWindowText(hWnd_ViewWnd, title, sizeof title);
    EXPECT_STREQ(title, "view.pxf");
    EXPECT_EQ(GetDlgCtrlID(hWnd_ViewWnd), 500);
    EXPECT_EQ(GetParent(hWnd_ViewWnd), hMainWnd);
    EXPECT_EQ(image_active, 1);
    EXPECT_EQ(bSaveEnabled, 1);

    // Scroll messages to a view without that bar change nothing.
    const Image im = ColourImage(c.width, c.height);
    if (!hbar)
        Scroll(WM_HSCROLL, SB_BOTTOM);
    if (!vbar)
        Scroll(WM_VSCROLL, SB_BOTTOM);
    ExpectClientShows([&](int x, int y) { return im.at(x, y); });
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewGeometryTest,
    ::testing::Values(GeometryCase{"Small", 100, 80}, GeometryCase{"OddWidth", 131, 57},
                      GeometryCase{"ExactlyTheRoom", 623, 443},
                      GeometryCase{"OnePixelWider", 624, 90}, GeometryCase{"Wide", 800, 200},
                      GeometryCase{"Tall", 200, 1280}, GeometryCase{"Both", 800, 1280}),
    [](const auto& info) { return std::string(info.param.name); });

// An image too small to leave a client area is shown without a paint to
// fail.
TEST_F(ViewTest, ImageWithoutClientAreaIsShown) {
    ASSERT_EQ(Show(ColourImage(2, 1)), 0);
    EXPECT_NE(hWnd_ViewWnd, 0);
    EXPECT_FALSE(AnyBox());
}

struct ScrollCase {
    const char* name;
    UINT msg;
    int start;
    int code;
    int pos;
    int expected;
};

class ViewScrollTest : public ViewTest, public ::testing::WithParamInterface<ScrollCase> {};

// An 800 x 1280 image in the 640 x 480 main window: horizontal range
// 800 - 623 = 177, vertical range 1280 - 443 = 837.
TEST_P(ViewScrollTest, PositionMovesByTheCodeAndStaysInRange) {
    const ScrollCase& c = GetParam();
    const Image im = ColourImage(800, 1280);
    ASSERT_EQ(Show(im), 0);
    const int bar = c.msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
    if (c.start != 0)
        Scroll(c.msg, SB_THUMBPOSITION, c.start);
    ASSERT_EQ(GetScrollPos(hWnd_ViewWnd, bar), c.start);
    Scroll(c.msg, c.code, c.pos);
    EXPECT_EQ(GetScrollPos(hWnd_ViewWnd, bar), c.expected);
    // The scroll repaints before the message returns.
    const int dx = bar == SB_HORZ ? c.expected : 0;
    const int dy = bar == SB_VERT ? c.expected : 0;
    ExpectClientShows([&](int x, int y) { return im.at(x + dx, y + dy); }, false);
}

constexpr int kH = 177, kV = 837;

INSTANTIATE_TEST_SUITE_P(
    Codes, ViewScrollTest,
    ::testing::Values(
        ScrollCase{"LineRight", WM_HSCROLL, 0, SB_LINERIGHT, 0, 4},
        ScrollCase{"LineLeftAtZero", WM_HSCROLL, 0, SB_LINELEFT, 0, 0},
        ScrollCase{"LineLeftNotBelowZero", WM_HSCROLL, 2, SB_LINELEFT, 0, 0},
        ScrollCase{"LineLeft", WM_HSCROLL, 50, SB_LINELEFT, 0, 46},
        ScrollCase{"LineRightNotPastRange", WM_HSCROLL, kH - 2, SB_LINERIGHT, 0, kH},
        ScrollCase{"PageRight", WM_HSCROLL, 0, SB_PAGERIGHT, 0, kH / 4},
        ScrollCase{"PageLeft", WM_HSCROLL, 100, SB_PAGELEFT, 0, 100 - kH / 4},
        ScrollCase{"PageLeftNotBelowZero", WM_HSCROLL, 20, SB_PAGELEFT, 0, 0},
        ScrollCase{"PageRightNotPastRange", WM_HSCROLL, 150, SB_PAGERIGHT, 0, kH},
        ScrollCase{"ThumbTrackChangesNothing", WM_HSCROLL, 50, SB_THUMBTRACK, 120, 50},
        ScrollCase{"ThumbPosition", WM_HSCROLL, 50, SB_THUMBPOSITION, 120, 120},
        ScrollCase{"ThumbPositionPastRange", WM_HSCROLL, 50, SB_THUMBPOSITION, 60000, kH},
        ScrollCase{"Left", WM_HSCROLL, 50, SB_LEFT, 0, 0},
        ScrollCase{"Right", WM_HSCROLL, 50, SB_RIGHT, 0, kH},
        ScrollCase{"EndScrollChangesNothing", WM_HSCROLL, 50, SB_ENDSCROLL, 0, 50},
        ScrollCase{"LineDown", WM_VSCROLL, 0, SB_LINEDOWN, 0, 4},
        ScrollCase{"LineUpNotBelowZero", WM_VSCROLL, 3, SB_LINEUP, 0, 0},
        ScrollCase{"LineDownNotPastRange", WM_VSCROLL, kV - 1, SB_LINEDOWN, 0, kV},
        ScrollCase{"PageDown", WM_VSCROLL, 0, SB_PAGEDOWN, 0, kV / 4},
        ScrollCase{"PageUp", WM_VSCROLL, 500, SB_PAGEUP, 0, 500 - kV / 4},
        ScrollCase{"PageDownNotPastRange", WM_VSCROLL, 700, SB_PAGEDOWN, 0, kV},
        ScrollCase{"VertThumbTrackChangesNothing", WM_VSCROLL, 10, SB_THUMBTRACK, 400, 10},
        ScrollCase{"VertThumbPosition", WM_VSCROLL, 10, SB_THUMBPOSITION, 400, 400},
        ScrollCase{"Top", WM_VSCROLL, 300, SB_TOP, 0, 0},
        ScrollCase{"Bottom", WM_VSCROLL, 300, SB_BOTTOM, 0, kV}),
    [](const auto& info) { return std::string(info.param.name); });

// The bars as a user works them: a click on the down arrow moves four
// lines, dragging the thumb scrolls to where it is let go, and the picture
// follows both.
TEST_F(ViewTest, BarsWorkedWithTheMouse) {
    const Image im = ColourImage(800, 1280);
    ASSERT_EQ(Show(im), 0);
    RECT w;
    GetWindowRect(hWnd_ViewWnd, &w);
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int arrow_x = w.right - border - bar / 2 - 1;
    const int down_arrow_y = w.bottom - border - HScroll_Size - bar / 2 - 1;
    pixauto::click_screen(arrow_x, down_arrow_y);
    pixauto::pump_until_idle();
    EXPECT_EQ(GetScrollPos(hWnd_ViewWnd, SB_VERT), 4);
    ExpectClientShows([&](int x, int y) { return im.at(x, y + 4); });

    const RECT client = ClientOnScreen();
    const POINT from{static_cast<int16_t>(arrow_x), static_cast<int16_t>(client.top + bar + 3)};
    const POINT to{from.x, static_cast<int16_t>(from.y + 150)};
    ASSERT_TRUE(pixauto::drag(0, from, to));
    pixauto::pump_until_idle();
    const int pos = GetScrollPos(hWnd_ViewWnd, SB_VERT);
    EXPECT_GT(pos, 4);
    EXPECT_LE(pos, kV);
    ExpectClientShows([&](int x, int y) { return im.at(x, y + pos); });
}

struct StripCase {
    unsigned width;
    unsigned lines;
};

class ViewStripTest : public ViewTest, public ::testing::WithParamInterface<StripCase> {
  protected:
    std::string Adapter() const override { return "ega16"; }
};

// A strip is 20480 pixels, at most 30 lines. Seen in the count that the
// 16-colour paint asks of a file whose pixels are missing: the first strip
// asks for lines x width bytes.
TEST_P(ViewStripTest, StripHeightFromWidth) {
    const StripCase& c = GetParam();
    Image im = ColourImage(c.width, 80);
    im.pixels.clear();
    ASSERT_EQ(Show(im), 0);
    const std::string first = "count( 0) != (" + std::to_string(c.lines * c.width) + ")";
    EXPECT_GE(BoxesWith(first), 1) << ::testing::PrintToString(PixTest_Transcript());
}

INSTANTIATE_TEST_SUITE_P(Widths, ViewStripTest,
                         ::testing::Values(StripCase{800, 25}, StripCase{682, 30},
                                           StripCase{683, 29}, StripCase{3, 30},
                                           StripCase{20480, 1}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
