// Painting: WM_PAINT when the queue is empty with the invalid area's
// bounds, what a move, hide or destruction uncovers, UpdateWindow, the
// erasing and the clipping of paint and window contexts, ScrollWindow,
// the caption's colours and SetSysColors.
#include <functional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "wm_support.h"

namespace {

using namespace wm;

// Checks painting by two kinds of evidence: the rectangles that BeginPaint reports, which the
// handler set in SetUp collects in painted, and the colours that pixel() reads at screen
// positions. A typical test makes its windows, calls pump() to finish their first paints, clears
// painted, acts, and lets the new paints run. Without that first pump the paints of creation would
// mix with those under test. A test that sets its own handler() replaces the collector, so it must
// pass messages on to the old one if it still wants painted filled.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class PaintTest : public WmTest {
  protected:
    void SetUp() override {
        WmTest::SetUp();
        // Every WM_PAINT paints through BeginPaint and notes its rectangle.
        handler() = [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            // Must come before rcPaint is read, since it fills ps. It also marks the area as
            // painted, without which the update area would remain.
            BeginPaint(h, &ps);
            painted.push_back({h, ps.rcPaint});
            // Empty unless a test sets it; the window then shows just its erased background.
            if (paint_body)
                paint_body(h, ps.hdc);
            EndPaint(h, &ps);
            return 0;
        };
    }

    struct Painted {
        HWND wnd;
        RECT rc;
    };
    // Kept in the order the paints ran, which is how a test sees a parent paint before its child.
    std::vector<Painted> painted;
    std::function<void(HWND, HDC)> paint_body;

    std::vector<RECT> paints_of(HWND h) const {
        std::vector<RECT> out;
        for (const Painted& p : painted)
            if (p.wnd == h)
                out.push_back(p.rc);
        return out;
    }

    // Draws at once through a window context and not through WM_PAINT, so it adds nothing to
    // painted. The rectangle is in client coordinates, while pixel() takes screen ones.
    static void fill(HWND h, RECT r, COLORREF c) {
        HDC dc = GetDC(h);
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
    }
};

MATCHER_P4(IsRect, l, t, r, b, "") {
    return arg.left == l && arg.top == t && arg.right == r && arg.bottom == b;
}

TEST_F(PaintTest, PaintComesWhenTheQueueIsEmptyWithTheInvalidBounds) {
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    pump();
    painted.clear();
    // The bounds cover both rectangles and the gap between them: left 10, top 20, right 60 from b
    // and bottom 40 from a.
    RECT a{10, 20, 30, 40}, b{50, 20, 60, 25};
    InvalidateRect(h, &a, TRUE);
    InvalidateRect(h, &b, FALSE);
    PostMessage(h, WM_USER, 0, 0);

    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // Read between the posted message and the paint, to show that taking WM_USER left the invalid
    // area as it was.
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(h, &upd, FALSE));
    EXPECT_THAT(upd, IsRect(10, 20, 60, 40));
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    ASSERT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    DispatchMessage(&m);
    ASSERT_EQ(paints_of(h).size(), 1u);
    EXPECT_THAT(paints_of(h)[0], IsRect(10, 20, 60, 40));
    EXPECT_FALSE(GetUpdateRect(h, &upd, FALSE));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(PaintTest, BeginPaintDrawsOnlyTheInvalidArea) {
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    pump();
    // Set after the first pump, so the window is still all white when the small area is
    // invalidated.
    paint_body = [](HWND, HDC dc) {
        RECT all{0, 0, 100, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    // The window stands at 100,100, so this is 110 to 120 on the screen. The body fills the whole
    // client area, but just 115,115 may turn black; 105 and 125 lie outside and stay white.
    RECT r{10, 10, 20, 20};
    InvalidateRect(h, &r, FALSE);
    pump();
    EXPECT_EQ(pixel(115, 115), kBlack);
    EXPECT_EQ(pixel(125, 115), kWhite);
    EXPECT_EQ(pixel(105, 105), kWhite);
}

struct UncoverCase {
    const char* label;
    std::function<void(HWND)> action;
};

TEST_F(PaintTest, WhatAWindowUncoversRepaints) {
    // Each action uncovers the same square of the window below. Insert position 1 in the last one
    // is HWND_BOTTOM, which sends b behind a.
    const UncoverCase cases[] = {
        {"moved away", [](HWND b) { MoveWindow(b, 400, 300, 100, 100, TRUE); }},
        {"hidden", [](HWND b) { ShowWindow(b, SW_HIDE); }},
        {"destroyed", [](HWND b) { DestroyWindow(b); }},
        {"sent behind",
         [](HWND b) { SetWindowPos(b, 1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
    };
    const HWND a = top("A", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    for (const UncoverCase& c : cases) {
        SCOPED_TRACE(c.label);
        const HWND b = top("B", WS_POPUP | WS_VISIBLE, 50, 60, 100, 100);
        pump();
        painted.clear();
        c.action(b);
        pump();
        ASSERT_EQ(paints_of(a).size(), 1u);
        // Window a is a popup without a frame at 0,0, so its client coordinates equal the
        // screen's, and b's place at 50,60 with size 100 gives 50,60 to 150,160.
        EXPECT_THAT(paints_of(a)[0], IsRect(50, 60, 150, 160));
        // Three of the four actions leave b alive. It has to go before the next round, and the
        // pump after it takes the paint this causes before painted is cleared again.
        if (IsWindow(b))
            DestroyWindow(b);
        pump();
    }
}

TEST_F(PaintTest, DesktopRepaintsWhereAWindowWas) {
    const int elements[] = {COLOR_BACKGROUND};
    const DWORD colours[] = {RGB(128, 128, 128)};
    SetSysColors(1, elements, colours);
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    pump();
    EXPECT_EQ(pixel(120, 120), kWhite);
    EXPECT_EQ(pixel(20, 20), RGB(128, 128, 128));
    DestroyWindow(h);
    pump();
    // No window is left at this point, so the desktop itself must have repainted it in the colour
    // set above.
    EXPECT_EQ(pixel(120, 120), RGB(128, 128, 128));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceChildrenToo) {
    const HWND parent = top("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    const HWND kid = child(parent, 1, WS_VISIBLE, 10, 10, 50, 50);
    pump();
    painted.clear();
    // The child starts at 10,10, so the overlap runs from 10 to 40 in the parent, which is 0 to 30
    // in the child's own coordinates.
    RECT r{0, 0, 40, 40};
    InvalidateRect(parent, &r, TRUE); // covers a part of the child too
    UpdateWindow(parent);
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].wnd, parent);
    EXPECT_EQ(painted[1].wnd, kid);
    EXPECT_THAT(painted[1].rc, IsRect(0, 0, 30, 30));
    MSG m;
    // UpdateWindow did all the painting itself, so no WM_PAINT may be left for the queue.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(PaintTest, WindowShownAndPaintedWhileItIsCreated) {
    // As a progress window does: its text child is made, and the window
    // shown and painted, before CreateWindow returns.
    HWND kid = 0;
    bool made = false;
    // Keeps the collector from SetUp, so that the new handler can pass other messages on and
    // painted is still filled.
    auto paint = handler();
    handler() = [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // The child made below gets a WM_CREATE of its own through this handler. The flag, set
        // before child() is called, stops that from creating children without end.
        if (m == WM_CREATE && !made) {
            made = true;
            kid = child(h, 100, WS_VISIBLE, 10, 10, 50, 20);
            ShowWindow(h, SW_SHOWNORMAL);
            UpdateWindow(h);
            return 0;
        }
        return paint(h, m, wp, lp);
    };
    // Created without WS_VISIBLE, so it is the handler that shows it. No pump follows: the paints
    // counted below happened before this call returned.
    const HWND h = top(" Scan Status ", WS_POPUP | WS_CAPTION, 100, 100, 200, 100);
    ASSERT_NE(kid, 0);
    EXPECT_EQ(paints_of(h).size(), 1u);
    EXPECT_EQ(paints_of(kid).size(), 1u);
    EXPECT_TRUE(IsWindowVisible(kid));
}

TEST_F(PaintTest, EraseUsesTheClassBackground) {
    struct Case {
        const char* cls;
        // A class background may be a brush or a system colour's number plus one. The second row
        // uses the latter form.
        HBRUSH background;
        COLORREF shown;
    } cases[] = {
        {"WmBlue", CreateSolidBrush(kBlue), kBlue},
        {"WmFrameColour", static_cast<HBRUSH>(COLOR_WINDOWFRAME + 1), kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        WNDCLASS wc{};
        wc.lpfnWndProc = log_proc;
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.cls;
        ASSERT_TRUE(RegisterClass(&wc));
        // Starts as TRUE so that a paint that never came fails the check instead of passing it.
        BOOL erase_left = TRUE;
        paint_body = nullptr;
        // Replaces the collector, because this test needs fErase from inside the paint. Nothing is
        // added to painted here.
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            erase_left = ps.fErase;
            EndPaint(h, &ps);
            return 0;
        };
        const HWND h = top("W", WS_POPUP | WS_VISIBLE, 200, 200, 40, 40, 0, c.cls);
        pump();
        EXPECT_EQ(pixel(220, 220), c.shown);
        EXPECT_FALSE(erase_left) << "the background was erased for the window";
        DestroyWindow(h);
        pump();
    }
}

struct ScrollCase {
    const char* label;
    int dx, dy;
    bool covered; // a window covers the left 20 columns
    int black_x;  // where the column drawn at x = 40 shows after the scroll
    RECT band;
};

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheBand) {
    // Moving right by 5 bares columns 0 to 5; moving up by 3 bares rows 77 to 80. In the last row
    // the cover hides columns 0 to 20, whose pixels can't be copied. Moved by 10 they would land
    // on 10 to 30, and with the bared 0 to 10 the band becomes 0 to 30.
    const ScrollCase cases[] = {
        {"right", 5, 0, false, 45, {0, 0, 5, 80}},
        {"up", 0, -3, false, 40, {0, 77, 100, 80}},
        {"from under a window", 10, 0, true, 50, {0, 0, 30, 80}},
    };
    const HWND h = top("S", WS_POPUP | WS_VISIBLE, 100, 100, 100, 80);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.label);
        const HWND cover = c.covered ? top("C", WS_POPUP | WS_VISIBLE, 100, 100, 20, 80) : 0;
        pump();
        painted.clear();
        // A column one pixel wide over the full height, so its new place shows the sideways shift
        // exactly.
        fill(h, RECT{40, 0, 41, 80}, kBlack);
        ScrollWindow(h, c.dx, c.dy, nullptr, nullptr);
        EXPECT_EQ(pixel(100 + c.black_x, 140), kBlack);
        // A vertical scroll moves the column onto itself, so its old place stays black and is not
        // checked.
        if (c.dx != 0) {
            EXPECT_EQ(pixel(100 + 40, 140), kWhite);
        }
        RECT upd;
        // Has to be read before UpdateWindow, which paints the band and empties the area.
        EXPECT_TRUE(GetUpdateRect(h, &upd, FALSE));
        EXPECT_THAT(upd, IsRect(c.band.left, c.band.top, c.band.right, c.band.bottom));
        UpdateWindow(h);
        ASSERT_EQ(paints_of(h).size(), 1u);
        if (cover != 0)
            DestroyWindow(cover);
        // Back to white for the next case.
        InvalidateRect(h, nullptr, TRUE);
        // Also takes the paint caused by removing the cover, so that the next round begins with an
        // all white window and nothing invalid.
        pump();
    }
}

TEST_F(PaintTest, ContextsDrawOnlyWhatIsVisible) {
    // A child reaching past its parent's client area, and a window on top.
    const HWND parent = top("P", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    // The child asks for 100 by 100 at 50,50, but just the part up to 200,200 on the screen lies
    // inside the parent. So 160,160 turns red and 210,210 stays white.
    const HWND kid = child(parent, 1, WS_VISIBLE, 50, 50, 100, 100);
    // Covers 170 to 200 across and 100 to 130 down, which includes the point 180,110 checked after
    // the parent is filled.
    const HWND above = top("A", WS_POPUP | WS_VISIBLE, 170, 100, 30, 30);
    pump();
    fill(kid, RECT{0, 0, 100, 100}, kRed);
    EXPECT_EQ(pixel(160, 160), kRed);
    EXPECT_EQ(pixel(210, 210), kWhite) << "outside the parent";
    fill(parent, RECT{0, 0, 100, 100}, kBlue);
    EXPECT_EQ(pixel(120, 120), kBlue);
    EXPECT_EQ(pixel(180, 110), kWhite) << "under the window above";
    EXPECT_EQ(pixel(160, 160), kBlue) << "a parent without WS_CLIPCHILDREN draws over its child";
    (void)above;
}

TEST_F(PaintTest, CaptionShowsWhetherTheWindowIsActive) {
    const HWND a = top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 250, 150);
    const HWND b = top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 250, 150);
    pump();
    // A point of the bar left of the centred title, right of the system box.
    const auto caption_pixel = [](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        // Steps past the frame and the system box, then 3 pixels further in, to hit plain bar
        // colour and not a border or the title.
        return pixel(r.left + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 3,
                     r.top + GetSystemMetrics(SM_CYFRAME) + 3);
    };
    // The window created last is the active one, so b begins with the black caption.
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(caption_pixel(b), kBlack);
    EXPECT_EQ(caption_pixel(a), kWhite);

    SetActiveWindow(a);
    pump();
    EXPECT_EQ(caption_pixel(a), kBlack);
    EXPECT_EQ(caption_pixel(b), kWhite);

    const int elements[] = {COLOR_ACTIVECAPTION};
    const DWORD colours[] = {kRed};
    // The new colour is checked after a pump, since the repaint it causes comes through the queue.
    SetSysColors(1, elements, colours);
    pump();
    EXPECT_EQ(caption_pixel(a), kRed);
}

TEST_F(PaintTest, SetSysColorsRepaintsEveryWindow) {
    const HWND a = top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 250, 150);
    const HWND kid = child(a, 1, WS_VISIBLE | WS_BORDER, 10, 10, 50, 50);
    const HWND b = top("B", WS_POPUP | WS_VISIBLE, 300, 200, 100, 100);
    pump();
    // Creation has already logged messages and paints; both records are cleared so that the counts
    // below belong to the colour change.
    log().clear();
    painted.clear();
    const int elements[] = {COLOR_WINDOW};
    const DWORD colours[] = {kYellow};
    SetSysColors(1, elements, colours);
    // Checked before pumping: the change is announced at once. The two messages are for a and b,
    // and the repaints follow in the pump.
    EXPECT_EQ(messages(0, {WM_SYSCOLORCHANGE}).size(), 2u);
    EXPECT_TRUE(messages(kid, {WM_SYSCOLORCHANGE}).empty()) << "top-level windows only";
    pump();
    for (HWND h : {a, kid, b})
        EXPECT_EQ(paints_of(h).size(), 1u);
    // The frame of a and the border of kid lie outside their client areas, so they need WM_NCPAINT
    // as well as the WM_PAINT counted above.
    EXPECT_EQ(messages(a, {WM_NCPAINT}).size(), 1u);
    EXPECT_EQ(messages(kid, {WM_NCPAINT}).size(), 1u);
    EXPECT_EQ(pixel(350, 250), kYellow);
}

} // namespace
