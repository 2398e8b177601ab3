// The painting check: the screen as painted step by step against the
// screen painted afresh. It finds what no paint would draw again (here a
// stray fill through a screen context), names the rectangle, writes the
// three pictures, and leaves the fresh screen behind; it waits while a
// mouse button is held.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "pixplat/automation.h"
#include "pixplat/display.h"
#include "wm_support.h"

namespace {

using namespace wm;

class PaintCheckTest : public WmTest {
  protected:
    void SetUp() override {
        WmTest::SetUp();
        const HWND w = top("Checked", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 30, 200, 120);
        child(w, 1, WS_VISIBLE | WS_BORDER, 20, 20, 60, 40);
        pump();
    }
    std::string prefix() const { return pictures_.prefix(); }

    // A red fill on the screen that belongs to no window's painting.
    static void stray_fill(int x, int y, int w, int h) {
        HDC dc = GetDC(0);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                     static_cast<int16_t>(y + h)};
        FillRect(dc, &r, red);
        DeleteObject(red);
        ReleaseDC(0, dc);
    }

    PictureDir pictures_;
};

TEST_F(PaintCheckTest, AgreesWhenEveryChangeWasPainted) {
    EXPECT_EQ(pixauto::check_painting(prefix(), true), "");
    MoveWindow(pixauto::find_window("Checked"), 100, 200, 200, 120, TRUE);
    pump();
    EXPECT_EQ(pixauto::check_painting(prefix()), "");
    EXPECT_FALSE(std::filesystem::exists(prefix() + "-diff.png"));
}

TEST_F(PaintCheckTest, NamesTheStaleRectangleWritesThePicturesAndRepaints) {
    stray_fill(300, 200, 30, 20);
    const std::string failure = pixauto::check_painting(prefix());
    EXPECT_NE(failure.find("in 300,200-330,220 (30x20, 600 pixels)"), std::string::npos) << failure;
    for (const char* picture : {"-painted.png", "-fresh.png", "-diff.png"}) {
        EXPECT_TRUE(std::filesystem::exists(prefix() + picture)) << picture;
        EXPECT_NE(failure.find(prefix() + picture), std::string::npos) << failure;
    }
    EXPECT_NE(pixel(310, 210), RGB(255, 0, 0));
    EXPECT_EQ(pixauto::check_painting(prefix(), true), "");
}

// A window whose paint loads the colour it draws with (as the bed loads
// its gray palette): a load of another colour outside painting is what
// painting afresh does not show.
TEST_F(PaintCheckTest, ComparesTheColoursShownNotOnlyTheIndices) {
    const auto load_white = [](BYTE red) {
        outp(0x3C8, 255);
        outp(0x3C9, red);
        outp(0x3C9, 63);
        outp(0x3C9, 63);
    };
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT || h != pixauto::find_window("Checked"))
            return std::nullopt;
        load_white(63);
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    };
    EXPECT_EQ(pixauto::check_painting(prefix(), true), "");
    load_white(0);
    EXPECT_NE(pixauto::check_painting(prefix()), "");
}

TEST_F(PaintCheckTest, WaitsWhileAButtonIsHeld) {
    down(100, 100);
    pump();
    stray_fill(10, 10, 5, 5);
    EXPECT_EQ(pixauto::check_painting(prefix(), true), "");
    up(100, 100);
    pump();
    EXPECT_NE(pixauto::check_painting(prefix()), "");
}

} // namespace
