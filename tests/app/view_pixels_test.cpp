// What the view window puts on the screen: on the 256-colour displays the
// file's pixels through the file's palette loaded into the DAC; on the
// 16-colour display each pixel reduced to one of 8 colours (ordered dither
// or one bit a component) or, for gray images, to one of 8 grays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view_fixture.h"
#include "view_reference.h"

namespace {

using view_test::Bytes;
using view_test::ColourImage;
using view_test::GrayImage;
using view_reference::Bayer8;
using view_reference::Uniform8;

// ---- 256 colours: vga256 and 8514 ---------------------------------------

using ViewTrueIndexTest = ViewAdapterTest;

TEST_P(ViewTrueIndexTest, ShowsThePixelsThroughTheFilePalette) {
    const Image im = ColourImage(151, 100); // odd client width: padded strip rows
    ASSERT_EQ(Show(im), 0);
    EXPECT_EQ(Dac(), im.palette);
    EXPECT_EQ(Block(hTmpPal), im.palette);
    EXPECT_EQ(IsLongGray, 0);
    ExpectClientShows([&](int x, int y) { return im.at(x, y); });
}

TEST_P(ViewTrueIndexTest, ScrolledPictureStartsAtThePositions) {
    const Image im = ColourImage(800, 1280);
    ASSERT_EQ(Show(im), 0);
    Scroll(WM_HSCROLL, SB_THUMBPOSITION, 101);
    Scroll(WM_VSCROLL, SB_THUMBPOSITION, 333);
    Scroll(WM_VSCROLL, SB_LINEDOWN);
    pixauto::pump_until_idle();
    ExpectClientShows([&](int x, int y) { return im.at(x + 101, y + 337); });
}

// A gray palette of more than 64 levels is tinted into 64 display levels:
// with 256 levels entry 4l + m becomes level l with the sub-steps (0,0,0),
// (1,0,0), (0,0,1), (1,0,1) for m = 0..3, none on a component already 63.
TEST_P(ViewTrueIndexTest, LongGrayPaletteConvertedForTheDisplay) {
    const Image im = GrayImage(120, 90, 256);
    ASSERT_EQ(Show(im), 0);
    EXPECT_EQ(IsLongGray, 1);
    static const int kStep[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    Bytes want(768);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) {
            const int l = i / 4;
            want[3 * i + c] = static_cast<uint8_t>(l < 63 ? l + kStep[i % 4][c] : 63);
        }
    EXPECT_EQ(Dac(), want);
    EXPECT_EQ(Block(hTmpPal), want);
    EXPECT_EQ(Beeps(), 0);
    ExpectClientShows([&](int x, int y) { return im.at(x, y); });
}

TEST_P(ViewTrueIndexTest, GrayPaletteOfAtMost64LevelsLoadedAsItIs) {
    const Image im = GrayImage(60, 40, 64);
    ASSERT_EQ(Show(im), 0);
    EXPECT_EQ(IsLongGray, 0);
    EXPECT_EQ(Dac(), im.palette);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ViewTrueIndexTest, ::testing::Values("vga256", "8514"));

// ---- 16 colours: ega16 ----------------------------------------------------

// The eight colours at the given level, entry i by its bits.
Bytes EightColours(int level) {
    Bytes p(24);
    for (int i = 0; i < 8; ++i) {
        p[3 * i] = static_cast<uint8_t>(i & 4 ? level : 0);
        p[3 * i + 1] = static_cast<uint8_t>(i & 2 ? level : 0);
        p[3 * i + 2] = static_cast<uint8_t>(i & 1 ? level : 0);
    }
    return p;
}

class View16Test : public ViewTest {
  protected:
    std::string Adapter() const override { return "ega16"; }

    // DAC entries 0..7 hold the given colours and palette register i shows
    // entry i.
    void ExpectEightLoaded(const Bytes& colours) {
        const Bytes dac = Dac();
        EXPECT_EQ(Bytes(dac.begin(), dac.begin() + 24), colours);
        EXPECT_EQ(PaletteRegisters(), (Bytes{0, 1, 2, 3, 4, 5, 6, 7}));
    }
};

// 100 lines: strips of 30, 30, 30 and a short last one.
TEST_F(View16Test, ColourImageDitheredWithTheMatrix) {
    const Image im = ColourImage(150, 100);
    ASSERT_EQ(Show(im), 0);
    ExpectEightLoaded(EightColours(63));
    EXPECT_EQ(Block(hTmpPal), im.palette);
    ExpectClientShows([&](int x, int y) { return Bayer8(&im.palette[3 * im.at(x, y)], x, y); });
}

// The matrix line counts from the first line a paint draws, the column
// from the first column shown: lines 9.. painted again on their own take
// the matrix rows that the top of a paint takes.
TEST_F(View16Test, DitherFollowsThePaintNotTheImage) {
    const Image im = ColourImage(150, 100);
    ASSERT_EQ(Show(im), 0);
    const RECT band{0, 9, 150, 21};
    InvalidateRect(hWnd_ViewWnd, &band, FALSE);
    UpdateWindow(hWnd_ViewWnd);
    ExpectClientShows(
        [&](int x, int y) {
            const int line = y >= 9 && y < 21 ? y - 9 : y;
            return Bayer8(&im.palette[3 * im.at(x, y)], x, line);
        },
        false);
}

TEST_F(View16Test, ColourImageWithOneBitAComponent) {
    PalMethod = 0;
    const Image im = ColourImage(150, 70);
    ASSERT_EQ(Show(im), 0);
    ExpectEightLoaded(EightColours(48));
    ExpectClientShows([&](int x, int y) { return Uniform8(&im.palette[3 * im.at(x, y)]); });
}

TEST_F(View16Test, ScrolledColourImageKeepsTheShownColumns) {
    PalMethod = 0;
    const Image im = ColourImage(800, 1280);
    ASSERT_EQ(Show(im), 0);
    Scroll(WM_HSCROLL, SB_THUMBPOSITION, 57);
    Scroll(WM_VSCROLL, SB_PAGEDOWN);
    const int dy = GetScrollPos(hWnd_ViewWnd, SB_VERT);
    ExpectClientShows(
        [&](int x, int y) { return Uniform8(&im.palette[3 * im.at(x + 57, y + dy)]); }, false);
}

struct GrayCase {
    unsigned levels;
    unsigned (*index)(unsigned level); // the gray of Pal8 a level shows as
};

class View16GrayTest : public View16Test, public ::testing::WithParamInterface<GrayCase> {};

TEST_P(View16GrayTest, LevelsReducedToEightGrays) {
    const GrayCase& c = GetParam();
    const Image im = GrayImage(90, 45, c.levels);
    ASSERT_EQ(Show(im), 0);
    ExpectEightLoaded({8,  8,  8,  16, 16, 16, 24, 24, 24, 32, 32, 32,
                       40, 40, 40, 48, 48, 48, 56, 56, 56, 63, 63, 63});
    ExpectClientShows([&](int x, int y) { return c.index(im.at(x, y)); });
}

INSTANTIATE_TEST_SUITE_P(
    Levels, View16GrayTest,
    ::testing::Values(GrayCase{2, [](unsigned v) { return v << 2; }},
                      GrayCase{4, [](unsigned v) { return v << 1; }},
                      GrayCase{8, [](unsigned v) { return v; }},
                      GrayCase{16, [](unsigned v) { return v >> 1; }},
                      GrayCase{64, [](unsigned v) { return v >> 3; }},
                      GrayCase{256, [](unsigned v) { return v >> 5; }},
                      // Counts of no power of two spread evenly over the eight.
                      GrayCase{100, [](unsigned v) { return v * 8 / 100; }},
                      GrayCase{3, [](unsigned v) { return v * 8 / 3; }}),
    [](const auto& info) { return std::to_string(info.param.levels); });

} // namespace
